#pragma once
// The address picker: a filter box over the address list and three ways to take the selected entry
// (the whole entry, its district, its governorate).

#include <QDialog>
#include <array>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace darvel {

class ClickableLabel;

class FFFAdress : public QDialog {
    Q_OBJECT
  public:
    explicit FFFAdress(QWidget* parent = nullptr);

  public slots:
    void Form_Activate();
    void Text1_Change();
    void CmdAdress_Click(int index);
    void Label2_Click();

  protected:
    bool event(QEvent* e) override;

  private:
    QLineEdit* m_filter;
    QListWidget* m_list;
    std::array<QPushButton*, 3> m_choose{};
    ClickableLabel* m_close;
};

} // namespace darvel
