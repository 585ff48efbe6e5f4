/*
 * Declares a bare dialog whose only member is its constructor.
 */
#pragma once

#include <QDialog>

namespace darvel {

class FormAddQuesFromEnUser : public QDialog {
    Q_OBJECT
public:
    explicit FormAddQuesFromEnUser(QWidget* parent = nullptr);
};

} // namespace darvel
