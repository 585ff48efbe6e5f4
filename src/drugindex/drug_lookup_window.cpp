#include "drugindex/drug_lookup_window.h"

#include "core/desktop.h"
#include "core/text.h"
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_search.h"
#include "widgets/clickable_label.h"
#include "widgets/window_facade.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace darvel {

// List1's rows: entries of the drug table, each shown by its trade name, with its price beside it
// when the list compares prices, and otherwise its Arabic name where the index has one (a name typed
// in Arabic lists a product by it). The names are read from the table as rows are drawn, so that a
// list of thousands of entries fills at once.
class DrugListModel : public QAbstractListModel {
  public:
    // The text drawn at the row's right edge: the price, or the Arabic name.
    static constexpr int SideRole = Qt::UserRole + 1;
    static constexpr int PriceRole = Qt::UserRole + 2;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const int n = m_entries[index.row()];
        const DrugTable& table = DrugTableData();
        switch (role) {
        case Qt::DisplayRole:
            return table.tradeName(n);
        case PriceRole:
            return m_prices ? QVariant(DrugPriceText(table.price(n))) : QVariant();
        case SideRole: {
            QString side = m_prices ? DrugPriceText(table.price(n)) : table.arabicName(n);
            // A substitute of the same strength in another form says which form.
            const QString form = index.row() >= m_formsFrom && index.row() < m_formsTo
                                     ? DrugFormName(table.kind(n) & drugfile::kFormBits)
                                     : QString();
            if (!form.isEmpty())
                side = form + QStringLiteral("   ") + side;
            return side.isEmpty() ? QVariant() : QVariant(side);
        }
        case Qt::AccessibleTextRole: {
            const QString side = data(index, SideRole).toString();
            return side.isEmpty() ? table.tradeName(n) : table.tradeName(n) + QStringLiteral("   ") + side;
        }
        default:
            return QVariant();
        }
    }
    // Rows `formsFrom` .. `formsTo` - 1 are marked with their form.
    void setEntries(std::vector<qint16> entries, bool prices, int formsFrom = 0, int formsTo = 0) {
        beginResetModel();
        m_entries = std::move(entries);
        m_prices = prices;
        m_formsFrom = formsFrom;
        m_formsTo = formsTo;
        endResetModel();
    }
    const std::vector<qint16>& entries() const { return m_entries; }
    bool prices() const { return m_prices; }

  private:
    std::vector<qint16> m_entries;
    bool m_prices = false;
    int m_formsFrom = 0;
    int m_formsTo = 0;
};

namespace {

// Draws a row's price, or its Arabic name, against the right edge of the list, the trade name before
// it. An Arabic name takes at most two fifths of the row.
class PriceDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant side = index.data(DrugListModel::SideRole);
        if (!side.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString name = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect r =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -4, 0);
        const bool price = index.data(DrugListModel::PriceRole).isValid();
        const QString sideText =
            price ? side.toString()
                  : opt.fontMetrics.elidedText(side.toString(), Qt::ElideLeft, r.width() * 2 / 5);
        const int sideWidth = opt.fontMetrics.horizontalAdvance(sideText);
        const QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        // The list reads left to right whatever the window's direction; the painter takes its
        // direction from the window.
        painter->setLayoutDirection(opt.direction);
        painter->setPen(opt.palette.color(
            group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect nameRect = r.adjusted(0, 0, -(sideWidth + 16), 0);
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
        if (!price && !(opt.state & QStyle::State_Selected))
            painter->setPen(opt.palette.color(group, QPalette::PlaceholderText));
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, sideText);
        painter->restore();
    }
};

// The fonts of the window: the list's and most captions', and the trade-name and price boxes'.
QFont listFont() {
    return QFont(QStringLiteral("Arabic Transparent"));
}
QFont boxFont() {
    return QFont(QStringLiteral("MS Sans Serif"));
}

QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(listFont());
    return l;
}

// A label that shows one detail of the drug shown; its text can be selected and copied.
QLabel* shownValue(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(listFont());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

FFFDS::FFFDS(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FFFDS"));
    setWindowTitle(QStringLiteral("فهرس الادوية"));
    setLayoutDirection(Qt::RightToLeft);

    auto* grid = new QGridLayout(this);
    int row = 0;
    buildSearchBoxes(grid, row);
    buildList(grid, row);
    buildDetails(grid, row);
    buildBottomLine(grid, row);
    connectControls();

    // The window sees the keys of its controls before they do.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Trade names run to some 60 characters: room for them from the start.
    resize(580, 620);

    // What the searches scan is ready before the first keystroke.
    DrugTableData().prepareSearches();
}

void FFFDS::buildSearchBoxes(QGridLayout* grid, int& row) {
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
    m_tradeName = box("Text1", caption(this, "Label1", QStringLiteral("بالاسم التجاري")), boxFont());
    m_trade2 =
        box("TXTSearchTrade2", caption(this, "Label2", QStringLiteral("اضف محدد كالتركيز")), boxFont());
    m_trade2->setPlaceholderText(QStringLiteral("اكتب هنا التركيز او الشكل الصيدلي"));
    m_price = box("TextPrice", caption(this, "Label4", QStringLiteral("بالسعر")), boxFont());
    m_searcher0 = box("TextSearcher_0", caption(this, "Label5", QStringLiteral("برقم الدواء")), listFont());
    m_searcher1 =
        box("TextSearcher_1", caption(this, "Label6", QStringLiteral(" بالاسم العلمى")), listFont());
    m_searcher5 = box("TextSearcher_5", caption(this, "Label7", QStringLiteral("باسم الشركة")), listFont());

    // Says so when a price left in its box keeps every other price out of the trade-name search.
    m_priceLimitLine = new QLabel(this);
    m_priceLimitLine->setObjectName(QStringLiteral("LLLPriceLimit"));
    m_priceLimitLine->setFont(listFont());
    m_priceLimitLine->setStyleSheet(QStringLiteral("QLabel { color: #8a4b00; font-weight: bold; }"));
    // One line kept for it, said or not, so that the window does not move under the pharmacist.
    m_priceLimitLine->setFixedHeight(m_priceLimitLine->fontMetrics().height() + 4);
    grid->addWidget(m_priceLimitLine, row++, 0, 1, 2);
}

void FFFDS::buildList(QGridLayout* grid, int& row) {
    m_model = new DrugListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("نتائج البحث"));
    m_list->setFont(listFont());
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row has the same height, so thousands of rows lay out without measuring each one.
    m_list->setUniformItemSizes(true);
    m_list->setLayoutDirection(Qt::LeftToRight);
    m_list->setItemDelegate(new PriceDelegate(m_list));
    grid->addWidget(m_list, row++, 0, 1, 2);
}

void FFFDS::buildDetails(QGridLayout* grid, int& row) {
    auto* details = new QGridLayout;
    details->addWidget(caption(this, "Label8", QStringLiteral("Price")), 0, 0);
    m_lllPrice = shownValue(this, "LLLPrice");
    details->addWidget(m_lllPrice, 0, 1);
    details->addWidget(caption(this, "Label9", QStringLiteral("For")), 0, 2);
    m_lllFor = shownValue(this, "LLLFor");
    details->addWidget(m_lllFor, 0, 3);
    m_lllTabCap = shownValue(this, "LLLTabCap");
    details->addWidget(m_lllTabCap, 1, 0, 1, 4);
    m_lllCo = shownValue(this, "LLLCO");
    details->addWidget(m_lllCo, 2, 0, 1, 4);
    m_lllGen = new ClickableLabel(QString(), this);
    m_lllGen->setObjectName(QStringLiteral("LLLGEN"));
    m_lllGen->setFont(listFont());
    m_lllGen->setWordWrap(true);
    // Never squeezed away: it is where the substitutes are asked for.
    m_lllGen->setMinimumHeight(m_lllGen->fontMetrics().height());
    m_lllGen->setAccessibleName(QStringLiteral("الاسم العلمى"));
    details->addWidget(m_lllGen, 3, 0, 1, 4);
    grid->addLayout(details, row++, 0, 1, 2);

    m_lllStatus = shownValue(this, "LLLStatus");
    grid->addWidget(m_lllStatus, row++, 0, 1, 2);
}

void FFFDS::buildBottomLine(QGridLayout* grid, int& row) {
    auto* bottom = new QHBoxLayout;
    m_picNew = new ClickableLabel(QString(), this);
    m_picNew->setObjectName(QStringLiteral("PicNew"));
    m_picNew->setFocusPolicy(Qt::NoFocus);
    m_picNew->setCursor(Qt::ArrowCursor);
    m_picNew->setMinimumSize(24, 24);
    m_picNew->setAccessibleName(QStringLiteral("صورة"));
    bottom->addWidget(m_picNew);
    bottom->addStretch();
    m_close = new ClickableLabel(QStringLiteral("x"), this);
    m_close->setObjectName(QStringLiteral("Label3"));
    m_close->setFont(listFont());
    bottom->addWidget(m_close);
    grid->addLayout(bottom, row++, 0, 1, 2);
}

void FFFDS::connectControls() {
    connect(m_tradeName, &QLineEdit::textChanged, this, &FFFDS::searchTradeName);
    connect(m_trade2, &QLineEdit::textChanged, this, &FFFDS::refineTradeName);
    connect(m_price, &QLineEdit::textChanged, this, &FFFDS::searchPrice);
    connect(m_searcher0, &QLineEdit::textChanged, this, [this] { searchOther(0); });
    connect(m_searcher1, &QLineEdit::textChanged, this, [this] { searchOther(1); });
    connect(m_searcher5, &QLineEdit::textChanged, this, [this] { searchOther(5); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FFFDS::showHighlightedDrug);
    connect(m_list, &QListView::doubleClicked, this, &FFFDS::pickHighlightedDrug);
    connect(m_lllGen, &ClickableLabel::clicked, this, &FFFDS::searchSameGeneric);
    connect(m_lllGen, &ClickableLabel::hovered, this, &FFFDS::explainGenericLabel);
    connect(m_picNew, &ClickableLabel::hovered, this, &FFFDS::clearExplanation);
    connect(m_close, &ClickableLabel::clicked, this, &FFFDS::closeWithoutPick);
}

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
    QStringList names;
    const DrugTable& table = DrugTableData();
    for (const qint16 n : m_model->entries())
        names.append(table.tradeName(n));
    return names;
}

const std::vector<qint16>& FFFDS::listEntries() const {
    return m_model->entries();
}

bool FFFDS::listShowsPrices() const {
    return m_model->prices();
}

qint16 FFFDS::selectedEntry() const {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || !m_list->selectionModel()->isSelected(current))
        return 0;
    return m_model->entries()[current.row()];
}

QString FFFDS::selectedListText() const {
    const qint16 n = selectedEntry();
    return n == 0 ? QString() : DrugTableData().tradeName(n);
}

void FFFDS::selectListRow(int row) {
    const QModelIndex index = m_model->index(row, 0);
    if (index.isValid())
        m_list->setCurrentIndex(index);
}

void FFFDS::fillList(std::vector<qint16> entries, bool withPrices, int formsFrom, int formsTo) {
    // Painting is held back while the model is swapped, so the list is redrawn once.
    m_list->setUpdatesEnabled(false);
    m_model->setEntries(std::move(entries), withPrices, formsFrom, formsTo);
    m_list->setUpdatesEnabled(true);
    clearDetails();
}

void FFFDS::clearDetails() {
    m_shown = 0;
    m_lllPrice->clear();
    m_lllCo->clear();
    m_lllGen->clear();
    m_lllFor->clear();
    m_lllTabCap->clear();
}

void FFFDS::showDrug(int n) {
    const DrugTable& table = DrugTableData();
    m_shown = n;
    m_lllPrice->setText(DrugPriceText(table.price(n)));
    m_lllCo->setText(table.company(n));
    m_lllGen->setText(table.genericName(n));
    m_lllFor->setText(QString::number(table.forValue(n)));
    m_lllTabCap->setText(table.tabCap(n));
}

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

bool FFFDS::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        prepareFirstShow();
    return QDialog::event(e);
}

void FFFDS::prepareFirstShow() {
    if (m_activated)
        return;
    m_tradeName->setFocus();
    // Trade names are typed in English, left to right.
    m_tradeName->setLayoutDirection(Qt::LeftToRight);
    UseEnglishKeyboard();
    m_activated = true;
}

void FFFDS::done(int result) {
    // Form_Unload
    m_activated = false;
    QDialog::done(result);
}

void FFFDS::closeWithoutPick() {
    m_selectedDrug.reset();
    reject();
}

void FFFDS::pick(qint16 entry) {
    m_selectedDrug = entry;
    accept();
}

void FFFDS::searchTradeName() {
    m_trade2->clear();
    const double p = LeadingNumber(m_price->text());
    if (m_tradeName->text().isEmpty())
        return; // the list keeps its previous content
    fillList(SearchTradeName(m_tradeName->text(), p));
    setPriceLimits(p);
}

void FFFDS::setPriceLimits(double price) {
    // A price left in its box silently keeps every other price out of the trade-name search ("congestal"
    // finds nothing at 12.5): while it does, the box is marked and a line above the list says why.
    m_priceLimits = price != 0;
    const QString why =
        m_priceLimits ? QStringLiteral("القائمة مقصورة على الادوية بسعر %1، امسح السعر للبحث بالاسم وحده")
                            .arg(DrugPriceText(static_cast<float>(price)))
                      : QString();
    m_price->setStyleSheet(
        m_priceLimits ? QStringLiteral("QLineEdit { background-color: #ffe08a; border: 2px solid #c77700; }")
                      : QString());
    m_price->setToolTip(why);
    m_price->setAccessibleDescription(why);
    m_priceLimitLine->setText(why);
}

void FFFDS::refineTradeName() {
    if (m_tradeName->text().isEmpty()) {
        m_trade2->clear();
        m_tradeName->setFocus();
        return;
    }
    // Each box is matched in its own script: an Arabic name refined by an English strength works.
    fillList(SearchTradeNames(m_tradeName->text(), m_trade2->text()));
    setPriceLimits(0);
}

void FFFDS::searchPrice() {
    m_tradeName->clear();
    // The list is now the price search itself, not a trade-name search cut down by a price.
    setPriceLimits(0);
    fillList(SearchPrice(LeadingNumber(m_price->text())));
}

void FFFDS::searchOther(int index) {
    const QString text = searcher(index)->text();
    setPriceLimits(0);
    if (text.isEmpty())
        fillList({});
    else if (index == 0)
        fillList(SearchNumber(LeadingNumber(text)));
    else if (index == 1)
        fillList(SearchGenericName(text));
    else
        fillList(SearchCompany(text));
}

void FFFDS::clearOtherSearches(int) {
    m_searcher0->clear();
    m_searcher1->clear();
    m_searcher5->clear();
}

void FFFDS::showHighlightedDrug() {
    if (const qint16 n = selectedEntry())
        showDrug(n);
}

void FFFDS::pickHighlightedDrug() {
    const qint16 n = selectedEntry();
    if (selectedListText().isEmpty())
        return;
    pick(n);
}

void FFFDS::searchSameGeneric() {
    const QString generic = m_lllGen->text();
    if (generic.isEmpty())
        return;
    const QString before = selectedListText();
    // The substitutes of the drug shown: its strength and form first, then its strength in other forms,
    // each marked with its form, each group cheapest first; every row with its price.
    Substitutes found = SearchSubstitutes(generic, m_shown);
    fillList(std::move(found.entries), true, found.sameForm, found.sameStrength);
    setPriceLimits(0);
    m_list->setFocus();
    if (m_model->rowCount() > 0)
        selectListRow(0);
    ui::message(QStringLiteral("these is the generic substitution of ") + before);
}

void FFFDS::explainGenericLabel() {
    m_lllStatus->setText(QStringLiteral("اضغط هنا لحصر مثائل الدواء المعروض"));
}

void FFFDS::clearExplanation() {
    m_lllStatus->clear();
}

void FFFDS::runShortcutCode(QLineEdit* box) {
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
        focusAndClear(m_tradeName);
    }
    if (is("994"))
        box->clear();
    if (is("995")) {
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

bool FFFDS::keyUp(int key) {
    if (key == Qt::Key_Escape) {
        reject(); // an earlier pick in this window stands
        return true;
    }
    if (key == Qt::Key_F10) {
        searchSameGeneric();
        return true;
    }
    return false;
}

bool FFFDS::keyDown(QObject* watched, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_list) {
        if (key == Qt::Key_Up && m_list->currentIndex().row() == 0 && !selectedListText().isEmpty()) {
            focusAndClear(m_tradeName);
            return true;
        }
        if (enter) {
            pickHighlightedDrug();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Down && (watched == m_tradeName || watched == m_price || watched == m_trade2 ||
                                searcherIndex(watched) >= 0)) {
        focusListFirst();
        return true;
    }
    if (watched == m_tradeName) {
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
            if (LeadingNumber(m_tradeName->text()) > 3000)
                m_tradeName->clear();
            return true;
        }
    } else if (watched == m_price) {
        if (key == Qt::Key_Right) {
            focusAndClear(m_tradeName);
            return true;
        }
        if (enter) {
            if (LeadingNumber(m_price->text()) > 3000)
                m_price->clear();
            return true;
        }
    } else if (watched == m_trade2) {
        if (key == Qt::Key_Left) {
            focusAndClear(m_tradeName);
            return true;
        }
    }
    return false;
}

bool FFFDS::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
        return keyDown(watched, static_cast<QKeyEvent*>(e)->key());
    case QEvent::KeyRelease: {
        if (keyUp(static_cast<QKeyEvent*>(e)->key()))
            return true;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box)
            runShortcutCode(box);
        return false;
    }
    case QEvent::FocusIn: {
        // Coming back to the window (or from a popup) is not the box receiving the focus anew.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        const int index = searcherIndex(watched);
        if (index >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            clearOtherSearches(index);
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
    if (keyUp(e->key()))
        return;
    QDialog::keyReleaseEvent(e);
}

} // namespace darvel
