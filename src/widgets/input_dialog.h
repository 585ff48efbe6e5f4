#pragma once
// A small dialog that asks for one line of text. The caller sets the prompt in LLLInfo, shows the
// dialog and reads InputText afterwards.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace darvel {

class NevoButton;

// What the user confirmed in the dialog; "" when cancelled.
inline QString InputText;

class FFFIB : public QDialog {
    Q_OBJECT
  public:
    explicit FFFIB(QWidget* parent = nullptr);

    QLabel* LLLInfo() const { return m_info; }

  public slots:
    void Form_Activate();
    void CustomButton1_Click(); // OK
    void CustomButton2_Click(); // Cancel

  protected:
    bool event(QEvent* e) override;

  private:
    QLabel* m_info;
    QLineEdit* m_text;
    NevoButton* m_ok;
    NevoButton* m_cancel;
};

} // namespace darvel
