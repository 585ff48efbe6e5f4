/*
 * Declares a bare dialog type whose only member is its constructor.
 */
#pragma once

#include <QDialog>

namespace darvel {

class FFFAdress : public QDialog {
    Q_OBJECT
public:
    explicit FFFAdress(QWidget* parent = nullptr);
};

} // namespace darvel
