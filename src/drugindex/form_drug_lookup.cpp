/*
 * Implements the drug lookup dialog. Each search box's textChanged handler rebuilds the result
 * list: it tests entries 1 to drugfile::kShownRecords against a predicate (fillWith) and swaps the
 * model's strings in one step (fillList). Picking a row maps its text back to an entry through
 * FindDrug and fills the detail labels; a double click or Enter stores that entry in SelectedDrug
 * and accepts the dialog. Keys reach the dialog through an event filter installed on every child
 * widget, so arrows, Enter, Esc, F10 and three-digit codes move the focus between boxes.
 * m_priceLimits records whether the price box is narrowing the trade-name list, and m_activated
 * limits Form_Activate's setup to once per showing.
 */
#include "drugindex/form_drug_lookup.h"

#include "core/desktop.h"
#include "core/text.h"
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"
#include "widgets/clickable_label.h"
#include "widgets/window_facade.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <cmath>

namespace darvel {

namespace {

// Case-folds each UTF-16 unit on its own, one unit in and one unit out, so the result has the same
// length as the input.
QString folded(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(static_cast<char16_t>(QChar::toCaseFolded(char32_t(c.unicode()))));
    return out;
}

// Whether `pattern` occurs in a stored text field of the file, that is in `stored` followed by
// blanks up to the field's width. The blanks are not kept in memory: a match that runs into them
// is one whose non-blank part ends the stored text and whose trailing blanks fit in the padding.
bool containsInField(QStringView stored, QStringView pattern) {
    // A plain match anywhere in the stored text is enough; only a pattern that does not occur as
    // typed falls through to the padding rule.
    if (stored.contains(pattern))
        return true;
    // Counts the pattern's trailing blanks, stopping at its length. For example, "MOL  " against
    // stored "PARACETAMOL" (11 characters) gives blanks = 2, "MOL" ends the text, and 11 + 2 must
    // not exceed kTextWidth.
    qsizetype blanks = 0;
    while (blanks < pattern.size() && pattern[pattern.size() - 1 - blanks] == u' ')
        ++blanks;
    if (blanks == 0)
        return false;
    // The padding available is kTextWidth minus the stored length, so the trailing blanks must fit
    // in it. A pattern of blanks only chops to an empty text, which every stored text ends with.
    return stored.endsWith(pattern.chopped(blanks)) && stored.size() + blanks <= drugfile::kTextWidth;
}

// A name typed into the trade-name boxes as the search compares it: with an Arabic letter, folded and
// matched against the Arabic names; otherwise case-folded and matched against the trade names.
struct NameQuery {
    QString text;
    bool arabic = false;
};

// A single Arabic letter anywhere makes the whole text an Arabic query, including any Latin
// letters and digits around it.
NameQuery nameQuery(const QString& typed) {
    if (HasArabicLetters(typed))
        return {FoldArabic(typed), true};
    return {folded(typed), false};
}

bool nameMatches(const DrugTable& table, int n, const NameQuery& q) {
    // A substring test on the table's pre-folded names. An empty query text therefore matches
    // every entry, and nothing here ranks the matches.
    return (q.arabic ? table.foldedArabicName(n) : table.foldedTradeName(n)).contains(q.text);
}

} // namespace

FFFDS::FFFDS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FFFDS"));
    setWindowTitle(QStringLiteral("فهرس الادوية"));
    setLayoutDirection(Qt::RightToLeft);

    const QFont listFont(QStringLiteral("Arabic Transparent"));
    const QFont boxFont(QStringLiteral("MS Sans Serif"));
    // Rows are handed out in creation order: each call of box takes the next row, and the list,
    // the details and the bottom bar follow it.
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto caption = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(QFont(QStringLiteral("Arabic Transparent")));
        return l;
    };
    // Puts the caption in column 0 and the box in column 1, makes the caption the box's buddy, and
    // takes the box's accessible name from the trimmed caption.
    auto box = [&](const char* name, QLabel* label, const QFont& font) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(font);
        b->setAccessibleName(label->text().trimmed());
        label->setBuddy(b);
        grid->addWidget(label, row, 0);
        grid->addWidget(b, row, 1);
        ++row;
        return b;
    };
    m_text1 = box("Text1", caption("Label1", QStringLiteral("بالاسم التجاري")), boxFont);
    m_trade2 = box("TXTSearchTrade2", caption("Label2", QStringLiteral("اضف محدد كالتركيز")), boxFont);
    m_trade2->setPlaceholderText(QStringLiteral("اكتب هنا التركيز او الشكل الصيدلي"));
    m_price = box("TextPrice", caption("Label4", QStringLiteral("بالسعر")), boxFont);
    // The number, generic-name and company boxes use the list's font; the two trade-name boxes and
    // the price box use the box font.
    m_searcher0 = box("TextSearcher_0", caption("Label5", QStringLiteral("برقم الدواء")), listFont);
    m_searcher1 = box("TextSearcher_1", caption("Label6", QStringLiteral(" بالاسم العلمى")), listFont);
    m_searcher5 = box("TextSearcher_5", caption("Label7", QStringLiteral("باسم الشركة")), listFont);

    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("نتائج البحث"));
    m_list->setFont(listFont);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row has the same height, so thousands of rows lay out without measuring each one.
    m_list->setUniformItemSizes(true);
    // The list holds trade names, so it runs left to right inside the right-to-left dialog.
    m_list->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(m_list, row++, 0, 1, 2);

    auto value = [&](const char* name, QLabel* label) {
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(listFont);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    auto* details = new QGridLayout;
    details->addWidget(caption("Label8", QStringLiteral("Price")), 0, 0);
    m_lllPrice = value("LLLPrice", new QLabel(this));
    details->addWidget(m_lllPrice, 0, 1);
    details->addWidget(caption("Label9", QStringLiteral("For")), 0, 2);
    m_lllFor = value("LLLFor", new QLabel(this));
    details->addWidget(m_lllFor, 0, 3);
    m_lllTabCap = value("LLLTabCap", new QLabel(this));
    details->addWidget(m_lllTabCap, 1, 0, 1, 4);
    m_lllCo = value("LLLCO", new QLabel(this));
    details->addWidget(m_lllCo, 2, 0, 1, 4);
    m_lllGen = new ClickableLabel(QString(), this);
    m_lllGen->setObjectName(QStringLiteral("LLLGEN"));
    m_lllGen->setFont(listFont);
    m_lllGen->setWordWrap(true);
    m_lllGen->setAccessibleName(QStringLiteral("الاسم العلمى"));
    details->addWidget(m_lllGen, 3, 0, 1, 4);
    grid->addLayout(details, row++, 0, 1, 2);

    m_lllStatus = value("LLLStatus", new QLabel(this));
    grid->addWidget(m_lllStatus, row++, 0, 1, 2);

    auto* bottom = new QHBoxLayout;
    m_picNew = new ClickableLabel(QString(), this);
    m_picNew->setObjectName(QStringLiteral("PicNew"));
    m_picNew->setFocusPolicy(Qt::NoFocus);
    m_picNew->setCursor(Qt::ArrowCursor);
    m_picNew->setMinimumSize(24, 24);
    m_picNew->setAccessibleName(QStringLiteral("صورة"));
    bottom->addWidget(m_picNew);
    bottom->addStretch();
    m_label3 = new ClickableLabel(QStringLiteral("x"), this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setFont(listFont);
    bottom->addWidget(m_label3);
    grid->addLayout(bottom, row++, 0, 1, 2);

    // textChanged also fires when a handler clears a box that held text, so clearing one box
    // inside another box's handler runs that box's handler too.
    connect(m_text1, &QLineEdit::textChanged, this, &FFFDS::Text1_Change);
    connect(m_trade2, &QLineEdit::textChanged, this, &FFFDS::TXTSearchTrade2_Change);
    connect(m_price, &QLineEdit::textChanged, this, &FFFDS::TextPrice_Change);
    // The searcher boxes are known by the numbers 0, 1 and 5. searcher() and searcherIndex() map
    // between these numbers and the boxes.
    connect(m_searcher0, &QLineEdit::textChanged, this, [this] { TextSearcher_Change(0); });
    connect(m_searcher1, &QLineEdit::textChanged, this, [this] { TextSearcher_Change(1); });
    connect(m_searcher5, &QLineEdit::textChanged, this, [this] { TextSearcher_Change(5); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FFFDS::List1_Click);
    connect(m_list, &QListView::doubleClicked, this, &FFFDS::List1_DblClick);
    connect(m_lllGen, &ClickableLabel::clicked, this, &FFFDS::LLLGEN_Click);
    connect(m_lllGen, &ClickableLabel::hovered, this, &FFFDS::LLLGEN_MouseMove);
    connect(m_picNew, &ClickableLabel::hovered, this, &FFFDS::PicNew_MouseMove);
    connect(m_label3, &ClickableLabel::clicked, this, &FFFDS::Label3_Click);

    // The window sees the keys of its controls before they do.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Trade names run to some 60 characters: room for them from the start.
    resize(580, 620);

    // Form_Load
    SelectedDrug = 0;
}

// Gives nullptr for any number other than 0, 1 or 5, and TextSearcher_Change uses the result
// without checking it, so only those three numbers may be passed.
QLineEdit* FFFDS::searcher(int index) const {
    switch (index) {
    case 0:
        return m_searcher0;
    case 1:
        return m_searcher1;
    case 5:
        return m_searcher5;
    }
    return nullptr;
}

// Gives -1 for any other object; the callers test for >= 0 before treating the object as a
// searcher box.
int FFFDS::searcherIndex(QObject* o) const {
    if (o == m_searcher0)
        return 0;
    if (o == m_searcher1)
        return 1;
    if (o == m_searcher5)
        return 5;
    return -1;
}

QStringList FFFDS::listItems() const {
    return m_model->stringList();
}

// Gives "" when there is no current row or when the current row is not selected, so a row that
// only holds the cursor does not count as picked.
QString FFFDS::selectedListText() const {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || !m_list->selectionModel()->isSelected(current))
        return QString();
    return current.data().toString();
}

void FFFDS::selectListRow(int row) {
    const QModelIndex index = m_model->index(row, 0);
    if (index.isValid())
        m_list->setCurrentIndex(index);
}

// setStringList resets the model, which also drops the selection and the current row.
void FFFDS::fillList(QStringList items) {
    // Painting is held back while the model is swapped, so the list is redrawn once.
    m_list->setUpdatesEnabled(false);
    m_model->setStringList(std::move(items));
    m_list->setUpdatesEnabled(true);
}

void FFFDS::fillWith(const std::function<bool(int)>& matches) {
    const DrugTable& table = DrugTableData();
    QStringList items;
    // Entries are numbered from 1, because 0 stands for "no drug" in FindDrug and SelectedDrug.
    for (int n = 1; n <= drugfile::kShownRecords; ++n)
        if (matches(n))
            items.append(table.tradeNameString(n));
    fillList(std::move(items));
}

// On an empty list the focus stays in the box, even though keyDown still consumes the Down key.
void FFFDS::focusListFirst() {
    if (m_model->rowCount() < 1)
        return;
    m_list->setFocus();
    selectListRow(0);
}

void FFFDS::focusAndClear(QLineEdit* box) {
    box->setFocus();
    box->clear();
}

// WindowActivate arrives each time the window becomes active; Form_Activate lets only the first
// one of a showing through.
bool FFFDS::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(e);
}

// done() resets m_activated, so the next showing again focuses the trade-name box and switches to
// the English keyboard.
void FFFDS::Form_Activate() {
    if (m_activated)
        return;
    m_text1->setFocus();
    // Trade names are typed in English, left to right.
    m_text1->setLayoutDirection(Qt::LeftToRight);
    UseEnglishKeyboard();
    m_activated = true;
}

void FFFDS::done(int result) {
    // Form_Unload
    m_activated = false;
    QDialog::done(result);
}

// The "x" label closes the dialog with the pick cleared, whereas Esc keeps SelectedDrug as it was.
void FFFDS::Label3_Click() {
    SelectedDrug = 0;
    reject();
}

void FFFDS::Text1_Change() {
    // When m_trade2 held text, clearing it first runs TXTSearchTrade2_Change, which lists the
    // matches of this box alone. The price-filtered fill below then replaces that list.
    m_trade2->clear();
    const double p = LeadingNumber(m_price->text());
    // Returning here also leaves the price box's marking as it was.
    if (m_text1->text().isEmpty())
        return; // the list keeps its previous content
    const NameQuery wanted = nameQuery(m_text1->text());
    // The price is narrowed to float once, and every entry's price is compared with that single
    // value. A price of 0 turns the price test off.
    const float price = static_cast<float>(p);
    const DrugTable& table = DrugTableData();
    // For example, "pan" with 12.5 in the price box lists only the names holding "pan" whose price
    // equals 12.5, and the price box is marked.
    fillWith([&](int n) { return nameMatches(table, n, wanted) && (p == 0 || table.price(n) == price); });
    setPriceLimits(p != 0);
}

// Does nothing when the state is unchanged, so the style sheet and tooltip are touched only on a
// real change.
void FFFDS::setPriceLimits(bool on) {
    // A price left in its box silently keeps every other price out of the trade-name search ("congestal"
    // finds nothing at 12.5): the box is marked while it does, and says why.
    if (on == m_priceLimits)
        return;
    m_priceLimits = on;
    const QString why =
        on ? QStringLiteral("القائمة مقصورة على الادوية بهذا السعر، امسح السعر للبحث بالاسم وحده")
           : QString();
    m_price->setStyleSheet(
        on ? QStringLiteral("QLineEdit { background-color: #ffe08a; border: 2px solid #c77700; }")
           : QString());
    m_price->setToolTip(why);
    m_price->setAccessibleDescription(why);
}

void FFFDS::TXTSearchTrade2_Change() {
    // The second box only narrows the first, so text typed while the first box is empty is thrown
    // away and the focus goes back to the first box.
    if (m_text1->text().isEmpty()) {
        m_trade2->clear();
        m_text1->setFocus();
        return;
    }
    // Each box is matched in its own script: an Arabic name refined by an English strength works.
    const NameQuery first = nameQuery(m_text1->text());
    const NameQuery second = nameQuery(m_trade2->text());
    const DrugTable& table = DrugTableData();
    fillWith([&](int n) { return nameMatches(table, n, first) && nameMatches(table, n, second); });
    // The price box plays no part in this two-box search, so its marking is removed.
    setPriceLimits(false);
}

void FFFDS::TextPrice_Change() {
    // Clearing the trade-name box runs Text1_Change, which returns at once because the box is
    // empty; the list is then rebuilt here.
    m_text1->clear();
    // The list is now the price search itself, not a trade-name search cut down by a price.
    setPriceLimits(false);
    const double p = LeadingNumber(m_price->text());
    // A price of zero, or one that LeadingNumber reads as 0, empties the list.
    if (p == 0) {
        fillList({});
        return;
    }
    const float price = static_cast<float>(p);
    const DrugTable& table = DrugTableData();
    fillWith([&](int n) { return table.price(n) == price; });
}

void FFFDS::TextSearcher_Change(int index) {
    QLineEdit* box = searcher(index);
    const QString text = box->text();
    setPriceLimits(false);
    if (text.isEmpty()) {
        fillList({});
        return;
    }
    const DrugTable& table = DrugTableData();
    if (index == 0) {
        const double v = LeadingNumber(text);
        QStringList items;
        // Only a whole number from 1 to kShownRecords names an entry; "12.5" or "0" gives an empty
        // list.
        if (v == std::floor(v) && v >= 1 && v <= drugfile::kShownRecords)
            items.append(table.tradeNameString(static_cast<int>(v)));
        fillList(items);
        return;
    }
    // The generic name and the company are searched as stored, blanks to the field's width included.
    const QString wanted = folded(text);
    if (index == 1)
        fillWith([&](int n) { return containsInField(table.foldedGenericNameStored(n), wanted); });
    else
        fillWith([&](int n) { return containsInField(table.foldedCompanyStored(n), wanted); });
}

void FFFDS::TextSearcher_GotFocus(int) {
    // Entering any searcher box empties all three. Each box that held text then runs
    // TextSearcher_Change, which empties the list.
    m_searcher0->clear();
    m_searcher1->clear();
    m_searcher5->clear();
}

void FFFDS::List1_Click() {
    // The selected text is mapped back to an entry by FindDrug. It gives 0 when nothing is
    // selected or the text is not found, and the details are then left as they were.
    const qint16 n = FindDrug(selectedListText());
    if (n == 0)
        return;
    const DrugTable& table = DrugTableData();
    m_lllPrice->setText(DrugPriceText(table.price(n)));
    m_lllCo->setText(table.company(n).toString());
    m_lllGen->setText(table.genericName(n).toString());
    m_lllFor->setText(QString::number(table.forValue(n)));
    m_lllTabCap->setText(table.tabCap(n).toString());
}

// Also reached by Enter in the list. A pick that FindDrug cannot resolve leaves SelectedDrug at 0
// and the dialog open.
void FFFDS::List1_DblClick() {
    const QString text = selectedListText();
    if (text.isEmpty())
        return;
    SelectedDrug = FindDrug(text);
    if (SelectedDrug != 0)
        accept();
}

void FFFDS::LLLGEN_Click() {
    const QString generic = m_lllGen->text();
    if (generic.isEmpty())
        return;
    // Read before the refill, because fillList drops the selection.
    const QString before = selectedListText();
    const DrugTable& table = DrugTableData();
    // Exact equality with the shown generic name, padding included as the table returns it; F10
    // also runs this search.
    fillWith([&](int n) { return table.genericName(n) == generic; });
    setPriceLimits(false);
    m_list->setFocus();
    if (m_model->rowCount() > 0)
        selectListRow(0);
    ui::message(QStringLiteral("these is the generic substitution of ") + before);
}

void FFFDS::LLLGEN_MouseMove() {
    m_lllStatus->setText(QStringLiteral("اضغط هنا لحصر مثائل الدواء المعروض"));
}

void FFFDS::PicNew_MouseMove() {
    m_lllStatus->clear();
}

// Runs on every key release in any line edit. Only a text of exactly three characters can match a
// code, and at most one code matches.
void FFFDS::HandleShortcutCode(QLineEdit* box) {
    if (box->text().size() != 3)
        return;
    auto is = [box](const char* code) { return box->text() == QLatin1String(code); };
    // The codes without a box in this window only clear the box they were typed in.
    if (is("991"))
        box->clear();
    if (is("992")) {
        box->clear();
        focusAndClear(m_price);
    }
    if (is("993")) {
        box->clear();
        focusAndClear(m_text1);
    }
    if (is("994"))
        box->clear();
    if (is("995")) {
        // The target box is focused and cleared first and the typed box after it, so a code typed
        // into its own target box leaves that box empty.
        focusAndClear(m_searcher1);
        box->clear();
    }
    if (is("996")) {
        focusAndClear(m_searcher0);
        box->clear();
    }
    if (is("997"))
        box->clear();
    if (is("998")) {
        focusAndClear(m_searcher5);
        box->clear();
    }
    if (is("999"))
        box->clear();
    if (is("990"))
        box->clear();
}

// Reached both from the event filter and from the dialog's own key release; it returns true when
// it handled the key so that the caller stops there.
bool FFFDS::Form_KeyUp(int key) {
    if (key == Qt::Key_Escape) {
        reject(); // SelectedDrug keeps its value
        return true;
    }
    if (key == Qt::Key_F10) {
        LLLGEN_Click();
        return true;
    }
    return false;
}

bool FFFDS::keyDown(QObject* watched, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_list) {
        // Up on the first row, with a row selected, goes back to an empty trade-name box.
        if (key == Qt::Key_Up && m_list->currentIndex().row() == 0 && !selectedListText().isEmpty()) {
            focusAndClear(m_text1);
            return true;
        }
        if (enter) {
            List1_DblClick();
            return true;
        }
        return false;
    }
    // Down from any search box moves into the list and selects its first row.
    if (key == Qt::Key_Down &&
        (watched == m_text1 || watched == m_price || watched == m_trade2 || searcherIndex(watched) >= 0)) {
        focusListFirst();
        return true;
    }
    if (watched == m_text1) {
        if (key == Qt::Key_Left) {
            m_price->setFocus();
            m_price->clear();
            return true;
        }
        if (key == Qt::Key_Right) {
            m_trade2->setFocus();
            m_price->clear();
            return true;
        }
        if (enter) {
            // Enter is always consumed here; it clears the box only when the box starts with a
            // number above 3000.
            if (LeadingNumber(m_text1->text()) > 3000)
                m_text1->clear();
            return true;
        }
    } else if (watched == m_price) {
        if (key == Qt::Key_Right) {
            focusAndClear(m_text1);
            return true;
        }
        if (enter) {
            if (LeadingNumber(m_price->text()) > 3000)
                m_price->clear();
            return true;
        }
    } else if (watched == m_trade2) {
        if (key == Qt::Key_Left) {
            focusAndClear(m_text1);
            return true;
        }
    }
    return false;
}

bool FFFDS::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
        // A press that keyDown handles is consumed, so the control itself never sees it.
        return keyDown(watched, static_cast<QKeyEvent*>(e)->key());
    case QEvent::KeyRelease: {
        // Esc and F10 act on release wherever the focus is; other releases in a line edit are
        // checked for a three-digit code.
        if (Form_KeyUp(static_cast<QKeyEvent*>(e)->key()))
            return true;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box)
            HandleShortcutCode(box);
        return false;
    }
    case QEvent::FocusIn: {
        // Coming back to the window (or from a popup) is not the box receiving the focus anew.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        const int index = searcherIndex(watched);
        // Only a real move of the focus into a searcher box clears the three boxes, not the window
        // regaining the focus.
        if (index >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            TextSearcher_GotFocus(index);
        return false;
    }
    default:
        return false;
    }
}

void FFFDS::keyPressEvent(QKeyEvent* e) {
    // Esc closes the window on its release, not here.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FFFDS::keyReleaseEvent(QKeyEvent* e) {
    // Handles Esc and F10 for releases that reach the dialog itself rather than through the event
    // filter.
    if (Form_KeyUp(e->key()))
        return;
    QDialog::keyReleaseEvent(e);
}

} // namespace darvel
