#pragma once
// A small dialog that asks for one line of text. The caller sets the prompt in LLLInfo, shows the
// dialog and reads InputText() afterwards.

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;

namespace darvel {

class NevoButton;

class FFFIB : public QDialog {
    Q_OBJECT
  public:
    explicit FFFIB(QWidget* parent = nullptr);

    QLabel* LLLInfo() const { return m_info; }
    // The text the user confirmed; none when the dialog was cancelled or closed.
    const std::optional<QString>& InputText() const { return m_confirmed; }

  public slots:
    void Form_Activate();
    void confirm();
    void cancel();

  protected:
    bool event(QEvent* e) override;

  private:
    std::optional<QString> m_confirmed;
    QLabel* m_info;
    QLineEdit* m_text;
    NevoButton* m_ok;
    NevoButton* m_cancel;
};

} // namespace darvel
