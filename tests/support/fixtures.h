#pragma once
// Shared test fixtures: a scripted stand-in for the message boxes and modal windows, and access to
// the private database server the test run started.

#include "accounts/session.h"
#include "core/db.h"
#include "widgets/window_facade.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <deque>
#include <functional>

namespace darvel {
class ResultGrid;
}

namespace darvel::test {

// Records every message and answers prompts from queues. A modal window is handed to the next queued
// action (which may fill it in and press its buttons); with no action queued it is closed at once.
class ScriptedResponder : public ui::Responder {
  public:
    ScriptedResponder();
    ~ScriptedResponder() override;

    QStringList messages;
    QStringList prompts;
    QStringList modalNames; // object names of the windows shown modally, in order
    std::deque<QString> inputs;
    std::deque<bool> answers;
    std::deque<std::function<void(QDialog*)>> modalActions;

    void message(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int showModal(QDialog* dialog) override;

    void clear();
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last(); }

  private:
    ui::Responder* m_previous;
};

// Whether the private server of this run can be used: Ready (the settings now point at it), Skip (none,
// and DARVEL_TEST_SKIP_DATABASE=1 asks to skip the programs that need one), or Missing (none: the program
// was run outside the test command, or the server did not start).
enum class Server { Ready, Skip, Missing };
Server privateServer(QString* why = nullptr);
// Points the program's settings at the private test server; false when there is none.
bool useTestDatabase(QString* why = nullptr);

// A signed-in pharmacist's session, as a successful sign-in leaves it (without the sign-in window).
Session session(const QString& name, const QString& adress = QString(), qint16 auth = 0,
                const QString& tel = QStringLiteral("0100"), double id = 1234);
// Connects the shared connection to the test server; fails the test on error.
void connectShared();
// A separate connection to the test server, for checking rows behind the program's back.
db::Connection& direct();
// Empties the given tables (all of the program's tables when none are named).
void truncate(const QStringList& tables = {});
// While it lives, the names' key of `pharmacy` is a plain one, as on a network from before that key, so
// that two accounts can share a name; when it goes, the table is emptied and the key made unique again.
struct NamesNotUnique {
    NamesNotUnique();
    ~NamesNotUnique();
    NamesNotUnique(const NamesNotUnique&) = delete;
    NamesNotUnique& operator=(const NamesNotUnique&) = delete;
};
// Runs a statement on the direct connection; returns the affected count.
qint64 sql(const QString& statement, const QVariantList& params = {});
// The first column of every row of a query on the direct connection.
QStringList column(const QString& query, const QVariantList& params = {});
// Port of the private server.
int testPort();

// Record id sources for SetRecordIdSource, for the redraw of a taken id: the first draw gives
// `takenId` and every later one `freshId`, or every draw gives `takenId`. `idDraws` counts the draws.
inline double takenId = 0;
inline double freshId = 0;
inline int idDraws = 0;
double drawTakenIdOnce();
double drawTakenIdAlways();

// What `n` senders that send at the same moment were told: stored, refused (it exists already), or a
// failure (a db::Error thrown).
struct SendOutcome {
    int stored = 0;
    int refused = 0;
    int failed = 0;
};
// Runs `send(connection, i)` for i = 0 .. n-1 on threads of their own, all at the same moment: each
// first opens its connection (`connString(i)`) and runs `sessionSql` there when it is given.
SendOutcome sendAtOnce(int n, const std::function<QString(int)>& connString, const QString& sessionSql,
                       const std::function<bool(db::Connection&, int)>& send);

// The texts of one grid column from row 1 down to the first empty cell.
QStringList gridColumn(const ResultGrid* grid, int col);
// Clicks a cell of row `row` as the user would (the row is scrolled into view first).
void clickRow(ResultGrid* grid, int row, int col = 1);
// The caption of the child label called `name`.
QString labelText(QObject* parent, const QString& name);
// The trimmed value of `resultColumn` in the first row of `table` whose `keyColumn` equals `keyValue`
// (bound), on the program's shared connection; "" when there is none; kConnectionLost on a database
// failure.
QString LookupField(const QString& table, const QString& keyColumn, const QVariant& keyValue,
                    const QString& resultColumn);
// The lowest searchable entry of the loaded drug table whose trade name equals the text, blanks at both
// ends left out; 0 when none.
qint16 FindDrug(const QString& text);
// Sets one column of the rows whose key matches, on the shared connection. Returns kUpdateDone,
// kUpdateNoRow or kConnectionLost.
QString UpdateField(const QString& table, const QString& column, const QVariant& newValue,
                    const QString& keyColumn, const QVariant& keyValue);
// What a table export says once `fileName` is saved in `folder` (the current folder when none is given):
// "saved to program path/" and the name, then the whole path on a line of its own.
QString savedExportMessage(const QString& fileName, const QString& folder = QString());
// A modal action for the date dialog: pick the year, month and day and press "ارسل".
std::function<void(QDialog*)> pickDay(const QString& year, const QString& month, const QString& day);
// A modal action for the address picker: select `entry` in its list (added to the list when the list
// does not hold it) and press the button that takes the whole entry (0), its district (1) or its
// governorate (2).
std::function<void(QDialog*)> pickAddress(const QString& entry, int button);

// Finds a child by object name and fails loudly when it is missing.
template <typename T> T* child(QObject* parent, const QString& name) {
    T* w = parent->findChild<T*>(name);
    if (!w)
        qFatal("no child %s of type %s", qPrintable(name), T::staticMetaObject.className());
    return w;
}

} // namespace darvel::test

// In initTestCase of a program that needs the private server: points the settings at it, or fails the
// program loudly when there is none (or skips it, when asked to).
#define DARVEL_REQUIRE_DATABASE()                                                                            \
    do {                                                                                                     \
        QString why_;                                                                                        \
        const auto server_ = ::darvel::test::privateServer(&why_);                                           \
        if (server_ == ::darvel::test::Server::Skip)                                                         \
            QSKIP(qPrintable(why_));                                                                         \
        if (server_ == ::darvel::test::Server::Missing)                                                      \
            QFAIL(qPrintable(why_));                                                                         \
    } while (false)

// Calls a helper that checks things itself (QVERIFY, QCOMPARE) and ends the calling test function when
// the helper failed; without it the test would go on after the helper's failure.
#define DARVEL_CHECKED(call)                                                                                 \
    do {                                                                                                     \
        call;                                                                                                \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)
