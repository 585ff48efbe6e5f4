#pragma once
// The drug lookup window: finds drugs in the in-memory drug table by trade name, price, number,
// generic name or company, shows the chosen drug and leaves the pick in SelectedDrug. It never
// touches the database.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;

namespace darvel {

class ClickableLabel;

class FFFDS : public QDialog {
    Q_OBJECT
  public:
    explicit FFFDS(QWidget* parent = nullptr);

    // The texts of List1, top to bottom, and the selected one ("" when none).
    QStringList listItems() const;
    QString selectedListText() const;
    // Selects row `row` of List1 as a click would (showing that drug).
    void selectListRow(int row);
    // Whether the list shown was cut down by the price box as well as by the trade name; the price box
    // is marked while it is.
    bool priceLimitsList() const { return m_priceLimits; }

    // Handlers, named after their control and event.
    void Form_Activate();
    void Label3_Click();
    void Text1_Change();
    void TXTSearchTrade2_Change();
    void TextPrice_Change();
    void TextSearcher_Change(int index);
    void TextSearcher_GotFocus(int index);
    void List1_Click();
    void List1_DblClick();
    void LLLGEN_Click();
    void LLLGEN_MouseMove();
    void PicNew_MouseMove();
    void HandleShortcutCode(QLineEdit* box);

    void done(int result) override;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    QLineEdit* searcher(int index) const;
    int searcherIndex(QObject* o) const;
    // Replaces List1's content in one go.
    void fillList(QStringList items);
    // Lists entries 1 .. 10000 that pass the test, in entry order.
    void fillWith(const std::function<bool(int)>& matches);
    void focusListFirst();
    void focusAndClear(QLineEdit* box);
    void setPriceLimits(bool on);
    bool Form_KeyUp(int key);
    bool keyDown(QObject* watched, int key);

    QLineEdit* m_text1;
    QLineEdit* m_trade2;
    QLineEdit* m_price;
    QLineEdit* m_searcher0;
    QLineEdit* m_searcher1;
    QLineEdit* m_searcher5;
    QListView* m_list;
    QStringListModel* m_model;
    QLabel* m_lllPrice;
    QLabel* m_lllCo;
    ClickableLabel* m_lllGen;
    QLabel* m_lllFor;
    QLabel* m_lllTabCap;
    QLabel* m_lllStatus;
    ClickableLabel* m_label3;
    ClickableLabel* m_picNew;
    bool m_activated = false;
    bool m_priceLimits = false;
};

} // namespace darvel
