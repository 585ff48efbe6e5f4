// The two table exports against the private server: who may export, what the lines hold, how the file
// is written, and what a failure leaves behind.
#include "admin/export_store.h"
#include "admin/table_export.h"
#include "core/connection.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif

using namespace darvel;

namespace {

// Every export file must begin with these three bytes; linesOf strips exactly this many before
// decoding, and a file without them reads as a single marker line, so the comparison fails with a
// readable reason.
const QByteArray kBom("\xEF\xBB\xBF");
// The files the exports write, and statements that read the same tables in the server's order.
const QString kPharmacistsFile = QStringLiteral("pharmacists.csv");
const QString kBoardFile = QStringLiteral("drugtable.csv");
const QString kAllPharmacists = QStringLiteral("select * from pharmacy");
const QString kAllPosts = QStringLiteral("select * from rakid");

// A file that cannot be opened reads as an empty array, the same as an empty file; tests that must
// tell the two apart ask QFileInfo::exists instead.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Truncates whatever the file held before. QVERIFY and QCOMPARE return from this helper only, so
// after a failed write the calling test records the failure but keeps running.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), data.size());
}

// The lines of a written file: UTF-8 after its byte-order mark, each ended by CR LF.
QStringList linesOf(const QString& path) {
    // The checks run in this order: mark, then emptiness, then the line ending. A file holding
    // only the mark gives an empty list, which is what emptyTableGivesAnEmptyFile expects; "old"
    // without CR LF gives the marker string.
    const QByteArray data = readAll(path);
    if (!data.startsWith(kBom))
        return {QStringLiteral("<no byte-order mark>")};
    QString text = QString::fromUtf8(data.mid(kBom.size()));
    if (text.isEmpty())
        return {};
    // The last CR LF is chopped before splitting so that no empty line follows it: "a\r\nb\r\n"
    // becomes "a\r\nb" and then ["a", "b"].
    if (!text.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<last line not ended by CR LF>")};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// One field of every row of the export's own statement, in the order the server returns them.
QStringList inServerOrder(const QString& statement, const QString& field) {
    // A statement that fails leaves rs null, and the list comes back empty; the result is compared
    // with the export's lines in the same row order.
    QStringList out;
    // This runs on the test's direct connection, so the expected order is whatever the server
    // returns for the same statement, with no sorting assumed.
    auto rs = test::direct().execute(statement);
    for (; rs && !rs->eof(); rs->moveNext())
        out << rs->field(field);
    return out;
}

// Only postid, drug, address, detail and price vary; the price defaults to "27", and the other
// columns are fixed literals that appear as-is in the expected board lines.
void addPost(int postid, const QString& drug, const QString& adress, const QString& detail,
             const QString& price = QStringLiteral("27")) {
    test::sql(
        QStringLiteral("INSERT INTO rakid (postid, drugname, price, quant, pharmacyname, date, adress, tel, "
                       "expire, HaveNeed, detail) VALUES (?, ?, ?, 10, 'صيدلية النور', '20140301', ?, "
                       "'0100', '201406', 'I Have', ?)"),
        {postid, drug, price, adress, detail});
}

// The password is stored exactly as passed, so the tests can put in hash-like and plain values and
// check that neither reaches an exported file.
void addAccount(const QString& name, const QString& pw, const QString& id, const QString& adress) {
    test::sql(QStringLiteral("INSERT INTO pharmacy (name, pw, id, email, tel, joindate, adress, auth) "
                             "VALUES (?, ?, ?, 'x@example.com', '0100', '20140101', ?, 0)"),
              {name, pw, id, adress});
}

// The records of a CSV file as Python's csv module reads them.
void readWithPython(const QString& path, QJsonArray* rows) {
    // utf-8-sig drops the byte-order mark, and newline='' leaves line breaks inside quoted cells
    // to the csv module. The rows are printed as ASCII-only JSON, so QJsonDocument can parse them
    // whatever the console encoding.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                 "    rows = list(csv.reader(f))\n"
                                 "sys.stdout.buffer.write(json.dumps(rows).encode('ascii'))\n"),
                  QDir::current().absoluteFilePath(path)});
    // The wait is thirty seconds. On a timeout or a non-zero exit the helper fails with Python's
    // stderr as the message and leaves *rows untouched.
    QVERIFY2(python.waitForFinished(30000), "python3 did not finish");
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    *rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// While it lives, file permissions are checked for an ordinary user, also when the tests run as root
// (whom a read-only folder does not stop).
class OrdinaryUser {
  public:
    // setfsuid changes only the user id used for file-permission checks, and only when running as
    // root. Otherwise nothing changes and the destructor does nothing.
    OrdinaryUser() {
#ifdef __linux__
        if (geteuid() == 0) {
            setfsuid(65534);
            m_switched = true;
        }
#endif
    }
    // Restores the filesystem id to root only when the constructor changed it.
    ~OrdinaryUser() {
#ifdef __linux__
        if (m_switched)
            setfsuid(0);
#endif
    }
    // Copying is deleted so that two objects can never both restore the id.
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  private:
    // Set only when the constructor actually switched the id.
    bool m_switched = false;
};

} // namespace

// The exports write their files by bare name, so each test runs with a fresh temporary folder as
// the current directory and finds the file there by the same name.
class TestExport : public QObject {
    Q_OBJECT
  private slots:
    // The starting directory is saved once, so cleanup can leave each temporary folder before that
    // folder is destroyed.
    void initTestCase() {
        DARVEL_REQUIRE_DATABASE();
        m_home = QDir::currentPath();
    }
    // Both exported tables are emptied before every test, so each test sees only the rows it
    // inserts itself.
    void init() {
        test::connectShared();
        test::truncate({QStringLiteral("pharmacy"), QStringLiteral("rakid")});
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    // Owner rwx is given back first, because readOnlyFolderKeepsTheOldFile takes write permission
    // away and the folder's files could not be removed otherwise. Then the test leaves the folder,
    // and only after that is the folder destroyed.
    void cleanup() {
        QFile::setPermissions(m_dir->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir::setCurrent(m_home);
        m_dir.reset();
    }

    // Authority 8 and 9 sit on either side of the limit: at 8 both exports are refused, at 9 both
    // succeed.
    void authority_data() {
        QTest::addColumn<int>("auth");
        QTest::addColumn<int>("table"); // an ExportedTable
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message"); // empty: the saved message naming the file in the export folder
        const int pharmacists = int(ExportedTable::Pharmacists), board = int(ExportedTable::Board);
        const QString refused = QStringLiteral("ليس من صلاحياتك تنفذي هذا الامر");
        QTest::newRow("pharmacists at 8") << 8 << pharmacists << kPharmacistsFile << refused;
        QTest::newRow("board at 8") << 8 << board << kBoardFile << refused;
        QTest::newRow("pharmacists at 9") << 9 << pharmacists << kPharmacistsFile << QString();
        QTest::newRow("board at 9") << 9 << board << kBoardFile << QString();
    }
    // With one account and one post, a permitted export writes exactly one line and a refused one
    // writes no file. In both cases the override cursor must be back to none.
    void authority() {
        QFETCH(int, auth);
        QFETCH(int, table);
        QFETCH(QString, file);
        QFETCH(QString, message);
        addAccount(QStringLiteral("صيدلية النور"), QStringLiteral("$argon2id$v=19$a"),
                   QStringLiteral("20001"), QStringLiteral("القاهرة.شبرا"));
        addPost(1, QStringLiteral("Panadol"), QStringLiteral("القاهرة.شبرا"), QString());
        test::ScriptedResponder r;
        // The data columns are plain ints; the export takes the enum and a qint16.
        ExportTableToCsv(ExportedTable(table), qint16(auth));
        QCOMPARE(r.messages, QStringList{message.isEmpty() ? test::savedExportMessage(file) : message});
        QCOMPARE(QFileInfo::exists(file), auth >= 9);
        if (auth >= 9)
            QCOMPARE(linesOf(file).size(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The posts go in out of postid order (30, 10, 20), so the test follows the server's order
    // rather than assuming a sort. The expected lines show that commas become "; " with the
    // surrounding spaces trimmed, and that CR LF, LF and a lone CR each become "|||".
    void boardLinesInServerOrder() {
        addPost(30, QStringLiteral("Panadol"), QStringLiteral("Cairo, Nasr City"),
                QStringLiteral("first\r\n=====\r\nSara\r\nstill?"));
        addPost(10, QStringLiteral("دواء عربي"), QStringLiteral("القاهرة.شبرا"),
                QStringLiteral("line one\nline two"), QStringLiteral("12.5"));
        addPost(20, QStringLiteral(" Brufen, 400 "), QStringLiteral("الجيزة.الدقي"), QStringLiteral("a\rb"));
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Board, 9);
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("drugtable.csv"))});

        const QStringList lines = linesOf(kBoardFile);
        QCOMPARE(lines.size(), 3);
        const QStringList order = inServerOrder(kAllPosts, QStringLiteral("postid"));
        // Each expected line is keyed by postid and looked up in the order the server returned the
        // rows.
        const QHash<QString, QString> expected = {
            {"30", "30,Panadol,27,10,صيدلية النور,20140301,Cairo; Nasr City,0100,201406,I Have,"
                   "first|||=====|||Sara|||still?"},
            {"10", "10,دواء عربي,12.5,10,صيدلية النور,20140301,القاهرة.شبرا,0100,201406,I Have,line "
                   "one|||line two"},
            {"20", "20,Brufen; 400,27,10,صيدلية النور,20140301,الجيزة.الدقي,0100,201406,I Have,a|||b"},
        };
        QCOMPARE(order.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lines[i], expected.value(order[i]));
        // One record, one line: the only line breaks are the CR LF pairs that end the lines.
        const QByteArray data = readAll(kBoardFile);
        // All three counts equal the number of records, so no lone CR or LF survives from the
        // details.
        QCOMPARE(data.count("\r\n"), 3);
        QCOMPARE(data.count('\n'), 3);
        QCOMPARE(data.count('\r'), 3);
    }

    // One account holds a hash and the other a plain password; neither may appear anywhere in the
    // bytes of the file.
    void pharmacistsWithoutPasswords() {
        addAccount(QStringLiteral("صيدلية النور"),
                   QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"), QStringLiteral("20001"),
                   QStringLiteral("القاهرة.شبرا"));
        addAccount(QStringLiteral("Old Pharmacy"), QStringLiteral("plain-secret"), QStringLiteral("20002"),
                   QStringLiteral("الجيزة.الدقي"));
        // A file an earlier export (or anyone) left readable by all is replaced by one only its owner reads.
        writeFile(kPharmacistsFile, "old\r\n");
        // The earlier file is readable by group and others; the checks below require the new file
        // to carry no group or other bits at all.
        QFile::setPermissions(kPharmacistsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Pharmacists, 9);
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("pharmacists.csv"))});

        const QByteArray data = readAll(kPharmacistsFile);
        QVERIFY(!data.contains("argon2id"));
        QVERIFY(!data.contains("plain-secret"));
        const QStringList lines = linesOf(kPharmacistsFile);
        QCOMPARE(lines.size(), 2);
        QStringList ids;
        for (const QString& line : lines) {
            const QStringList fields = line.split(QLatin1Char(','));
            // Splitting on commas is enough here because none of these fields contain one. Eight
            // fields per line, with the second always empty.
            QCOMPARE(fields.size(), 8);
            QCOMPARE(fields[1], QString()); // the password's place, kept empty
            ids << fields[2];
        }
        QCOMPARE(ids, inServerOrder(kAllPharmacists, QStringLiteral("id")));
        QCOMPARE(lines[ids.indexOf("20001")],
                 QStringLiteral("صيدلية النور,,20001,x@example.com,0100,20140101,القاهرة.شبرا,0"));

        // Every group and other permission bit; the file's permissions masked with this must come
        // out empty.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(kPharmacistsFile).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(kPharmacistsFile).permissions() & QFileDevice::ReadOwner);
    }

    // With the table empty, the earlier "old" file is replaced by one holding only the byte-order
    // mark, and that reads back as no lines.
    void emptyTableGivesAnEmptyFile() {
        writeFile(kBoardFile, "old\r\n");
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Board, 9);
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("drugtable.csv"))});
        QCOMPARE(linesOf(kBoardFile), QStringList());
    }

    // A name with double quotes in it must come back unchanged through a real CSV reader. Names
    // and addresses are compared column by column with the server's row order.
    void pythonReadsTheFileBack() {
        addAccount(QStringLiteral("صيدلية الأمل"), QStringLiteral("x"), QStringLiteral("20001"),
                   QStringLiteral("القاهرة.مدينة نصر"));
        addAccount(QStringLiteral("صيدلية \"الشروق\""), QStringLiteral("y"), QStringLiteral("20002"),
                   QStringLiteral("الإسكندرية.سيدي جابر"));
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Pharmacists, 9);
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("pharmacists.csv"))});

        QJsonArray rows;
        DARVEL_CHECKED(readWithPython(kPharmacistsFile, &rows));
        QCOMPARE(rows.size(), 2);
        QStringList names, addresses;
        for (const auto& row : rows) {
            const QJsonArray fields = row.toArray();
            QCOMPARE(fields.size(), 8);
            QCOMPARE(fields[1].toString(), QString());
            names << fields[0].toString();
            addresses << fields[6].toString();
        }
        QCOMPARE(names, inServerOrder(kAllPharmacists, QStringLiteral("name")));
        QCOMPARE(addresses, inServerOrder(kAllPharmacists, QStringLiteral("adress")));
    }

    // A member's text that begins like a formula opens as text (a leading apostrophe), and a cell with
    // a double quote (even a leading one) is quoted: a CSV reader reads one record per line, each cell
    // as written.
    void cellsOpenAsTextOneRecordALine() {
        // Five names start with =, +, -, @ or a double quote. Only the first four gain a leading
        // apostrophe; the quoted one and the plain one come back exactly as written.
        const QStringList names = {QStringLiteral("=HYPERLINK(\"http://x.example\")"),
                                   QStringLiteral("+1+1"),
                                   QStringLiteral("-2+3"),
                                   QStringLiteral("@SUM(A1)"),
                                   QStringLiteral("\"Quoted\" at the start"),
                                   QStringLiteral("plain name")};
        for (int i = 0; i < names.size(); ++i)
            addAccount(names[i], QStringLiteral("x"), QString::number(20001 + i), QStringLiteral("القاهرة"));
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Pharmacists, 9);
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("pharmacists.csv"))});

        QJsonArray rows;
        DARVEL_CHECKED(readWithPython(kPharmacistsFile, &rows));
        QCOMPARE(rows.size(), names.size());
        QHash<QString, QString> nameOfId;
        for (const auto& row : rows) {
            const QJsonArray fields = row.toArray();
            QCOMPARE(fields.size(), 8);
            nameOfId.insert(fields[2].toString(), fields[0].toString());
        }
        const QStringList expected = {QStringLiteral("'=HYPERLINK(\"http://x.example\")"),
                                      QStringLiteral("'+1+1"),
                                      QStringLiteral("'-2+3"),
                                      QStringLiteral("'@SUM(A1)"),
                                      QStringLiteral("\"Quoted\" at the start"),
                                      QStringLiteral("plain name")};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(nameOfId.value(QString::number(20001 + i)), expected[i]);
        // The number of CR LF pairs equals the number of records, so no record spans more than one
        // line.
        QCOMPARE(readAll(kPharmacistsFile).count("\r\n"), names.size());
    }

    // A symbolic link of the export's name (to a file, or to none yet) is replaced by the file; what it
    // points to is neither written nor made.
    void linkOfTheNameIsReplaced_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("link to nothing yet") << false;
    }
    // The link sits in the export folder and points into another temporary folder. Afterwards the
    // name must be a regular file, the target unchanged (or still absent), and the export folder
    // must hold that one file with no leftover.
    void linkOfTheNameIsReplaced() {
        QFETCH(bool, targetExists);
        addAccount(QStringLiteral("صيدلية النور"), QStringLiteral("x"), QStringLiteral("20001"),
                   QStringLiteral("القاهرة.شبرا"));
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("victim.txt"));
        if (targetExists)
            writeFile(target, "precious\n");
        QVERIFY(QFile::link(target, kPharmacistsFile));
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Pharmacists, 9);
        QCOMPARE(r.messages, QStringList{test::savedExportMessage(QStringLiteral("pharmacists.csv"))});
        QVERIFY(!QFileInfo(kPharmacistsFile).isSymLink());
        QCOMPARE(linesOf(kPharmacistsFile).size(), 1);
        if (targetExists)
            QCOMPARE(readAll(target), QByteArray("precious\n"));
        else
            QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{kPharmacistsFile});
    }

    // The folder is made read-and-enter only. OrdinaryUser stops root from writing anyway, so the
    // export must fail, keep "old" whole and leave no extra file behind.
    void readOnlyFolderKeepsTheOldFile() {
        addAccount(QStringLiteral("صيدلية النور"), QStringLiteral("x"), QStringLiteral("20001"),
                   QStringLiteral("القاهرة.شبرا"));
        writeFile(kPharmacistsFile, "old\r\n");
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                         QFileDevice::ReadOther | QFileDevice::ExeOther));
        test::ScriptedResponder r;
        {
            // The scope ends before the checks, so the filesystem id is restored as soon as the
            // export returns.
            OrdinaryUser user;
            ExportTableToCsv(ExportedTable::Pharmacists, 9);
        }
        QCOMPARE(r.messages, QStringList{QStringLiteral("تعذر حفظ الملف pharmacists.csv\r\n"
                                                        "لا يسمح لك بالكتابة في هذا المجلد")});
        QCOMPARE(readAll(kPharmacistsFile), QByteArray("old\r\n"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{kPharmacistsFile});
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A folder on a full disk: the message says so in Arabic (Qt's own text is "Unknown error"), and an
    // earlier file of that name stays whole. A small file system is mounted for it where that is allowed.
    void fullFolderKeepsTheOldFile() {
        // A 64 KiB tmpfs is mounted over a subfolder. Mounting needs privileges, so where it fails
        // the test is skipped instead of failing.
        const QString full = m_dir->path() + QStringLiteral("/full");
        QVERIFY(QDir().mkdir(full));
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=64k"), QStringLiteral("tmpfs"), full});
        if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP("a small file system cannot be mounted here");
        // The destructor runs on every exit, a failed QCOMPARE included. It leaves the mount
        // first, since a busy working directory would make umount fail.
        struct Unmount {
            QString home, path;
            ~Unmount() {
                QDir::setCurrent(home);
                QProcess::execute(QStringLiteral("umount"), {path});
            }
        } unmount{m_dir->path(), full};
        QVERIFY(QDir::setCurrent(full));
        writeFile(kBoardFile, "old\r\n");
        // A 200000-character detail is larger than the whole 64 KiB file system, so writing the
        // new file cannot finish.
        addPost(5, QStringLiteral("Zantac"), QStringLiteral("اسوان.ادفو"), QString(200000, QLatin1Char('x')));
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Board, 9);
        QCOMPARE(r.messages, QStringList{QStringLiteral("تعذر حفظ الملف ") + kBoardFile +
                                         QStringLiteral("\r\nلا توجد مساحة كافية في المجلد لحفظ الملف")});
        QCOMPARE(readAll(kBoardFile), QByteArray("old\r\n"));
        QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{kBoardFile});
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // With the connection closed, the read fails. The one message must be the read-failure text,
    // must not mention saving, and the earlier file must stay whole.
    void failedStatementKeepsTheOldFile() {
        writeFile(kBoardFile, "old\r\n");
        CloseConnection();
        test::ScriptedResponder r;
        ExportTableToCsv(ExportedTable::Board, 9);
        QCOMPARE(r.messages.size(), 1);
        QVERIFY2(r.messages.first().startsWith(QStringLiteral("تعذر قراءة الجدول من السرفر")),
                 qPrintable(r.messages.first()));
        QVERIFY(!r.messages.first().contains(QLatin1String("saved to")));
        QCOMPARE(readAll(kBoardFile), QByteArray("old\r\n"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // ReadTableLines is called directly. Columns come in the statement's order, and an empty
    // detail gives a trailing empty field: "5,اسوان.ادفو,".
    void storeReadsEveryColumnInOrder() {
        addPost(5, QStringLiteral("Zantac"), QStringLiteral("اسوان.ادفو"), QString());
        const QStringList lines =
            ReadTableLines(Conn(), QStringLiteral("select postid, adress, detail from rakid"));
        QCOMPARE(lines, QStringList{QStringLiteral("5,اسوان.ادفو,")});
        // A password column is emptied whatever the statement.
        addAccount(QStringLiteral("صيدلية"), QStringLiteral("secret"), QStringLiteral("1"),
                   QStringLiteral("a.b"));
        // The password is emptied even when its column is named "PW" and sits in the middle of the
        // statement.
        QCOMPARE(ReadTableLines(Conn(), QStringLiteral("select id, PW, name from pharmacy")),
                 QStringList{QStringLiteral("1,,صيدلية")});
    }

  private:
    // The directory the tests started in, restored by cleanup.
    QString m_home;
    // Replaced in every init; reset in cleanup after the folder's permissions are restored.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The test needs a QGuiApplication, since authority and the failure tests query its override
// cursor.
QTEST_MAIN(TestExport)
#include "test_export.moc"
