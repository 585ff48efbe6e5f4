#pragma once

#include <QDialog>

namespace darvel {

// 1: a new account; 2: the signed-in pharmacist's own account. Set by the opener.
inline qint16 SignUpMode = 0;

class FormSignUp : public QDialog {
    Q_OBJECT
public:
    explicit FormSignUp(QWidget* parent = nullptr);
};

} // namespace darvel
