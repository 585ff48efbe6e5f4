// The shared test helpers themselves: a failure inside a helper ends the test that called it, and a
// program that needs the private server fails loudly without one instead of passing with nothing run.
#include "support/fixtures.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The helper's failing QVERIFY2 returns only from the helper itself. The parent test expects that
// wrapping this call in DARVEL_CHECKED also ends the calling test, so the marker printed after it
// never appears.
void failingHelper() {
    QVERIFY2(false, "the helper's own check fails");
}

// The test programs below run in a child process, chosen by DARVEL_SUPPORT_CHILD.
class HelperFailure : public QObject {
    Q_OBJECT
  private slots:
    // This runs only in the "helper" child. The printed line is a marker:
    // failureInHelperEndsTheTest requires it to be absent from the child's output.
    void failingHelperEndsTheTest() {
        DARVEL_CHECKED(failingHelper());
        std::puts("reached after the helper");
        std::fflush(stdout);
    }
};

class NeedsServer : public QObject {
    Q_OBJECT
  private slots:
    // With no usable server this has to end the child before usesTheServer runs. Depending on the
    // environment, the parent expects exit code 1, or exit code 0 with a SKIP.
    void initTestCase() { DARVEL_REQUIRE_DATABASE(); }
    void usesTheServer() { std::puts("ran without a server"); }
};

struct ChildRun {
    int exitCode = -1;
    QString output;
};

// Re-runs this same executable as a child, selected through DARVEL_SUPPORT_CHILD. A null value in
// env removes that variable; any other value sets it. DARVEL_TEST_SKIP_DATABASE is removed first,
// so the parent's own setting never leaks into the child. If the child has not finished within 60
// seconds, the default ChildRun comes back (exitCode -1, empty output), which fails every
// comparison.
ChildRun runChild(const QString& which, const QMap<QString, QString>& env) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DARVEL_SUPPORT_CHILD"), which);
    e.remove(QStringLiteral("DARVEL_TEST_SKIP_DATABASE"));
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (it.value().isNull())
            e.remove(it.key());
        else
            e.insert(it.key(), it.value());
    }
    QProcess p;
    p.setProcessEnvironment(e);
    // Merging the channels lets the checks see text from both stdout and stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

} // namespace

class TestSupport : public QObject {
    Q_OBJECT
  private slots:
    void failureInHelperEndsTheTest() {
        const ChildRun run = runChild(QStringLiteral("helper"), {});
        // QTest exits with the number of failed tests, so 1 means exactly the one test failed.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QLatin1String("the helper's own check fails")), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("reached after the helper")), qPrintable(run.output));
    }

    void programWithoutServer_data() {
        QTest::addColumn<bool>("outsideTestCommand");
        QTest::addColumn<bool>("skipAsked");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("run by hand") << true << false << 1 << "scripts/test";
        QTest::newRow("server did not start") << false << false << 1 << "did not start";
        QTest::newRow("skip asked") << true << true << 0 << "SKIP";
    }
    void programWithoutServer() {
        QFETCH(bool, outsideTestCommand);
        QFETCH(bool, skipAsked);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        QTemporaryDir empty;
        QMap<QString, QString> env;
        // A null path removes the variable, as in a run started by hand. The fresh temporary
        // directory holds no port file, as when the server did not start.
        env[QStringLiteral("DARVEL_TEST_DB_DIR")] = outsideTestCommand ? QString() : empty.path();
        if (skipAsked)
            env[QStringLiteral("DARVEL_TEST_SKIP_DATABASE")] = QStringLiteral("1");
        const ChildRun run = runChild(QStringLiteral("server"), env);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.output.contains(says), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QLatin1String("ran without a server")), qPrintable(run.output));
    }
};

// The environment variable picks which test class this process runs; without it, the parent
// TestSupport runs.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QByteArray child = qgetenv("DARVEL_SUPPORT_CHILD");
    if (child == "helper") {
        HelperFailure t;
        return QTest::qExec(&t, argc, argv);
    }
    if (child == "server") {
        NeedsServer t;
        return QTest::qExec(&t, argc, argv);
    }
    TestSupport t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_support.moc"
