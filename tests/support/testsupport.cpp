/*
 * Supplies two things for tests: a UI responder that records every message box and modal window
 * and answers them from queues, and helpers that point the settings at the private database server
 * and read it over a second connection. ScriptedResponder installs itself on construction and puts
 * back the previous responder on destruction, so its lifetime brackets the scripted part of a
 * test. The server's port comes from a "port" file under DARVEL_TEST_DB_DIR. truncate, sql and
 * column all share the one connection kept by direct().
 */
#include "support/testsupport.h"

#include "core/connection.h"
#include "core/settings.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace darvel::test {

ScriptedResponder::ScriptedResponder() : m_previous(ui::responder()) {
    ui::setResponder(this);
}

ScriptedResponder::~ScriptedResponder() {
    ui::setResponder(m_previous);
}

void ScriptedResponder::message(const QString& text, const QString&) {
    messages << text;
}

bool ScriptedResponder::askYesNo(const QString& text, const QString&) {
    prompts << text;
    // With no queued answer, every yes/no question gets "no".
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedResponder::inputBox(const QString& prompt, const QString&, const QString&) {
    prompts << prompt;
    // With no queued input, the prompt gets an empty string.
    if (inputs.empty())
        return QString(QLatin1String(""));
    QString s = inputs.front();
    inputs.pop_front();
    return s;
}

int ScriptedResponder::showModal(QDialog* dialog) {
    modalNames << dialog->objectName();
    // The result is preset to Rejected, so a window closed without being accepted reports
    // Rejected.
    dialog->setResult(QDialog::Rejected);
    if (modalActions.empty()) {
        dialog->close();
        return QDialog::Rejected;
    }
    auto action = std::move(modalActions.front());
    modalActions.pop_front();
    // Shown without a modal loop: the action drives the window and its buttons close it.
    dialog->show();
    QCoreApplication::processEvents();
    action(dialog);
    // If the action left the window open, it is closed here; the result it returns is whatever the
    // action set.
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

int testPort() {
    QFile f(qEnvironmentVariable("DARVEL_TEST_DB_DIR") + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A missing or unreadable file gives 0, and so does non-numeric content, because toInt fails
    // to 0. Surrounding whitespace such as a trailing newline is trimmed first.
    return QString::fromLatin1(f.readAll()).trimmed().toInt();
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
    // Replaces the whole settings object, so every field other than host and port takes the
    // Settings defaults.
    appSettings() = s;
    return true;
}

void connectShared() {
    QVERIFY(useTestDatabase());
    const QString err = ConnectDatabase();
    QVERIFY2(err.isEmpty(), qPrintable(err));
}

db::Connection& direct() {
    static std::unique_ptr<db::Connection> c;
    // The connection is created on first use and again whenever it is found closed. The same
    // object is then shared across calls.
    if (!c || !c->isOpen()) {
        useTestDatabase();
        c = std::make_unique<db::Connection>();
        c->open(BuildConnectionString());
    }
    return *c;
}

void truncate(const QStringList& tables) {
    // An empty list means all seven listed tables.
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
    for (; rs && !rs->eof(); rs->moveNext())
        out << rs->field(0);
    return out;
}

} // namespace darvel::test
