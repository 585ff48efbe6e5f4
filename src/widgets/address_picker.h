#pragma once
// The address picker: a filter box over the address list and three ways to take the selected entry
// (the whole entry, its district, its governorate).

#include <QDialog>
#include <array>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace darvel {

class ClickableLabel;

// What the caller lets the pharmacist take: any part of an entry (a search), or only a whole entry
// (an address to store).
enum class AddressPickerMode { AnyPart, WholeAddressOnly };

// Refills the list box with the entries that contain the filter (pattern characters keep their meaning).
void FillAddressList(QListWidget* list, const QString& filter);

class FFFAdress : public QDialog {
    Q_OBJECT
  public:
    explicit FFFAdress(AddressPickerMode mode, QWidget* parent = nullptr);

    // The entry or part taken; none when the picker was closed without a choice.
    const std::optional<QString>& ChosenAddress() const { return m_chosen; }

  public slots:
    void Form_Activate();
    void filterList();
    void chooseHighlighted(int index);
    void closeWithoutChoice();

  protected:
    bool event(QEvent* e) override;

  private:
    AddressPickerMode m_mode;
    std::optional<QString> m_chosen;
    QLineEdit* m_filter;
    QListWidget* m_list;
    std::array<QPushButton*, 3> m_choose{};
    ClickableLabel* m_close;
};

} // namespace darvel
