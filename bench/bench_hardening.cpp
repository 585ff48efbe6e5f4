// Figures of a client that never freezes or hangs: server round trips made by gated clicks (goal 0),
// how long a statement takes to give up on a server that stopped answering (goal at most 6 s), and how
// long the board takes to show a post whose thread is one 2 MB line (goal under 2 s).
#include "bench.h"

#include "board/drug_board_window.h"
#include "core/connection.h"
#include "core/settings.h"
#include "shell/main_window.h"
#include "widgets/result_grid.h"
#include "widgets/window_facade.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <csignal>
#include <cstdio>

using namespace darvel;

namespace {

constexpr int kClicks = 100;

// The demo member 20001, signed in.
Session member() {
    Session s;
    s.id = QStringLiteral("20001");
    return s;
}

class QuietResponder : public ui::Responder {
  public:
    QString answer;
    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString&) override { return answer; }
    int showModal(QDialog* d) override {
        d->close();
        return QDialog::Rejected;
    }
};

// Statements and pings the server has received, counted on a connection of its own.
qint64 serverCommands(db::Connection& c) {
    qint64 n = 0;
    auto rs = c.execute(
        QStringLiteral("SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', 'Com_admin_commands')"));
    for (; rs && !rs->eof(); rs->moveNext())
        n += rs->field(1).toLongLong();
    return n;
}

bool gateRoundTrips() {
    db::Connection counter;
    counter.open(BuildConnectionString());
    FormMain main;
    main.setSession(member());
    const qint64 before = serverCommands(counter);
    for (int i = 0; i < kClicks; ++i)
        if (!main.passGate(0))
            return false;
    // The second count is a statement itself.
    bench::report("gate_click_roundtrips", double(serverCommands(counter) - before - 1), "count");
    return true;
}

// Stops the private server's process (SIGSTOP), so that it keeps its connections but answers nothing,
// and times the shared connection's next statement.
bool stalledStatement() {
    QFile pidFile(QFileInfo(qEnvironmentVariable("DARVEL_BENCH_DB_SOCKET")).absolutePath() +
                  QStringLiteral("/mysqld.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pid_t(QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong());
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0)
        return false;
    QElapsedTimer t;
    t.start();
    bool failed = false;
    try {
        Conn().exec(QStringLiteral("SELECT 1"));
    } catch (const db::Error&) {
        failed = true;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    ::kill(pid, SIGCONT);
    if (!failed)
        return false;
    bench::report("stalled_statement_ms", ms, "ms");
    return true;
}

// A post whose thread is one line of 2 MB, opened from the board as a pharmacist would.
bool longThread() {
    Conn().exec(QStringLiteral("DELETE FROM rakid WHERE postid = 555000111"));
    Conn().exec(
        QStringLiteral("INSERT INTO rakid (postid, drugname, pharmacyname, date, adress, tel, detail) "
                       "VALUES (555000111, 'LONGTHREAD 10 TABS.', 'Bench', '20260101', 'a.b', '0', "
                       "REPEAT('x', 2097152))"));
    QuietResponder responder;
    responder.answer = QStringLiteral("LONGTHREAD");
    ui::setResponder(&responder);
    double ms = -1;
    {
        FormSearch w(member());
        w.show();
        QApplication::processEvents();
        w.searchDrugName();
        QElapsedTimer t;
        t.start();
        w.grid()->setCurrentRow(1);
        w.showClickedRecord();
        QApplication::processEvents();
        ms = double(t.nsecsElapsed()) / 1e6;
        if (w.findChild<QPlainTextEdit*>(QStringLiteral("tttDetail"))->toPlainText().isEmpty())
            ms = -1;
    }
    ui::setResponder(nullptr);
    Conn().exec(QStringLiteral("DELETE FROM rakid WHERE postid = 555000111"));
    if (ms < 0)
        return false;
    bench::report("long_thread_open_ms", ms, "ms");
    return true;
}

bool runHardening() {
    if (!bench::connectPrivateServer("hardening"))
        return false;
    try {
        if (!gateRoundTrips() || !longThread())
            return false;
        // Last: it leaves the shared connection dropped.
        return stalledStatement();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "hardening: %s\n", qPrintable(e.text()));
        return false;
    }
}

} // namespace

DARVEL_BENCH("hardening", runHardening);
