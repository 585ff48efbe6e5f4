#pragma once
// The drug lookup window: finds drugs in the in-memory drug table by trade name (in English or in
// Arabic), price, number, generic name or company, shows the chosen drug, lists its substitutes with
// their prices, and returns the pick (SelectedDrug()). It never touches the database.

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;

namespace darvel {

class ClickableLabel;
class DrugListModel;

class FFFDS : public QDialog {
    Q_OBJECT
  public:
    explicit FFFDS(QWidget* parent = nullptr);

    // The trade names of List1, top to bottom, and the selected one ("" when none).
    QStringList listItems() const;
    QString selectedListText() const;
    // The entries behind List1's rows, and the one selected (0 when none).
    const std::vector<qint16>& listEntries() const;
    qint16 selectedEntry() const;
    // Whether List1 shows each drug's price beside its name (the generic substitutes do).
    bool listShowsPrices() const;
    // Selects row `row` of List1 as a click would (showing that drug).
    void selectListRow(int row);
    // Whether the list shown was cut down by the price box as well as by the trade name; the price box
    // is marked, and a line above the list says so, while it is.
    bool priceLimitsList() const { return m_priceLimits; }
    // The entry picked in the window (a double-click or Enter on a row); empty when it was left without
    // a pick.
    std::optional<qint16> SelectedDrug() const { return m_selectedDrug; }
    // Picks `entry` and closes the window, as a double-click on its row does.
    void pick(qint16 entry);

    // The handlers of the window's controls and events.
    void prepareFirstShow();
    void closeWithoutPick();
    void searchTradeName();
    void refineTradeName();
    void searchPrice();
    void searchOther(int index);
    void clearOtherSearches(int index);
    void showHighlightedDrug();
    void pickHighlightedDrug();
    void searchSameGeneric();
    void explainGenericLabel();
    void clearExplanation();
    void runShortcutCode(QLineEdit* box);

    void done(int result) override;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    // The parts of the window, top to bottom, each on the next rows of `grid` from `row` on.
    void buildSearchBoxes(QGridLayout* grid, int& row);
    void buildList(QGridLayout* grid, int& row);
    void buildDetails(QGridLayout* grid, int& row);
    void buildBottomLine(QGridLayout* grid, int& row);
    void connectControls();
    QLineEdit* searcher(int index) const;
    int searcherIndex(QObject* o) const;
    // Replaces List1's content in one go with the result of a new search, which clears the details of
    // the drug shown before.
    // Rows `formsFrom` .. `formsTo` - 1 show their form beside the price.
    void fillList(std::vector<qint16> entries, bool withPrices = false, int formsFrom = 0, int formsTo = 0);
    void showDrug(int n);
    void clearDetails();
    void focusListFirst();
    void focusAndClear(QLineEdit* box);
    void setPriceLimits(double price);
    bool keyUp(int key);
    bool keyDown(QObject* watched, int key);

    QLineEdit* m_tradeName;
    QLineEdit* m_trade2;
    QLineEdit* m_price;
    QLineEdit* m_searcher0;
    QLineEdit* m_searcher1;
    QLineEdit* m_searcher5;
    QListView* m_list;
    DrugListModel* m_model;
    QLabel* m_lllPrice;
    QLabel* m_lllCo;
    ClickableLabel* m_lllGen;
    QLabel* m_lllFor;
    QLabel* m_lllTabCap;
    QLabel* m_lllStatus;
    QLabel* m_priceLimitLine;
    ClickableLabel* m_close;
    ClickableLabel* m_picNew;
    bool m_activated = false;
    std::optional<qint16> m_selectedDrug;
    bool m_priceLimits = false;
    int m_shown = 0; // the entry whose details are on show
};

} // namespace darvel
