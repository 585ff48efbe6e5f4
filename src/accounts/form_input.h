#pragma once

#include <QDialog>

namespace darvel {

// What the user confirmed in the dialog; "" when cancelled.
inline QString InputText;

class FFFIB : public QDialog {
    Q_OBJECT
public:
    explicit FFFIB(QWidget* parent = nullptr);
};

} // namespace darvel
