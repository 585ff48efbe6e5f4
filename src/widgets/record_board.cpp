#include "widgets/record_board.h"

#include "core/clock.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/events.h"
#include "core/failure_text.h"
#include "core/messages.h"
#include "core/text.h"
#include "widgets/address_picker.h"
#include "widgets/date_dialog.h"
#include "widgets/labels.h"
#include "widgets/text_boxes.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace darvel {

RecordBoard::RecordBoard(const BoardLayout& layout, const BoardUser& user, QWidget* parent)
    : QDialog(parent), m_layout(layout), m_user(user), m_searches(new QHBoxLayout) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    setLayoutDirection(Qt::RightToLeft);
    resize(1240, 680);
    m_searches->addStretch();
}

ClickableLabel* RecordBoard::makeSearchLabel(const char* name, const QString& caption) {
    ClickableLabel* l = searchLabel(this, QLatin1String(name), caption);
    addSearchWidget(l);
    return l;
}

void RecordBoard::addSearchWidget(QWidget* w) {
    m_searches->insertWidget(m_searches->count() - 1, w);
}

void RecordBoard::buildBoard() {
    const int columns = int(m_layout.fields.size());
    xxx = new ResultGrid(this, 30, columns);
    xxx->setObjectName(QStringLiteral("xxx"));
    xxx->setAccessibleName(m_layout.gridDescription);
    connect(xxx, &ResultGrid::cellClicked, this, &RecordBoard::showClickedRecord);
    // The panel follows the highlighted row as the arrow keys move it: what is highlighted is what is
    // shown, commented on and withdrawn.
    connect(xxx, &ResultGrid::currentRowMoved, this, &RecordBoard::showClickedRecord);

    LLLKind = valueLabel(this, m_layout.kindName, m_layout.kindDescription);
    LLLPharmacistNameV = valueLabel(this, QStringLiteral("LLLPharmacistNameV"), m_layout.authorDescription);
    LLLADress = valueLabel(this, QStringLiteral("LLLADress"), QStringLiteral("العنوان"));
    LLLDateNormal = valueLabel(this, QStringLiteral("LLLDateNormal"), m_layout.dateDescription);
    LLLStatus = valueLabel(this, QStringLiteral("LLLStatus"), QStringLiteral("حالة الارسال"));

    // The comment part: the record's thread (read-only), the box a comment is written in under its
    // caption, and the label that sends it.
    tttDetail = new QPlainTextEdit(this);
    tttDetail->setObjectName(QStringLiteral("tttDetail"));
    tttDetail->setAccessibleName(QStringLiteral("تفاصيل الطلب والتعليقات"));
    tttDetail->setReadOnly(true);
    // The arrow keys move a caret through the thread (and select a telephone number to copy); the caret
    // shows where the keyboard is, which a read-only box otherwise never shows.
    tttDetail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    tttDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AlignParagraphsByDirection(tttDetail);
    FitCommentLines(tttDetail);
    auto* Label2 = new QLabel(QStringLiteral("اكتب تعليقك هنا"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    tttAdd = new QPlainTextEdit(this);
    tttAdd->setObjectName(QStringLiteral("tttAdd"));
    tttAdd->setAccessibleName(QStringLiteral("اكتب تعليقك هنا"));
    tttAdd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tttAdd->setTabChangesFocus(true);
    AlignParagraphsByDirection(tttAdd);
    Label2->setBuddy(tttAdd);
    Label1 = searchLabel(this, QStringLiteral("Label1"), QStringLiteral("ارسل التعليق"));
    connect(Label1, &ClickableLabel::clicked, this, &RecordBoard::sendTypedComment);

    auto* panel = new QVBoxLayout;
    auto* facts = new QGridLayout;
    facts->addWidget(LLLKind, 0, 0);
    facts->addWidget(LLLPharmacistNameV, 0, 1);
    facts->addWidget(LLLADress, 1, 0);
    facts->addWidget(LLLDateNormal, 1, 1);
    panel->addLayout(facts);
    panel->addWidget(tttDetail, 3);
    panel->addWidget(Label2);
    panel->addWidget(tttAdd, 1);
    auto* send = new QHBoxLayout;
    send->addWidget(Label1);
    send->addWidget(LLLStatus, 1);
    panel->addLayout(send);

    auto* body = new QHBoxLayout;
    body->addWidget(xxx, 3);
    body->addLayout(panel, 1);

    auto* top = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    top->setMenuBar(m_menuBar);
    top->addLayout(m_searches);
    top->addLayout(body, 1);

    SetGridColumns(xxx, m_layout.widths, m_layout.headers);
    CenterColumns(xxx);
    m_loader = new GridLoader(xxx, m_layout.fields, this);
    fitWidth();
}

void RecordBoard::fitWidth() {
    // Wide enough for every grid column, the telephone included, beside the panel at its least width (the
    // thread box's lines).
    int columns = xxx->verticalScrollBar()->sizeHint().width() + 2 * xxx->frameWidth();
    for (int c = 0; c < xxx->colCount(); ++c)
        if (!xxx->isColumnHidden(c))
            columns += xxx->columnWidth(c);
    xxx->setMinimumWidth(columns);
    int want = std::max(width(), minimumSizeHint().width());
    xxx->setMinimumWidth(0);
    // On a screen narrower than that the thread box gives up the room of its comments' header lines first
    // (they may wrap), so that the grid keeps every column in sight. An off-screen platform's small screen
    // is not a pharmacist's: it limits nothing.
    if (const QScreen* s = screen(); s && s->availableGeometry().width() >= 1024) {
        const int screenWidth = s->availableGeometry().width();
        if (want > screenWidth) {
            tttDetail->setMinimumWidth(std::max(CommentBoxWidth(tttDetail, CommentLines::Separator),
                                                tttDetail->minimumWidth() - (want - screenWidth)));
            want = screenWidth;
        }
    }
    resize(want, height());
}

QMenu* RecordBoard::addMenu(QMenu* parentMenu, const char* name, const QString& caption) {
    QMenu* m = parentMenu ? parentMenu->addMenu(caption) : m_menuBar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
}

void RecordBoard::addSortEntries(QMenu* menu, const std::vector<SortEntry>& entries,
                                 const std::function<void()>& afterSort) {
    for (const SortEntry& e : entries) {
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(QLatin1String(e.name));
        const qint16 col = e.col;
        const SortMode mode = e.mode;
        connect(a, &QAction::triggered, this, [this, col, mode, afterSort] {
            auto sort = [this, col, mode, afterSort] {
                SortGrid(xxx, col, mode);
                if (afterSort)
                    afterSort();
            };
            sort();
            // The rows still to come are put in order with the others once they are in.
            if (loadingResult())
                m_sortWhileLoading = sort;
        });
    }
}

void RecordBoard::ClearResults() {
    forgetRecord();
    tttDetail->setPlainText(QString());
    for (ClickableLabel* l : {LLLADress, LLLPharmacistNameV, LLLKind, LLLDateNormal})
        l->setText(QString());
}

void RecordBoard::runSearch(const Search& search, const std::function<void()>& afterFill, bool busyAlready) {
    runSearch(StreamedSearch([&] { return std::make_unique<db::WholeSearch>(search()); }), afterFill,
              busyAlready);
}

void RecordBoard::runSearch(const StreamedSearch& search, const std::function<void()>& afterFill,
                            bool busyAlready, const std::function<void()>& whenLoaded) {
    if (!busyAlready)
        ui::setWaitCursor(true);
    m_busy = true;
    m_sortWhileLoading = {};
    GridLoader::Hooks hooks;
    hooks.emptied = [this] { ClearResults(); };
    hooks.goesLast = rowsShownLast();
    hooks.finished = [this, afterFill, whenLoaded] {
        if (afterFill)
            afterFill();
        searchLoaded();
        endBusy();
        if (const auto sort = std::exchange(m_sortWhileLoading, {}))
            sort();
        if (whenLoaded)
            whenLoaded();
    };
    hooks.failed = [](const db::Error& e) { ui::message(FailureText(e)); };
    try {
        std::unique_ptr<db::BlockSearch> blocks = search();
        if (!blocks)
            blocks = std::make_unique<db::WholeSearch>(nullptr);
        m_loader->start(std::move(blocks), std::move(hooks));
        if (m_loader->loading())
            firstRowsShown();
        // The first rows are in sight: the window is the user's again while the others come.
        endBusy();
    } catch (const db::Error& e) {
        endBusy();
        ui::message(FailureText(e));
    }
}

void RecordBoard::endBusy() {
    if (std::exchange(m_busy, false))
        ui::setWaitCursor(false);
}

void RecordBoard::searchSince(double day, const DaySearch& since) {
    searchSince(day,
                StreamedDaySearch([&](double d) { return std::make_unique<db::WholeSearch>(since(d)); }));
}

void RecordBoard::searchSince(double day, const StreamedDaySearch& since) {
    m_chosenDate = day;
    runSearch(StreamedSearch([&] { return since(day); }));
}

void RecordBoard::askDayAndSearch(const DaySearch& since) {
    askDayAndSearch(StreamedDaySearch([&](double d) { return std::make_unique<db::WholeSearch>(since(d)); }));
}

void RecordBoard::askDayAndSearch(const StreamedDaySearch& since) {
    ProcessEvents();
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    std::optional<double> day;
    {
        FFFDay dialog(DateKind::Day, this);
        ui::showModal(&dialog);
        day = dialog.ChosenDate();
    }
    if (!day || !IsValidDate(NumberText(*day), DateKind::Day))
        return;
    searchSince(*day, since);
}

void RecordBoard::askTextAndSearch(const QString& prompt, const TextSearch& search) {
    askTextAndSearch(prompt, StreamedTextSearch([&](const QString& text) {
                         return std::make_unique<db::WholeSearch>(search(text));
                     }));
}

void RecordBoard::askTextAndSearch(const QString& prompt, const StreamedTextSearch& search) {
    ProcessEvents();
    const QString text = ui::inputBox(prompt);
    if (text.size() < 2)
        return;
    runSearch(StreamedSearch([&] { return search(text); }));
}

void RecordBoard::pickAddressAndSearch(const TextSearch& search) {
    pickAddressAndSearch(StreamedTextSearch(
        [&](const QString& part) { return std::make_unique<db::WholeSearch>(search(part)); }));
}

void RecordBoard::pickAddressAndSearch(const StreamedTextSearch& search) {
    ProcessEvents();
    std::optional<QString> address;
    {
        FFFAdress picker(AddressPickerMode::AnyPart, this);
        ui::showModal(&picker);
        address = picker.ChosenAddress();
    }
    if (!address)
        return;
    // A few entries of the list end in a blank, which stored addresses do not (sign-up trims the
    // address it stores): the part searched for is trimmed the same way.
    const QString part = TrimText(*address);
    if (part.size() < 2)
        return;
    runSearch(StreamedSearch([&] { return search(part); }));
}

double RecordBoard::clickedKey() const {
    ProcessEvents();
    return LeadingNumber(xxx->textMatrix(xxx->currentRow(), int(m_layout.fields.size()) - 1));
}

void RecordBoard::showRecord(const RecordFacts& facts, const QString& thread) {
    tttDetail->setPlainText(ThreadForDisplay(thread));
    LLLKind->setText(facts.kind);
    LLLADress->setText(facts.adress);
    LLLDateNormal->setText(DateWithDashes(NumberText(facts.date)));
    LLLPharmacistNameV->setText(facts.author);
    if (tttDetail->toPlainText().isEmpty())
        tttDetail->setPlainText(kCommentHint);
}

void RecordBoard::sendComment(
    double key, QString& thread,
    const std::function<CommentResult(PendingComment& comment, const QString& shownThread)>& send) {
    if (!IsConnected()) {
        ui::message(kLostInternet);
        return;
    }
    // Blanks (only blanks) at both ends do not count towards the four characters.
    if (TrimText(tttAdd->toPlainText()).size() < 4)
        return;
    if (tttAdd->toPlainText().size() > kMaxTypedChars) {
        ui::message(kTextTooLong);
        return;
    }
    if (key == 0) {
        ui::message(kNoRecordId);
        return;
    }
    ui::message(kSendingComment);
    ProcessEvents();
    const QString typed = TypedText(tttAdd->toPlainText());
    const bool again = m_unconfirmed.key == key && m_unconfirmed.text == typed;
    PendingComment comment =
        again ? m_unconfirmed.comment
              : PendingComment{CommentBlock(m_user.name, m_user.adress, m_user.tel, currentDateTime(), typed),
                               {}};
    const CommentResult sent = send(comment, thread);
    LLLStatus->setText(OutcomeText(sent.outcome));
    // A send that ran nothing (no connection) leaves an earlier unconfirmed one as it was.
    if (sent.outcome == Outcome::WriteUnconfirmed)
        m_unconfirmed = {key, typed, comment};
    else if (sent.outcome != Outcome::ConnectionLost)
        m_unconfirmed = {};
    if (sent.outcome != Outcome::Done)
        return;
    // The panel shows the thread as stored, with whatever others added since the row was clicked.
    thread = sent.thread;
    tttDetail->setPlainText(ThreadForDisplay(sent.thread));
    ShowLastComment(tttDetail);
    tttAdd->setPlainText(QString());
}

void RecordBoard::withdrawShown(const std::function<qint64(double key)>& withdraw) {
    if (xxx->currentRow() == 0)
        return;
    const double shown = shownRecord().key;
    if (shown != 0 && clickedKey() != shown)
        showClickedRecord();
    const ShownRecord record = shownRecord();
    // No record is shown (an empty row was clicked, its load failed, or a sort forgot it): there is
    // nothing to withdraw.
    if (record.key == 0) {
        ui::message(kWithdrawFailed);
        return;
    }
    // Authority 6 and above may withdraw any pharmacist's record.
    if (m_user.auth < 6 && m_user.name != record.owner) {
        ui::message(kNotYourRecord);
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    if (!ui::askYesNo(QStringLiteral("انت علي وشك ان تحذف هذا الطلب") + crlf + record.kind + crlf +
                      record.owner + crlf + QStringLiteral("هل تريد فعلا تنفيذ ذلك؟")))
        return;
    try {
        if (withdraw(record.key) <= 0) {
            ui::message(kWithdrawFailed);
            return;
        }
    } catch (const db::Error& e) {
        ui::message(FailureText(e));
        return;
    }
    ui::message(kWithdrawn);
    if (!RemoveRowByKey(xxx, int(m_layout.fields.size()) - 1, NumberText(record.key)))
        xxx->setCurrentRow(0);
    // A comment typed now has no record to go to.
    ClearResults();
}

} // namespace darvel
