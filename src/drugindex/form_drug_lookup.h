#pragma once

#include <QDialog>

namespace darvel {

class FFFDS : public QDialog {
    Q_OBJECT
public:
    explicit FFFDS(QWidget* parent = nullptr);
};

} // namespace darvel
