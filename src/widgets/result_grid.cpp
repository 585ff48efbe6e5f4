#include "widgets/result_grid.h"

#include "core/db.h"
#include "core/text.h"

#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <numeric>
#include <optional>

namespace darvel {

namespace {

Qt::Alignment alignmentFor(int code) {
    // Left and right are meant on the screen, not relative to the window's reading direction: the
    // left-aligned column holds English drug names. Every cell of a row is centred vertically, whatever
    // its code asks for, so that the texts of a row sit on one line.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignAbsolute;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute;
    switch (code) {
    case 0:
    case 1:
    case 2:
        return left | Qt::AlignVCenter;
    case 3:
    case 4:
    case 5:
        return Qt::AlignCenter;
    case 6:
    case 7:
    case 8:
        return right | Qt::AlignVCenter;
    default:
        // General: each cell at the side its own text begins on (the delegate gives each cell its text's
        // direction), so that an Arabic name starts at the right edge and a Latin one at the left.
        return Qt::AlignLeading | Qt::AlignVCenter;
    }
}

// The direction a text reads in by itself: that of its first letter, or none for a text without one
// (digits, blanks and signs take the direction around them).
std::optional<Qt::LayoutDirection> ownDirection(const QString& text) {
    for (QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return std::nullopt;
}

// Draws each cell in the direction of its own text. The view would lay every cell out right to left in
// the right-to-left window, which puts the closing dot of a Latin drug name ("ANTINAL 200MG 24 CAPS.")
// in front of it. Decided while painting, for the rows in sight only, so that filling the grid costs
// nothing more.
// Each column is cut where the grid says (ResultGrid::colElideMode).
class OwnDirectionDelegate : public QStyledItemDelegate {
  public:
    explicit OwnDirectionDelegate(ResultGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto dir = ownDirection(option->text))
            option->direction = *dir;
        if (m_grid->colElideMode(index.column()) == Qt::ElideMiddle && index.row() > 0)
            option->text = m_grid->shownText(index.row(), index.column());
    }

  private:
    const ResultGrid* m_grid;
};

// The grid's column header, which shows row 0 and stays in sight while the rows scroll. The painter would
// lay every section out left to right, putting a closing dot of an Arabic caption in front of it; each
// section is drawn in its own text's direction instead.
class GridHeader : public QHeaderView {
  public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        const auto dir = ownDirection(model()->headerData(logicalIndex, orientation()).toString());
        painter->save();
        if (dir)
            painter->setLayoutDirection(*dir);
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
    }
};

// Packed rows: [count][end offset of each cell as two 16-bit halves][texts].
int cellCount(const QString& row) {
    return row.isEmpty() ? 0 : row.at(0).unicode();
}

int cellEnd(const QString& row, int i) {
    return int(row.at(1 + 2 * i).unicode()) | (int(row.at(2 + 2 * i).unicode()) << 16);
}

QStringView cellView(const QString& row, int col) {
    const int n = cellCount(row);
    if (col < 0 || col >= n)
        return {};
    const int base = 1 + 2 * n;
    const int start = col == 0 ? 0 : cellEnd(row, col - 1);
    return QStringView(row).mid(base + start, cellEnd(row, col) - start);
}

QStringList unpack(const QString& row) {
    QStringList cells;
    const int n = cellCount(row);
    for (int i = 0; i < n; ++i)
        cells << cellView(row, i).toString();
    return cells;
}

QString packList(const QStringList& cells) {
    std::vector<const QString*> at;
    at.reserve(size_t(cells.size()));
    for (const QString& c : cells)
        at.push_back(&c);
    return GridModel::packRow(at.data(), int(at.size()));
}

} // namespace

// ---- GridModel ----

QString GridModel::packRow(const QString* const* cells, int count) {
    if (count <= 0)
        return QString();
    qsizetype length = 1 + 2 * qsizetype(count);
    for (int i = 0; i < count; ++i)
        length += cells[i]->size();
    QString row(length, Qt::Uninitialized);
    QChar* out = row.data();
    out[0] = QChar(char16_t(count));
    QChar* text = out + 1 + 2 * count;
    int end = 0;
    for (int i = 0; i < count; ++i) {
        const QString& c = *cells[i];
        std::copy(c.constData(), c.constData() + c.size(), text + end);
        end += int(c.size());
        out[1 + 2 * i] = QChar(char16_t(end & 0xFFFF));
        out[2 + 2 * i] = QChar(char16_t(unsigned(end) >> 16));
    }
    return row;
}

QStringView GridModel::packedCell(const QString& row, int col) {
    return cellView(row, col);
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (m_marker && index.row() > 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case Qt::AccessibleDescriptionRole:
        case Qt::ToolTipRole:
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
            if (const std::optional<RowMark> mark = markOf(index.row())) {
                const bool marked = index.column() == mark->col;
                if (role == Qt::BackgroundRole)
                    return QBrush(mark->background);
                if (role == Qt::ForegroundRole)
                    return marked ? QVariant(QBrush(mark->foreground)) : QVariant();
                if (role == Qt::AccessibleDescriptionRole)
                    return mark->word;
                if (role == Qt::ToolTipRole) {
                    // The cell's whole text, and the mark.
                    const QString whole = text(index.row(), index.column());
                    if (whole.isEmpty())
                        return mark->word;
                    return whole + (marked ? QLatin1Char(' ') : QLatin1Char('\n')) + mark->word;
                }
                if (marked)
                    return text(index.row(), index.column()) + QLatin1Char(' ') + mark->word;
            }
            break;
        default:
            break;
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        // The whole text of a cell its column cuts short.
        if (index.row() > 0 && !text(index.row(), index.column()).isEmpty())
            return text(index.row(), index.column());
        return {};
    case Qt::TextAlignmentRole:
        return int(alignmentFor(alignmentCode(index.column())));
    case Qt::FontRole:
        if (index.row() == 0) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        if (index.row() == 0)
            return QPalette().button();
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(0, section);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

void GridModel::headerRowChanged() {
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The header row is fixed: it can be seen, not selected.
    if (index.row() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString GridModel::text(int row, int col) const {
    if (row < 0 || row >= int(m_rows.size()) || col < 0 || col >= m_cols)
        return QString(QLatin1String(""));
    const QStringView v = cellView(m_rows[size_t(row)], col);
    return v.isEmpty() ? QString(QLatin1String("")) : v.toString();
}

void GridModel::setText(int row, int col, const QString& value) {
    if (row < 0 || row >= int(m_rows.size()) || col < 0 || col >= m_cols)
        return;
    QStringList cells = unpack(m_rows[size_t(row)]);
    while (cells.size() <= col)
        cells << QString(QLatin1String(""));
    cells[col] = value;
    m_rows[size_t(row)] = packList(cells);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

void GridModel::setRowTotal(int rows) {
    rows = std::max(rows, 0);
    const int now = int(m_rows.size());
    if (now - rows > 1000) {
        // Dropping a large result: one reset is far cheaper for the view than a removal of every row.
        beginResetModel();
        m_rows.resize(size_t(rows));
        endResetModel();
    } else if (rows > now) {
        beginInsertRows({}, now, rows - 1);
        m_rows.resize(size_t(rows));
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows({}, rows, now - 1);
        m_rows.resize(size_t(rows));
        endRemoveRows();
    }
    if ((now == 0) != (rows == 0))
        headerRowChanged();
}

void GridModel::setColTotal(int cols) {
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        m_align.resize(size_t(cols), 9);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, cols, m_cols - 1);
        m_cols = cols;
        m_align.resize(size_t(cols));
        for (QString& r : m_rows)
            if (cellCount(r) > cols)
                r = packList(unpack(r).mid(0, cols));
        endRemoveColumns();
    }
}

int GridModel::alignmentCode(int col) const {
    return col >= 0 && col < int(m_align.size()) ? m_align[size_t(col)] : 9;
}

void GridModel::setAlignmentCode(int col, int code) {
    if (col < 0 || col >= int(m_align.size()))
        return;
    m_align[size_t(col)] = code;
    if (!m_rows.empty())
        emit dataChanged(index(0, col), index(int(m_rows.size()) - 1, col), {Qt::TextAlignmentRole});
}

void GridModel::insertEmptyRow(int position) {
    position = std::clamp(position, 0, int(m_rows.size()));
    beginInsertRows({}, position, position);
    m_rows.insert(m_rows.begin() + position, QString());
    endInsertRows();
    if (position == 0)
        headerRowChanged();
}

void GridModel::insertFilledRows(int position, std::vector<QStringList>&& rows) {
    std::vector<QString> packed;
    packed.reserve(rows.size());
    for (const QStringList& r : rows)
        packed.push_back(packList(r));
    rows.clear();
    insertPackedRows(position, std::move(packed));
}

void GridModel::insertPackedRows(int position, std::vector<QString>&& rows) {
    if (rows.empty())
        return;
    position = std::clamp(position, 0, int(m_rows.size()));
    beginInsertRows({}, position, position + int(rows.size()) - 1);
    m_rows.insert(m_rows.begin() + position, std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
    rows.clear();
    if (position == 0)
        headerRowChanged();
}

void GridModel::removeRowAt(int row) {
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    if (row == 0)
        headerRowChanged();
}

void GridModel::sortRange(int first, int last, int col, bool numeric, bool descending) {
    first = std::max(first, 0);
    last = std::min(last, int(m_rows.size()) - 1);
    if (last <= first)
        return;
    const size_t n = size_t(last - first + 1);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    // Keys are computed once; the comparisons then touch only them. A stable sort keeps rows with
    // equal keys in the order they had, so sorting twice gives the same grid.
    if (numeric) {
        std::vector<double> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = LeadingNumber(cellView(m_rows[size_t(first) + i], col).toString());
        if (descending)
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return keys[a] > keys[b]; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    } else {
        // Views into the rows: nothing is copied, and the rows do not change until the sort is done.
        std::vector<QStringView> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = cellView(m_rows[size_t(first) + i], col);
        if (descending)
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return keys[a].compare(keys[b]) > 0; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    }
    std::vector<QString> sorted;
    sorted.reserve(n);
    for (size_t i : order)
        sorted.push_back(std::move(m_rows[size_t(first) + i]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + first);
    emit dataChanged(index(first, 0), index(last, std::max(m_cols - 1, 0)));
}

void GridModel::moveRowsLast(const std::function<bool(int row)>& last) {
    // The filled rows: an empty row (a reset grid's) holds no packed cells.
    int end = int(m_rows.size());
    while (end > 1 && m_rows[size_t(end - 1)].isEmpty())
        --end;
    if (end <= 2)
        return;
    std::vector<QString> before, after;
    for (int r = 1; r < end; ++r)
        (last(r) ? after : before).push_back(m_rows[size_t(r)]);
    if (after.empty() || before.empty())
        return;
    std::move(after.begin(), after.end(), std::move(before.begin(), before.end(), m_rows.begin() + 1));
    emit dataChanged(index(1, 0), index(end - 1, std::max(m_cols - 1, 0)));
}

void GridModel::setRowMarker(RowMarker marker) {
    m_marker = std::move(marker);
    if (m_rows.size() > 1)
        emit dataChanged(index(1, 0), index(int(m_rows.size()) - 1, std::max(m_cols - 1, 0)));
}

std::optional<RowMark> GridModel::markOf(int row) const {
    if (row < 1 || row >= int(m_rows.size()) || m_rows[size_t(row)].isEmpty())
        return std::nullopt;
    return m_marker(*this, row);
}

// ---- ResultGrid ----

ResultGrid::ResultGrid(QWidget* parent, int rows, int cols)
    : QTableView(parent), m_model(new GridModel(this)) {
    m_model->setColTotal(cols);
    m_model->setRowTotal(rows);
    m_twips.assign(size_t(cols), 960);
    setHorizontalHeader(new GridHeader(this));
    setModel(m_model);
    m_elide.assign(size_t(cols), Qt::ElideRight);
    setItemDelegate(new OwnDirectionDelegate(this));
    verticalHeader()->hide();
    // Fixed row heights keep a grid of a hundred thousand rows as quick as a small one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    followFont();
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // A click on the header neither sorts, nor selects, nor changes the current row.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setTabKeyNavigation(false);
    for (int c = 0; c < cols; ++c)
        setColumnWidth(c, m_twips[size_t(c)] / 15);
    hideHeaderRow();
    // A reset (dropping a large result) or rows put in at the top bring row 0 back among the rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ResultGrid::hideHeaderRow);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
        if (first == 0)
            hideHeaderRow();
    });
    connect(this, &QAbstractItemView::clicked, this, &ResultGrid::onPressed);
}

void ResultGrid::followFont() {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont bold = font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
}

void ResultGrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        followFont();
}

void ResultGrid::hideHeaderRow() {
    if (m_model->rowCount() > 0 && !isRowHidden(0))
        setRowHidden(0, true);
}

QSize ResultGrid::sizeHint() const {
    QSize hint = QTableView::sizeHint();
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < colCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    hint.setWidth(width);
    return hint;
}

void ResultGrid::setRowCount(int rows) {
    m_model->setRowTotal(rows);
    if (m_row >= m_model->rowCount())
        m_row = std::max(m_model->rowCount() - 1, 0);
    showCurrent();
}

void ResultGrid::keyPressEvent(QKeyEvent* e) {
    // Enter or Space on a row chooses it, as a click does.
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_row >= 1 &&
        m_row < rowCount()) {
        e->accept();
        emit cellClicked();
        return;
    }
    QTableView::keyPressEvent(e);
    // Moving with the keys changes the current cell without choosing the row.
    const QModelIndex i = currentIndex();
    if (i.isValid() && i.row() >= 1) {
        const bool moved = i.row() != m_row;
        m_row = i.row();
        m_col = i.column();
        if (moved)
            emit currentRowMoved();
    } else {
        showCurrent(); // the header row cannot become current
    }
}

void ResultGrid::setColCount(int cols) {
    m_model->setColTotal(cols);
    m_twips.resize(size_t(std::max(cols, 0)), 960);
    m_elide.resize(size_t(std::max(cols, 0)), Qt::ElideRight);
    if (m_col >= cols)
        m_col = std::max(cols - 1, 0);
}

Qt::TextElideMode ResultGrid::colElideMode(int col) const {
    return col >= 0 && col < int(m_elide.size()) ? m_elide[size_t(col)] : Qt::ElideRight;
}

void ResultGrid::setColElideMode(int col, Qt::TextElideMode mode) {
    if (col < 0 || col >= int(m_elide.size()))
        return;
    m_elide[size_t(col)] = mode;
    viewport()->update();
}

QString ResultGrid::shownText(int row, int col) const {
    const QString whole = m_model->data(m_model->index(row, col), Qt::DisplayRole).toString();
    if (colElideMode(col) != Qt::ElideMiddle)
        return whole;
    // The room the style leaves a cell's text: the column less the grid line and the text's margins.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = columnWidth(col) - (showGrid() ? 1 : 0) - 2 * margin;
    return fontMetrics().elidedText(whole, Qt::ElideMiddle, std::max(room, 0));
}

int ResultGrid::colWidth(int col) const {
    return col >= 0 && col < int(m_twips.size()) ? m_twips[size_t(col)] : 0;
}

void ResultGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= int(m_twips.size()))
        return;
    m_twips[size_t(col)] = std::max(twips, 0);
    const int px = m_twips[size_t(col)] / 15;
    setColumnHidden(col, px == 0);
    if (px > 0)
        setColumnWidth(col, px);
    updateGeometry(); // the grid's preferred width follows its columns
}

void ResultGrid::setCurrentRow(int row) {
    m_row = std::clamp(row, 0, std::max(rowCount() - 1, 0));
    showCurrent();
}

void ResultGrid::setCurrentCol(int col) {
    m_col = std::clamp(int(col), 0, std::max(colCount() - 1, 0));
    showCurrent();
}

// Like the row number it is, the current row stays where it is when rows are inserted above it.
void ResultGrid::insertRowAt(int position) {
    m_model->insertEmptyRow(position);
    showCurrent();
}

void ResultGrid::insertFilledRows(int position, std::vector<QStringList>&& rows) {
    m_model->insertFilledRows(position, std::move(rows));
    showCurrent();
}

void ResultGrid::insertPackedRows(int position, std::vector<QString>&& rows) {
    m_model->insertPackedRows(position, std::move(rows));
    showCurrent();
}

void ResultGrid::removeRowAt(int row) {
    m_model->removeRowAt(row);
    if (m_row >= rowCount())
        m_row = std::max(rowCount() - 1, 0);
    showCurrent();
}

void ResultGrid::onPressed(const QModelIndex& index) {
    if (!index.isValid() || index.row() == 0) {
        showCurrent(); // a click on the header row leaves the current cell where it was
        return;
    }
    m_row = index.row();
    m_col = index.column();
    showCurrent();
    emit cellClicked();
}

void ResultGrid::showCurrent() {
    QItemSelectionModel* sel = selectionModel();
    if (!sel)
        return;
    if (m_row >= 1 && m_row < rowCount())
        sel->setCurrentIndex(m_model->index(m_row, m_col),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        sel->clearSelection();
}

// ---- module functions ----

void SetGridColumns(ResultGrid* grid, const std::vector<int>& widths, const QStringList& headers) {
    for (int c = 0; c < int(widths.size()); ++c)
        grid->setColWidth(c, widths[size_t(c)]);
    for (int c = 0; c < headers.size(); ++c)
        grid->setTextMatrix(0, c, headers[c]);
}

void FitColumnsToTexts(ResultGrid* grid, const std::vector<int>& growing) {
    // The rows measured: the texts in sight when a result is loaded, and some below them.
    constexpr int kRowsMeasured = 200;
    const int cols = grid->colCount();
    const GridModel* model = grid->gridModel();
    const QFontMetrics body = grid->fontMetrics();
    const QFontMetrics header(grid->horizontalHeader()->font());
    // A cell's text has the style's margin at both sides and the grid line beside it; a header section
    // has its own margins besides.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 2;
    const int headerMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid) + 2;
    const int rows = std::min(grid->rowCount(), kRowsMeasured + 1);
    std::vector<int> set(size_t(cols), 0), need(size_t(cols), 0), width(size_t(cols), 0);
    auto grows = [&](int c) { return std::find(growing.begin(), growing.end(), c) != growing.end(); };
    for (int c = 0; c < cols; ++c) {
        set[size_t(c)] = grid->colWidth(c) / 15;
        if (set[size_t(c)] == 0)
            continue;
        int n = header.horizontalAdvance(model->text(0, c)) + headerMargin;
        for (int r = 1; r < rows; ++r) {
            const QString shown = model->data(model->index(r, c), Qt::DisplayRole).toString();
            if (!shown.isEmpty())
                n = std::max(n, body.horizontalAdvance(shown) + margin);
        }
        need[size_t(c)] = n;
    }
    // What the texts of the other columns leave of their widths.
    int spare = 0;
    for (int c = 0; c < cols; ++c) {
        const size_t i = size_t(c);
        width[i] = set[i];
        if (set[i] == 0)
            continue;
        if (!grows(c)) {
            width[i] = std::min(set[i], need[i]);
            spare += set[i] - width[i];
        }
    }
    // The column that lacks least is served first, so that as many as can be are shown whole; the last
    // one takes what is left.
    int left = spare;
    std::vector<int> lacking;
    for (int c : growing)
        if (c >= 0 && c < cols && set[size_t(c)] > 0 && need[size_t(c)] > set[size_t(c)])
            lacking.push_back(c);
    std::stable_sort(lacking.begin(), lacking.end(), [&](int a, int b) {
        return need[size_t(a)] - set[size_t(a)] < need[size_t(b)] - set[size_t(b)];
    });
    for (const int c : lacking) {
        const size_t i = size_t(c);
        const int add = std::min(need[i] - set[i], left);
        width[i] += add;
        left -= add;
    }
    // Room nobody lacks goes back to the columns that gave it, each in proportion to what it gave.
    const int unused = left;
    for (int c = 0; c < cols && unused > 0; ++c) {
        const size_t i = size_t(c);
        if (grows(c) || set[i] == 0)
            continue;
        const int back = int(qint64(unused) * (set[i] - width[i]) / std::max(spare, 1));
        width[i] += back;
        left -= back;
    }
    for (int c = 0; c < cols && left > 0; ++c) {
        const size_t i = size_t(c);
        const int back = std::min(set[i] - width[i], left);
        if (back > 0 && !grows(c)) {
            width[i] += back;
            left -= back;
        }
    }
    for (int c = 0; c < cols; ++c)
        if (set[size_t(c)] > 0)
            grid->setColumnWidth(c, width[size_t(c)]);
}

void CenterColumns(ResultGrid* grid) {
    for (int c = 0; c < grid->colCount(); ++c)
        grid->setColAlignment(c, 3);
}

void LeftAlignColumn(ResultGrid* grid, int col) {
    grid->setColAlignment(col, 2);
}

void SortGrid(ResultGrid* grid, qint16 col, SortMode mode) {
    const int rows = grid->rowCount();
    // The last filled row is the lowest one with text in the sort column; the header stops the scan.
    int last = rows - 1;
    while (last > 0 && grid->textMatrix(last, col).isEmpty())
        --last;
    grid->setCurrentCol(col);
    // Rows below `last` are left where they are: they are empty in the sort column and stay below
    // the sorted posts, so the row count never changes.
    GridModel* m = grid->gridModel();
    switch (mode) {
    case SortMode::TextAscending:
        m->sortRange(1, last, col, false, false);
        break;
    case SortMode::TextDescending:
        m->sortRange(1, last, col, false, true);
        break;
    case SortMode::NumberAscending:
        m->sortRange(1, last, col, true, false);
        break;
    case SortMode::NumberDescending:
        m->sortRange(1, last, col, true, true);
        break;
    }
}

void ResetResultGrid(ResultGrid* grid) {
    grid->setRowCount(1);
    grid->setRowCount(30);
}

void ReadGridRows(db::Recordset& rs, const QStringList& fields, CellRule rule,
                  const std::function<void(const db::Recordset&)>& eachRecord, std::vector<QString>& rows) {
    std::vector<int> at;
    std::vector<const QString*> cells;
    std::vector<QString> changed; // cells the rule rewrites, for the row being built
    const QString empty(QLatin1String(""));
    while (!rs.eof()) {
        if (at.empty()) {
            for (const QString& f : fields) {
                const int i = f.isEmpty() ? -1 : rs.fieldIndex(f);
                if (i < 0 && !f.isEmpty())
                    throw db::Error(QStringLiteral("HY000"), 0,
                                    QStringLiteral("Item cannot be found in the collection corresponding to "
                                                   "the requested name or ordinal."));
                at.push_back(i);
            }
            cells.resize(at.size());
            changed.resize(at.size());
        }
        if (eachRecord)
            eachRecord(rs);
        const std::vector<QString>& record = rs.row();
        for (size_t k = 0; k < at.size(); ++k) {
            if (at[k] < 0) {
                cells[k] = &empty;
                continue;
            }
            const QString& v = record[size_t(at[k])];
            if (v.isNull()) {
                if (!rule.nullAsEmpty)
                    throw db::Error(QStringLiteral("HY000"), 94, QStringLiteral("Invalid use of Null"));
                cells[k] = &empty;
            } else if (rule.trim) {
                changed[k] = TrimText(v);
                cells[k] = &changed[k];
            } else {
                cells[k] = &v;
            }
        }
        rows.push_back(GridModel::packRow(cells.data(), int(cells.size())));
        rs.moveNext();
    }
}

void FillResultGrid(ResultGrid* grid, db::Recordset& rs, const QStringList& fields, CellRule rule,
                    const std::function<void(const db::Recordset&)>& eachRecord) {
    std::vector<QString> rows;
    rows.reserve(size_t(std::max<qint64>(rs.recordCount(), 0)));
    // Each record would go to row 1, pushing the earlier ones down; building the rows first and
    // handing them over once, last record first, gives the same grid in linear time.
    auto handOver = [&] {
        std::reverse(rows.begin(), rows.end());
        grid->insertPackedRows(1, std::move(rows));
    };
    try {
        ReadGridRows(rs, fields, rule, eachRecord, rows);
    } catch (...) {
        handOver();
        grid->scrollToTop();
        throw;
    }
    handOver();
    // A short result would otherwise sit above the view when the earlier one was scrolled down.
    grid->scrollToTop();
}

int FindRowByKey(const ResultGrid* grid, int col, const QString& key) {
    for (int r = 1; r < grid->rowCount(); ++r)
        if (grid->textMatrix(r, col) == key)
            return r;
    return -1;
}

bool RemoveRowByKey(ResultGrid* grid, int col, const QString& key) {
    const int row = FindRowByKey(grid, col, key);
    if (row < 0)
        return false;
    grid->removeRowAt(row);
    grid->setCurrentRow(0);
    return true;
}

} // namespace darvel
