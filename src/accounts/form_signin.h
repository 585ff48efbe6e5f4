/*
 * Declares a bare sign-in dialog type with only a parent-taking constructor.
 */
#pragma once

#include <QDialog>

namespace darvel {

class FormSignin : public QDialog {
    Q_OBJECT
public:
    explicit FormSignin(QWidget* parent = nullptr);
};

} // namespace darvel
