#pragma once
// Shared test fixtures: a scripted stand-in for the message boxes and modal windows, and access to
// the private database server the test run started.

#include "core/db.h"
#include "core/ui.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>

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

// Points the program's settings at the private test server and returns true; false (with a QSKIP-able
// reason in `why`) when no server was started for this run.
bool useTestDatabase(QString* why = nullptr);
// Connects the shared connection to the test server; fails the test on error.
void connectShared();
// A separate connection to the test server, for checking rows behind the program's back.
db::Connection& direct();
// Empties the given tables (all of the program's tables when none are named).
void truncate(const QStringList& tables = {});
// Runs a statement on the direct connection; returns the affected count.
qint64 sql(const QString& statement, const QVariantList& params = {});
// The first column of every row of a query on the direct connection.
QStringList column(const QString& query, const QVariantList& params = {});
// Port of the private server.
int testPort();

// Finds a child by object name and fails loudly when it is missing.
template <typename T> T* child(QObject* parent, const QString& name) {
    T* w = parent->findChild<T*>(name);
    if (!w)
        qFatal("no child %s of type %s", qPrintable(name), T::staticMetaObject.className());
    return w;
}

} // namespace darvel::test
