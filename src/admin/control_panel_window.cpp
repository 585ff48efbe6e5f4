/*
 * Implements the administrators' control panel. A search box and five search buttons each run
 * through runSearch, which refills the grid and m_listed, the stored id, name and password of each
 * shown row in grid order. Selecting a row copies its entry into m_selected and its row number
 * into m_selectedRow. Rename, delete and password reset act on m_selected and return at once while
 * its id is null. The stored password is never shown or copied: its label shows a fixed marker,
 * and only when a password is stored.
 */
#include "admin/control_panel_window.h"

#include "accounts/account_store.h"
#include "admin/admin_store.h"
#include "core/clock.h"
#include "core/connection.h"
#include "core/dates.h"
#include "core/failure_text.h"
#include "core/secret_text.h"
#include "core/settings.h"
#include "core/text.h"
#include "widgets/clickable_label.h"
#include "widgets/date_dialog.h"
#include "widgets/input_dialog.h"
#include "widgets/labels.h"
#include "widgets/result_grid.h"
#include "widgets/window_facade.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace darvel {

namespace {
// Shown when a search fails because the connection was lost.
const QString kSearchFailed = QStringLiteral("Bad internet Connection");
const QString kChangeFailed = QStringLiteral("فشل في الاتصال بالسيرفر");
// Shown by the address search when the box holds fewer than 2 characters.
const QString kTwoLettersOfPlace = QStringLiteral("ضع حرفين علي الاقل من اسم المحافظة او المركز");
const QString kTwoLettersOfName = QStringLiteral("ضع حرفين علي الاقل من اسم الصيدلي");
const QString kEnterNumber = QStringLiteral("ادخل رقم الصيدلي");
// Shown when a date search lacks two days from kFirstJoinDay on, in order.
const QString kDateRange = QStringLiteral("Ypur search must be like this  20140608-20140916");
// Shown when the trimmed new name has fewer than kShortestName characters.
const QString kNameTooShort = QStringLiteral("الاسم قصير جدا يجب ان يكون اكبر من خمسة عشر حرفا");
const QString kRenamed = QStringLiteral("تم تغيير الاسم بنجاح");
// With member accounts: a new password the administrator gives the member.
const QString kNewPasswordPrompt = QStringLiteral("ادخل كلمة المرور الجديدة التي تعطيها للصيدلي");
// Shown when the trimmed new password has fewer than 4 characters.
const QString kPasswordTooShort = QStringLiteral("كلمة المرور قصيرة جدا، ادخل اربعة احرف على الاقل");
const QString kPasswordGiven = QStringLiteral("تم تغيير كلمة المرور، اعطها للصيدلي ليدخل بها");
const QString kNameTooLongForColumn =
    QStringLiteral("الاسم الجديد اطول مما يتسع له حقل الاسم في قاعدة البيانات، ولم يتغير الاسم");

// What a failed rename or delete says: the connection failure when the connection was lost, otherwise
// what happened (a name too long for its column among it).
QString changeFailureText(const db::Error& e) {
    // Checked first, so a lost connection reads as the plain server failure whatever else the
    // error reports.
    if (e.isConnectionLost())
        return kChangeFailed;
    // RenamePharmacist raises this when a name column is too narrow, before it writes anything.
    if (e.isValueTooLong())
        return kNameTooLongForColumn;
    return FailureText(e);
}
// The earliest joining day a date search accepts.
constexpr double kFirstJoinDay = 20000101;
// A new name must be longer than this.
constexpr int kShortestName = 16;

void putOnClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared before setting, so the clipboard holds only the new text.
    clipboard->clear();
    clipboard->setText(text);
}

// The button is parented to the dialog, which deletes it. Its object name comes from the Latin-1
// name.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Builds a value label that copies on click, with a hand cursor and a tooltip saying so.
ClickableLabel* shownValue(QWidget* parent, const char* name, const QString& description) {
    ClickableLabel* l = valueLabel(parent, QLatin1String(name), description);
    // Names are typed by members: never read as markup.
    l->setTextFormat(Qt::PlainText);
    // Beside its caption, whichever way the value's own text runs.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(QStringLiteral("انقر للنسخ"));
    return l;
}
} // namespace

// Lays out searches, grid and selected-account panel from top to bottom. The grid's stretch factor
// of 1 gives it all spare height.
FormMaster::FormMaster(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMaster"));
    setWindowTitle(QStringLiteral("VAZ Control Pannel"));
    setLayoutDirection(Qt::RightToLeft);
    resize(960, 620);

    auto* top = new QVBoxLayout(this);
    top->addLayout(buildSearches());
    top->addWidget(buildGrid(), 1);
    top->addLayout(buildSelectedAccount());
    // Tab order can be set only after every widget in it exists.
    orderTabs();
    m_searchText->setFocus();

    // Column widths and captions need the grid built above.
    setUpGrid();
}

QLayout* FormMaster::buildSearches() {
    auto* searchCaption = new QLabel(QStringLiteral("بحث"), this);
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("TttSearch"));
    m_searchText->setAccessibleName(QStringLiteral("نص البحث"));
    searchCaption->setBuddy(m_searchText);
    // All five buttons search with the same box text, each reading it its own way.
    m_byAddress = button(this, "Command2", QStringLiteral("في المحافظة"));
    m_byName = button(this, "Command5", QStringLiteral("في الاسم"));
    m_byNumber = button(this, "Command4", QStringLiteral("برقم الصيدلي"));
    m_betweenDates = button(this, "Command6", QStringLiteral("ما بين تاريخين"));
    m_lastMonth = button(this, "Command7", QStringLiteral("اخر شهر"));
    // Enter in the search box looks for the name, the search used most.
    m_byName->setDefault(true);
    connect(m_byAddress, &QPushButton::clicked, this, &FormMaster::searchAddress);
    connect(m_byName, &QPushButton::clicked, this, &FormMaster::searchName);
    connect(m_byNumber, &QPushButton::clicked, this, &FormMaster::searchMembershipNumber);
    connect(m_betweenDates, &QPushButton::clicked, this, &FormMaster::searchJoinedBetween);
    connect(m_lastMonth, &QPushButton::clicked, this, &FormMaster::searchJoinedLastMonth);

    auto* searches = new QHBoxLayout;
    searches->addWidget(searchCaption);
    searches->addWidget(m_searchText, 1);
    for (QPushButton* b : {m_byAddress, m_byName, m_byNumber, m_betweenDates, m_lastMonth})
        searches->addWidget(b);
    return searches;
}

QWidget* FormMaster::buildGrid() {
    // Row 0 holds the captions. runSearch cuts the grid back to that one row, and accounts fill
    // rows from 1.
    m_grid = new ResultGrid(this, 1, 8);
    m_grid->setObjectName(QStringLiteral("xxx"));
    m_grid->setAccessibleName(QStringLiteral("الصيادلة"));
    // Lets eventFilter turn Enter or Space on a row into a selection.
    m_grid->installEventFilter(this);
    connect(m_grid, &ResultGrid::cellClicked, this, &FormMaster::showClickedAccount);
    return m_grid;
}

QLayout* FormMaster::buildSelectedAccount() {
    LLLSyId = shownValue(this, "LLLSyId", QStringLiteral("رقم الصيدلي"));
    LLLName = shownValue(this, "LLLName", QStringLiteral("اسم الصيدلي"));
    // Built without shownValue: no text selection, no focus and an arrow cursor, so nothing
    // suggests it can be copied. Its click goes to copyNoPassword.
    LLLPassWord = valueLabel(this, QStringLiteral("LLLPassWord"), QStringLiteral("كلمة المرور"));
    LLLPassWord->setTextInteractionFlags(Qt::NoTextInteraction);
    LLLPassWord->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    LLLPassWord->setFocusPolicy(Qt::NoFocus);
    LLLPassWord->setCursor(Qt::ArrowCursor);
    LLLEmail = shownValue(this, "LLLEmail", QStringLiteral("البريد الالكتروني"));
    connect(LLLSyId, &ClickableLabel::clicked, this, &FormMaster::copyId);
    connect(LLLName, &ClickableLabel::clicked, this, &FormMaster::copyName);
    connect(LLLPassWord, &ClickableLabel::clicked, this, &FormMaster::copyNoPassword);
    connect(LLLEmail, &ClickableLabel::clicked, this, &FormMaster::copyEmail);

    m_rename = button(this, "Command1", QStringLiteral("Rename"));
    m_delete = button(this, "Command3", QStringLiteral("Delete"));
    connect(m_rename, &QPushButton::clicked, this, &FormMaster::renameAccount);
    connect(m_delete, &QPushButton::clicked, this, &FormMaster::deleteAccount);
    // The server account's password is the administrator's to reset only with member accounts; with the
    // shared account the stored row is all there is.
    m_resetPassword = button(this, "CommandResetPassword", QStringLiteral("Reset Password"));
    // With a shared account there is no server password to reset, so the button stays hidden.
    m_resetPassword->setVisible(MemberAccounts());
    connect(m_resetPassword, &QPushButton::clicked, this, &FormMaster::resetMemberPassword);

    auto* selected = new QGridLayout;
    // Rows 0 to 3 in this order, caption in column 0 and value in column 1.
    const QList<QPair<ClickableLabel*, QString>> values = {{LLLSyId, QStringLiteral("الرقم")},
                                                           {LLLName, QStringLiteral("الاسم")},
                                                           {LLLPassWord, QStringLiteral("كلمة المرور")},
                                                           {LLLEmail, QStringLiteral("البريد")}};
    int row = 0;
    for (const auto& [label, caption] : values) {
        selected->addWidget(new QLabel(caption + QStringLiteral(":"), this), row, 0);
        selected->addWidget(label, row, 1);
        ++row;
    }
    selected->setColumnStretch(1, 1);
    auto* actions = new QVBoxLayout;
    actions->addWidget(m_rename);
    actions->addWidget(m_delete);
    actions->addWidget(m_resetPassword);
    actions->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(selected, 1);
    bottom->addLayout(actions);
    return bottom;
}

void FormMaster::orderTabs() {
    setTabOrder(m_searchText, m_byAddress);
    setTabOrder(m_byAddress, m_byName);
    setTabOrder(m_byName, m_byNumber);
    setTabOrder(m_byNumber, m_betweenDates);
    setTabOrder(m_betweenDates, m_lastMonth);
    setTabOrder(m_lastMonth, m_grid);
    setTabOrder(m_grid, m_rename);
    setTabOrder(m_rename, m_delete);
    // Qt skips a hidden widget in the focus chain, so this link is harmless when the reset button
    // is hidden.
    setTabOrder(m_delete, m_resetPassword);
}

void FormMaster::setUpGrid() {
    // Columns 6 and 7 get width 0. Column 6 is always empty, and column 7 still holds the email
    // that showClickedAccount reads. Only the first six columns get captions.
    SetGridColumns(m_grid, {3400, 2200, 3100, 900, 1800, 1500, 0, 0},
                   {QStringLiteral("الاسم"), QStringLiteral("الرقم"), QStringLiteral("العنوان"),
                    QStringLiteral("صلاحية"), QStringLiteral("تلفون"), QStringLiteral("انضمام")});
}

bool FormMaster::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Space on a row selects it as a click does (and Enter does not reach the default
    // search button).
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Row 0 is the caption row and selects nothing. The key is consumed either way, so
            // Enter never starts the default name search.
            if (m_grid->currentRow() >= 1)
                showClickedAccount();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Empties the grid, m_listed and m_selectedRow before searching, so a failed search leaves no row
// that a rename could write into.
void FormMaster::runSearch(const std::function<std::unique_ptr<db::Recordset>()>& search) {
    QString failure;
    {
        ui::WaitCursor wait;
        m_grid->setRowCount(1);
        m_listed.clear();
        m_selectedRow = 0;
        std::vector<ListedAccount> read;
        try {
            auto rs = search();
            if (rs) {
                // Collects each record's listed account in the order the grid filler reads them.
                const auto keep = [&read](const db::Recordset& record) {
                    read.push_back(ListedAccountOf(record));
                };
                FillResultGrid(m_grid, *rs, kMasterGridFields, CellRule{true, true}, keep);
                rs->close();
            }
        } catch (const db::Error& e) {
            // The connection text when the connection was lost, otherwise what happened.
            failure = e.isConnectionLost() ? kSearchFailed : FailureText(e);
        }
        // The grid shows the records filled in the reverse of their order, the last one on row 1.
        const size_t filled = std::min(read.size(), size_t(std::max(m_grid->rowCount() - 1, 0)));
        // In that example, m_listed becomes read[2], read[1], read[0] for grid rows 1 to 3,
        // matching the grid's reverse order.
        m_listed.assign(read.rbegin() + std::ptrdiff_t(read.size() - filled), read.rend());
    }
    // Shown after the wait cursor's scope ends, so the message box gets a normal cursor.
    if (!failure.isEmpty())
        ui::message(failure);
}

void FormMaster::searchAddress() {
    const QString text = m_searchText->text();
    if (text.size() < 2) {
        ui::message(kTwoLettersOfPlace);
        // Puts a sample text in the box to show what an address search expects.
        m_searchText->setText(QStringLiteral("كفر"));
        return;
    }
    // The lambda captures text by reference. This is fine because runSearch calls it before
    // returning.
    runSearch([&] { return SearchPharmacistsByAddress(Conn(), text); });
}

void FormMaster::searchName() {
    const QString text = m_searchText->text();
    if (text.size() < 2) {
        ui::message(kTwoLettersOfName);
        m_searchText->clear();
        return;
    }
    runSearch([&] { return SearchPharmacistsByName(Conn(), text); });
}

void FormMaster::searchMembershipNumber() {
    // An empty or non-numeric text gives a number below 1, which is refused.
    const double number = LeadingNumber(m_searchText->text());
    if (number < 1) {
        ui::message(kEnterNumber);
        m_searchText->clear();
        return;
    }
    runSearch([&] { return SearchPharmacistById(Conn(), number); });
}

// Gives 0 when no day was chosen, which every date check below rejects as earlier than
// kFirstJoinDay.
double FormMaster::askDay(const QString& title) {
    FFFDay day(DateKind::Day, this);
    day.setWindowTitle(title);
    ui::showModal(&day);
    return day.ChosenDate().value_or(0);
}

void FormMaster::searchJoinedBetween() {
    const double first = askDay(QStringLiteral("من تاريخ"));
    const double second = askDay(QStringLiteral("الي تاريخ"));
    // A range entered backwards, such as 20140916 then 20140608, fails first > second.
    if (first < kFirstJoinDay || second < kFirstJoinDay || first > second) {
        ui::message(kDateRange);
        return;
    }
    runSearch([&] { return SearchPharmacistsJoinedBetween(Conn(), first, second); });
}

void FormMaster::searchJoinedLastMonth() {
    // One calendar month back: in January that is December of the year before, and from the 31st
    // the last day of a shorter month.
    const QDate today = currentDateTime().date();
    // As yyyyMMdd numbers, later days compare larger, just like the joindate values they are
    // matched against.
    const double first = LeadingNumber(today.addMonths(-1).toString(QStringLiteral("yyyyMMdd")));
    const double second = LeadingNumber(today.toString(QStringLiteral("yyyyMMdd")));
    runSearch([&] { return SearchPharmacistsJoinedBetween(Conn(), first, second); });
}

void FormMaster::showClickedAccount() {
    const int r = m_grid->currentRow();
    LLLSyId->setText(m_grid->textMatrix(r, 1));
    LLLName->setText(m_grid->textMatrix(r, 0));
    // Only rows 1 to m_listed.size() map to a listed account. Any other row gets a blank one whose
    // null id disables rename, delete and reset.
    const bool listed = r >= 1 && size_t(r) <= m_listed.size();
    m_selected = listed ? m_listed[size_t(r - 1)] : ListedAccount();
    m_selectedRow = listed ? r : 0;
    // Shows a fixed marker, never the stored value, and nothing when no password is stored.
    LLLPassWord->setText(m_selected.pw.isEmpty() ? QString() : kMasterHiddenPassword);
    LLLEmail->setText(m_grid->textMatrix(r, 7));
    // Copies the clicked cell itself, so a click both selects and copies.
    putOnClipboard(m_grid->textMatrix(r, m_grid->currentCol()));
}

void FormMaster::copyId() {
    putOnClipboard(LLLSyId->text());
}

void FormMaster::copyName() {
    putOnClipboard(LLLName->text());
}

// The password is never copied: a click on its label leaves the clipboard as it was.
void FormMaster::copyNoPassword() {}

void FormMaster::copyEmail() {
    putOnClipboard(LLLEmail->text());
}

// Checks run in order: a look-alike name, then rows that carry the name for another pharmacy.
// RenamePharmacist then repeats the clash check against the server's key.
void FormMaster::renameAccount() {
    if (m_selected.id.isNull())
        return;
    QString name;
    {
        FFFIB dialog(this);
        dialog.LLLInfo()->setText(kMasterNewNamePrompt);
        ui::showModal(&dialog);
        // Cancelled or closed with its close box: no name, which is too short.
        name = TrimText(dialog.InputText().value_or(QString()));
    }
    // A trimmed name of 15 characters is refused and one of 16 is accepted. A cancelled dialog
    // gives 0.
    if (name.size() < kShortestName) {
        ui::message(kNameTooShort);
        return;
    }
    // Applied after the length check, so the check counts the text as typed and trimmed.
    name = NeutraliseQuotes(name);
    try {
        // A null result means no other account has a look-alike name.
        QString clash = NameClash(Conn(), name, m_selected.id);
        if (!clash.isNull()) {
            ui::message(NameClashMessage(clash));
            return;
        }
        // The pharmacy's own rows carry its name as listed; those of another (deleted or renamed) do not.
        const QString carried = NameCarriedByRows(Conn(), name, TrimText(m_selected.name));
        if (!carried.isNull()) {
            ui::message(NameInUseMessage(carried));
            return;
        }
        // A result of 0 with no clash means the account changed since it was listed. Then nothing
        // is said.
        if (RenamePharmacist(Conn(), m_selected, name, &clash) <= 0) {
            if (!clash.isNull())
                ui::message(NameClashMessage(clash));
            return;
        }
    } catch (const db::Error& e) {
        ui::message(changeFailureText(e));
        return;
    }
    // The account now bears the new name: the grid, the label and a later delete go by it.
    m_selected.name = name;
    // The grid row is updated only while m_selectedRow still maps into the current listing.
    if (m_selectedRow >= 1 && size_t(m_selectedRow) <= m_listed.size()) {
        m_listed[size_t(m_selectedRow - 1)].name = name;
        m_grid->setTextMatrix(m_selectedRow, 0, name);
    }
    LLLName->setText(name);
    ui::message(kRenamed);
}

void FormMaster::deleteAccount() {
    if (m_selected.id.isNull())
        return;
    // The confirmation names the account by its label, which shows the name after any rename.
    const QString name = LLLName->text();
    const QString crlf = QStringLiteral("\r\n");
    if (!ui::askYesNo(QStringLiteral("انت علي وشك ان تحذف") + crlf + name + crlf +
                      QStringLiteral("هل تريد فعلا تنفيذ ذلك؟") + crlf))
        return;
    try {
        const qint64 deleted = DeletePharmacist(Conn(), m_selected);
        // Zero deleted rows (the account changed since it was listed) gives no message.
        if (deleted > 0)
            ui::message(QStringLiteral("We Deleted ") + QString::number(deleted) + QStringLiteral(" User"));
    } catch (const db::Error& e) {
        ui::message(changeFailureText(e));
    }
}

void FormMaster::resetMemberPassword() {
    if (m_selected.id.isNull())
        return;
    QString password;
    {
        FFFIB dialog(this);
        dialog.LLLInfo()->setText(kNewPasswordPrompt);
        ui::showModal(&dialog);
        password = TrimText(dialog.InputText().value_or(QString()));
    }
    // Set up before the length check, so the early return on a short password also wipes it.
    const WipedOnExit wipe(password);
    // Three characters are refused and four are accepted. A cancelled dialog gives 0.
    if (password.size() < 4) {
        ui::message(kPasswordTooShort);
        return;
    }
    try {
        // A result of 0 means no server account matched the listed id and name.
        if (ResetMemberPassword(Conn(), m_selected, password) > 0)
            ui::message(kPasswordGiven);
        else
            ui::message(kUpdateNoRow);
    } catch (const db::Error& e) {
        ui::message(changeFailureText(e));
    }
}

} // namespace darvel
