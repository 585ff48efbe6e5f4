/*
 * Declares a bare search dialog whose only member is its constructor.
 */
#pragma once

#include <QDialog>

namespace darvel {

class FormSearch : public QDialog {
    Q_OBJECT
public:
    explicit FormSearch(QWidget* parent = nullptr);
};

} // namespace darvel
