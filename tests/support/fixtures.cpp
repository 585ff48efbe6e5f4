/*
 * Test helpers that swap the program's dialog responder for a scripted one and point the program's
 * settings at this run's private database server, which is found through a port file. They also
 * reach that server on a separate cached connection for setup and checks. The responder installs
 * itself on construction and restores the previous one on destruction, so instances nest. Its
 * queued answers, inputs and modal actions are used front first, and an empty queue falls back to
 * "no", an empty string or a rejected close. The statement helpers sql, column and truncate all go
 * through direct(), while sendAtOnce holds n threads behind a latch so that their sends start
 * together.
 */
#include "support/fixtures.h"

#include "core/connection.h"
#include "core/events.h"
#include "core/settings.h"
#include "core/text.h"
#include "drugindex/drug_index.h"
#include "widgets/result_grid.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QTest>
#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace darvel::test {

// Keeps whatever responder was installed so that the destructor can put it back; nested responders
// therefore unwind in reverse order of creation.
ScriptedResponder::ScriptedResponder() : m_previous(ui::responder()) {
    ui::setResponder(this);
}

ScriptedResponder::~ScriptedResponder() {
    ui::setResponder(m_previous);
}

void ScriptedResponder::message(const QString& text, const QString&) {
    messages << text;
}

// The prompt is recorded even when no answer is queued, and then the answer is "no"; with answers
// {true}, the first call gives true and every later call gives false.
bool ScriptedResponder::askYesNo(const QString& text, const QString&) {
    prompts << text;
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedResponder::inputBox(const QString& prompt, const QString&, const QString&) {
    prompts << prompt;
    // An empty queue gives an empty, non-null string, as a cancelled input box would.
    if (inputs.empty())
        return QString(QLatin1String(""));
    QString s = inputs.front();
    inputs.pop_front();
    return s;
}

int ScriptedResponder::showModal(QDialog* dialog) {
    modalNames << dialog->objectName();
    // The result is preset to Rejected, so a window closed without a choice, or with no action
    // queued, reports Rejected.
    dialog->setResult(QDialog::Rejected);
    if (modalActions.empty()) {
        dialog->close();
        return QDialog::Rejected;
    }
    auto action = std::move(modalActions.front());
    modalActions.pop_front();
    // Shown without a modal loop: the action drives the window and its buttons close it.
    dialog->show();
    // Lets the shown window handle its pending events before the action reads or clicks its
    // widgets.
    QCoreApplication::processEvents();
    action(dialog);
    // An action that pressed no closing button leaves the window open; it is closed here so that
    // no window outlives the call, and the result stays as the action set it.
    if (dialog->isVisible())
        dialog->close();
    return dialog->result();
}

void ScriptedResponder::clear() {
    messages.clear();
    prompts.clear();
    modalNames.clear();
    inputs.clear();
    answers.clear();
    modalActions.clear();
}

// Reads the port from the file "port" in the folder named by DARVEL_TEST_DB_DIR; an unreadable
// file gives 0, and so does text that is not a number, through toInt.
int testPort() {
    QFile f(qEnvironmentVariable("DARVEL_TEST_DB_DIR") + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

// A usable port wins first, then the skip request; only a missing server fills in the reason, and
// that reason names the folder's error log when DARVEL_TEST_DB_DIR is set.
Server privateServer(QString* why) {
    if (useTestDatabase(why))
        return Server::Ready;
    if (qEnvironmentVariable("DARVEL_TEST_SKIP_DATABASE") == QLatin1String("1"))
        return Server::Skip;
    if (why)
        *why =
            qEnvironmentVariableIsEmpty("DARVEL_TEST_DB_DIR")
                ? QStringLiteral("no private database server: run the tests with scripts/test (or ctest), "
                                 "which starts one; DARVEL_TEST_SKIP_DATABASE=1 skips them instead")
                : QStringLiteral("the private database server of this run did not start (see %1/error.log)")
                      .arg(qEnvironmentVariable("DARVEL_TEST_DB_DIR"));
    return Server::Missing;
}

bool useTestDatabase(QString* why) {
    const int port = testPort();
    if (port <= 0) {
        if (why)
            *why = QStringLiteral("no private database server for this run");
        return false;
    }
    Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    // The whole settings object is replaced, so every field except host and port takes the value
    // of a default-constructed Settings.
    appSettings() = s;
    return true;
}

Session session(const QString& name, const QString& adress, qint16 auth, const QString& tel, double id) {
    Session s;
    s.id = NumberText(id);
    s.name = name;
    s.adress = adress;
    s.tel = tel;
    s.auth = auth;
    return s;
}

double drawTakenIdOnce() {
    // The prefix increment makes the first call see 1, so the draws go takenId, freshId, freshId,
    // and so on; nothing here resets idDraws, so a test zeroes it before it relies on the first
    // draw.
    return ++idDraws == 1 ? takenId : freshId;
}

double drawTakenIdAlways() {
    ++idDraws;
    return takenId;
}

QStringList gridColumn(const ResultGrid* grid, int col) {
    QStringList cells;
    // Starts at row 1 and stops at the grid's end or at the first empty cell, so one gap hides
    // every row below it.
    for (int r = 1; r < grid->rowCount() && !grid->textMatrix(r, col).isEmpty(); ++r)
        cells << grid->textMatrix(r, col);
    return cells;
}

void clickRow(ResultGrid* grid, int row, int col) {
    const QModelIndex cell = grid->model()->index(row, col);
    // Scrolling first is needed because the visual rectangle of an off-screen cell lies outside
    // the viewport, and the click would miss the row.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

QString labelText(QObject* parent, const QString& name) {
    // A missing label ends the whole test program through qFatal, not just the current test.
    return child<QLabel>(parent, name)->text();
}

std::function<void(QDialog*)> pickDay(const QString& year, const QString& month, const QString& day) {
    // Captures copies of the three texts, so the action stays valid after the caller's strings are
    // gone.
    return [=](QDialog* dlg) {
        child<QComboBox>(dlg, QStringLiteral("cccYear"))->setCurrentText(year);
        child<QComboBox>(dlg, QStringLiteral("cccMonth"))->setCurrentText(month);
        child<QComboBox>(dlg, QStringLiteral("CCCDay"))->setCurrentText(day);
        child<QPushButton>(dlg, QStringLiteral("Command1"))->click();
    };
}

std::function<void(QDialog*)> pickAddress(const QString& entry, int button) {
    return [entry, button](QDialog* picker) {
        auto* list = child<QListWidget>(picker, QStringLiteral("List1"));
        QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        // An entry that is absent is added first, so the selection below always finds an item;
        // `button` picks the widget named CmdAdress followed by that number.
        if (found.isEmpty()) {
            list->addItem(entry);
            found = list->findItems(entry, Qt::MatchExactly);
        }
        list->setCurrentItem(found.first());
        child<QPushButton>(picker, QStringLiteral("CmdAdress") + QString::number(button))->click();
    };
}

void connectShared() {
    // QVERIFY returns only from this helper, so callers wrap it in DARVEL_CHECKED to stop the
    // calling test too.
    QVERIFY(useTestDatabase());
    const QString err = ConnectDatabase();
    QVERIFY2(err.isEmpty(), qPrintable(err));
}

db::Connection& direct() {
    // A function-local static that lives until program exit; it is rebuilt, after the settings
    // point at the test server again, whenever it was never made or is no longer open.
    static std::unique_ptr<db::Connection> c;
    if (!c || !c->isOpen()) {
        useTestDatabase();
        c = std::make_unique<db::Connection>();
        c->open(BuildConnectionString());
    }
    return *c;
}

NamesNotUnique::NamesNotUnique() {
    // Replaces the unique key with a plain index of the same name in one statement, so the table
    // never lacks an index on name.
    sql(QStringLiteral("ALTER TABLE pharmacy DROP INDEX pharmacy_name, ADD INDEX pharmacy_name (name)"));
}

NamesNotUnique::~NamesNotUnique() {
    // The table is emptied before the unique key returns, because duplicate names left by a test
    // would make adding that key fail.
    truncate({QStringLiteral("pharmacy")});
    sql(QStringLiteral("ALTER TABLE pharmacy DROP INDEX pharmacy_name, ADD UNIQUE KEY pharmacy_name (name)"));
}

void truncate(const QStringList& tables) {
    // An empty list stands for the seven tables named here.
    const QStringList all =
        tables.isEmpty()
            ? QStringList{QStringLiteral("pharmacy"),   QStringLiteral("rakid"),    QStringLiteral("work"),
                          QStringLiteral("orders"),     QStringLiteral("livenews"), QStringLiteral("control"),
                          QStringLiteral("darveldrugs")}
            : tables;
    for (const QString& t : all)
        direct().exec(QStringLiteral("TRUNCATE TABLE ") + t);
}

qint64 sql(const QString& statement, const QVariantList& params) {
    return direct().exec(statement, params);
}

QStringList column(const QString& query, const QVariantList& params) {
    QStringList out;
    auto rs = direct().execute(query, params);
    // A null result set gives an empty list; only field 0 of each row is read.
    for (; rs && !rs->eof(); rs->moveNext())
        out << rs->field(0);
    return out;
}

SendOutcome sendAtOnce(int n, const std::function<QString(int)>& connString, const QString& sessionSql,
                       const std::function<bool(db::Connection&, int)>& send) {
    // Each thread arrives exactly once, through count_down after a failed open or arrive_and_wait
    // once connected, so the latch opens even when some connections fail.
    std::latch start(n);
    std::atomic<int> stored{0}, refused{0}, failed{0};
    std::vector<std::thread> senders;
    for (int i = 0; i < n; ++i)
        senders.emplace_back([&, i] {
            db::Connection c;
            try {
                c.open(connString(i));
                if (!sessionSql.isEmpty())
                    c.exec(sessionSql);
            } catch (const db::Error&) {
                failed++;
                start.count_down();
                return;
            }
            start.arrive_and_wait();
            try {
                (send(c, i) ? stored : refused)++;
            } catch (const db::Error&) {
                failed++;
            }
        });
    for (auto& t : senders)
        t.join();
    return {stored.load(), refused.load(), failed.load()};
}

QString savedExportMessage(const QString& fileName, const QString& folder) {
    // The path is made absolute and uses native separators, and the two parts are joined by CR LF.
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    return QStringLiteral("saved to program path/") + fileName + QStringLiteral("\r\n") +
           QDir::toNativeSeparators(dir.absoluteFilePath(fileName));
}

QString LookupField(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                    const QString& resultColumn) {
    // The table and column names are pasted into the text and only the key value is bound; a row
    // is read only when the affected count is positive and the result set holds one.
    ProcessEvents();
    try {
        qint64 affected = 0;
        auto rs = Conn().execute(QStringLiteral("select * from ") + table + QStringLiteral(" where  ") +
                                     keyColumn + QStringLiteral("   =  ? "),
                                 {keyValue}, &affected);
        QString result = QString(QLatin1String(""));
        if (affected > 0 && rs && !rs->eof())
            result = TrimText(rs->field(resultColumn));
        return result;
    } catch (const db::Error&) {
        return kConnectionLost;
    }
}

qint16 FindDrug(const QString& text) {
    QStringView wanted(text);
    // Only spaces are stripped, not tabs or other whitespace; text made only of spaces gives 0.
    while (wanted.startsWith(u' '))
        wanted = wanted.mid(1);
    while (wanted.endsWith(u' '))
        wanted.chop(1);
    if (wanted.isEmpty())
        return 0;
    // Entries are compared as the bytes FileBytes gives, 1-based, over the first searchable()
    // entries, so the lowest match wins and 0 is never a found entry.
    const std::string bytes = FileBytes(wanted, false);
    const DrugTable& t = DrugTableData();
    for (int n = 1; n <= t.searchable(); ++n)
        if (t.tradeNameBytes(n) == bytes)
            return static_cast<qint16>(n);
    return 0;
}

QString UpdateField(const QString& table, const QString& column, const QVariant& newValue,
                    const QString& keyColumn, const QVariant& keyValue) {
    try {
        const qint64 n = Conn().exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                                         QStringLiteral(" = ? ") + QStringLiteral(" WHERE ") + keyColumn +
                                         QStringLiteral(" = ? "),
                                     {newValue, keyValue});
        // Zero affected rows gives kUpdateNoRow; any db::Error gives kConnectionLost instead of
        // being thrown.
        return n > 0 ? kUpdateDone : kUpdateNoRow;
    } catch (const db::Error&) {
        return kConnectionLost;
    }
}

} // namespace darvel::test
