// Reading the drug data file into the table, the price adjustment, the 10000 bound of a file of up
// to 12000 records and the whole of a longer one, FindDrug, the folds of the searches, prices to the
// piastre.
#include "drugfile_fixture.h"
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace darvel;
using test::FindDrug;
using namespace Qt::StringLiterals;

// Each case writes a drug file into the temporary folder and loads it into the drug table that the
// whole process shares. init empties that table before every case. The folder lives as long as the
// object, so a file one case leaves behind is still there for the next unless it is removed.
class TestDrugIndex : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The bytes are written as KVB.Dll, and that path is loaded. QVERIFY returns only from this
    // helper, so the calling case goes on after a failure here.
    void load(const QByteArray& bytes) {
        QVERIFY(test::writeFile(path(QStringLiteral("KVB.Dll")), bytes));
        QString error;
        QVERIFY2(LoadDrugFileFrom(path(QStringLiteral("KVB.Dll")), &error), qPrintable(error));
    }

  private slots:
    // This runs before every case, so no case sees the records of another.
    void init() { ResetDrugTable(); }
    void cleanupTestCase() { ResetDrugTable(); }

    // Each row gives a record number, the price as stored and the price shown. The rows imply that
    // the amount taken off is 1, 7, 0.5, 2, 9 and 0.5 for records 1, 7, 10, 123, 9999 and 12000,
    // so it depends on the record.
    void priceAdjustment_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<float>("stored");
        QTest::addColumn<float>("shown");
        QTest::newRow("1") << 1 << 11.5f << 10.5f;
        QTest::newRow("7") << 7 << 20.0f << 13.0f;
        QTest::newRow("10") << 10 << 3.0f << 2.5f;
        QTest::newRow("123") << 123 << 14.25f << 12.25f;
        QTest::newRow("9999") << 9999 << 100.0f << 91.0f;
        QTest::newRow("12000") << 12000 << 0.5f << 0.0f;
    }
    void priceAdjustment() {
        QFETCH(int, record);
        QFETCH(float, stored);
        QFETCH(float, shown);
        // A file of 12000 records keeps record 12000 readable. Only the named record carries a
        // price, and the rest are blank.
        load(test::fixtureFile({{record, QStringLiteral("X"), {}, {}, stored, 0, {}}}, 12000));
        // DrugPrice and the record's Price field must agree.
        QCOMPARE(DrugPrice(record), shown);
        QCOMPARE(Drugs(record).Price, shown);
    }

    // storedFor picks the stored singles that show exactly 45.5 and 1 after the amounts for
    // records 3 and 4 are taken off, so the exact float compares below hold.
    void recordFields() {
        load(test::fixtureFile({{3, QStringLiteral("  PANADOL EXTRA"), QStringLiteral("PARACETAMOL+CAFFEINE"),
                                 QStringLiteral("GSK"), test::storedFor(45.5, 3), 24,
                                 QStringLiteral("24 F.C.TABS. - ORAL.SOLID")},
                                {4,
                                 QStringLiteral("بانادول"),
                                 QStringLiteral("باراسيتامول"),
                                 QStringLiteral("شركة"),
                                 test::storedFor(1, 4),
                                 -2,
                                 {}}},
                               5));
        // The record trims the two leading blanks of the stored trade name, while
        // DrugTradeNameField below keeps them. A negative for-value comes back signed.
        const DrugRecord r = Drugs(3);
        QCOMPARE(r.TradeName, QStringLiteral("PANADOL EXTRA"));
        QCOMPARE(r.GenericName, QStringLiteral("PARACETAMOL+CAFFEINE"));
        QCOMPARE(r.Company, QStringLiteral("GSK"));
        QCOMPARE(r.Price, 45.5f);
        QCOMPARE(r.ForValue, qint16(24));
        QCOMPARE(r.TabCap, QStringLiteral("24 F.C.TABS. - ORAL.SOLID"));
        // Windows-1256 texts come back as Arabic.
        QCOMPARE(Drugs(4).TradeName, QStringLiteral("بانادول"));
        QCOMPARE(Drugs(4).GenericName, QStringLiteral("باراسيتامول"));
        QCOMPARE(Drugs(4).ForValue, qint16(-2));
        // The name field as stored, for the posting window: leading blanks kept, padded to 100.
        const QString field = DrugTradeNameField(3);
        QCOMPARE(field.size(), 100);
        QVERIFY(field.startsWith(QStringLiteral("  PANADOL EXTRA ")));
        QCOMPARE(field.trimmed(), QStringLiteral("PANADOL EXTRA"));
        // Record numbers 0 and 12001 give an all-blank field of 100 characters. Record 0 also
        // gives an empty name and a price of 0 with nothing taken off.
        QCOMPARE(DrugTradeNameField(0), QString(100, QLatin1Char(' ')));
        QCOMPARE(DrugTradeNameField(12001), QString(100, QLatin1Char(' ')));
        QCOMPARE(Drugs(0).TradeName, QString());
        QCOMPARE(Drugs(0).Price, 0.0f);
    }

    // FindDrug trims the typed text and matches whole trimmed names, case-sensitively. It returns
    // the lowest matching record, or 0 for no match and for empty or blank text. In a 12000-record
    // file, the search stops at 10000, so HIDDEN at 10001 and 12000 gives 0 while record 10000 is
    // found.
    void findDrug_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << "ABCD" << 2;
        QTest::newRow("surrounding blanks") << "   ABCD  " << 2;
        QTest::newRow("padded stored name, text with blanks") << " PANADOL " << 5;
        QTest::newRow("case-sensitive") << "Abcd" << 0;
        QTest::newRow("lowest entry wins") << "TWICE" << 3;
        QTest::newRow("only above 10000") << "HIDDEN" << 0;
        QTest::newRow("entry 10000 is found") << "LAST SHOWN" << 10000;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks only") << "    " << 0;
        QTest::newRow("part of a name") << "ABC" << 0;
    }
    void findDrug() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // Record 5 is stored with three leading blanks, so the row whose typed text is padded with
        // blanks checks that both sides are trimmed. TWICE at records 3 and 9 checks that the
        // lower entry wins.
        load(test::fixtureFile({{2, QStringLiteral("ABCD"), {}, {}, 0, 0, {}},
                                {3, QStringLiteral("TWICE"), {}, {}, 0, 0, {}},
                                {5, QStringLiteral("   PANADOL"), {}, {}, 0, 0, {}},
                                {9, QStringLiteral("TWICE"), {}, {}, 0, 0, {}},
                                {10000, QStringLiteral("LAST SHOWN"), {}, {}, 0, 0, {}},
                                {10001, QStringLiteral("HIDDEN"), {}, {}, 0, 0, {}},
                                {12000, QStringLiteral("HIDDEN"), {}, {}, 0, 0, {}}},
                               12000));
        QCOMPARE(int(FindDrug(text)), expected);
    }

    // A two-record file still answers for every number up to 12000.
    void shortFile() {
        load(test::fixtureFile({{1,
                                 QStringLiteral("ONLY"),
                                 QStringLiteral("G"),
                                 QStringLiteral("C"),
                                 test::storedFor(5, 1),
                                 3,
                                 {}}},
                               2));
        QCOMPARE(FindDrug(QStringLiteral("ONLY")), qint16(1));
        QCOMPARE(DrugPrice(1), 5.0f);
        // Entries past the end are blank; a blank price of 0 still takes its adjustment.
        QCOMPARE(Drugs(3).TradeName, QString());
        QCOMPARE(Drugs(3).GenericName, QString());
        QCOMPARE(Drugs(3).ForValue, qint16(0));
        // A blank price is 0, so the price shown is minus the record's amount: -3 for record 3 and
        // -0.5 for record 12000.
        QCOMPARE(DrugPrice(3), -3.0f);
        QCOMPARE(DrugPrice(12000), -0.5f);
        QCOMPARE(DrugTradeNameField(3), QString(100, QLatin1Char(' ')));
    }

    // LoadDrugFileFrom accepts an empty file, and every lookup then comes back blank. LoadDrugFile
    // refuses the same file, as a later case shows.
    void emptyFile() {
        load(QByteArray());
        QCOMPARE(FindDrug(QStringLiteral("ANY")), qint16(0));
        QCOMPARE(Drugs(1).TradeName, QString());
        QCOMPARE(Drugs(12000).TradeName, QString());
    }

    void partialLastRecord() {
        // Two whole records and the first 700 bytes of a third, which holds a readable name.
        QByteArray bytes =
            test::fixtureFile({{1, QStringLiteral("FIRST"), {}, {}, test::storedFor(1, 1), 0, {}},
                               {2, QStringLiteral("SECOND"), {}, {}, test::storedFor(2, 2), 0, {}},
                               {3, QStringLiteral("CUT"), {}, {}, test::storedFor(3, 3), 0, {}}},
                              3);
        // Chopping kRecordSize - 700 bytes leaves 700 bytes of record 3. Only whole records are
        // loaded, so its name never reaches the table.
        bytes.chop(drugfile::kRecordSize - 700);
        load(bytes);
        QCOMPARE(FindDrug(QStringLiteral("SECOND")), qint16(2));
        QCOMPARE(DrugPrice(2), 2.0f);
        QCOMPARE(FindDrug(QStringLiteral("CUT")), qint16(0));
        QCOMPARE(Drugs(3).TradeName, QString());
    }

    // A file of exactly 12000 records is searched only up to 10000. From 12001 records on, every
    // record read is searched, and reading stops at kMaxRecords.
    void theBoundFollowsTheFileLength_data() {
        // The same names at records 10000, 10001, 12000 and (when the file has it) 12001.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("searchable");
        QTest::newRow("12000 records: older copies' file, first 10000") << 12000 << 10000;
        QTest::newRow("12001 records: every one") << 12001 << 12001;
        QTest::newRow("the most entry numbers hold") << drugfile::kMaxRecords << int(drugfile::kMaxRecords);
        QTest::newRow("records past them are not read")
            << drugfile::kMaxRecords + 2 << int(drugfile::kMaxRecords);
    }
    void theBoundFollowsTheFileLength() {
        QFETCH(int, records);
        QFETCH(int, searchable);
        QList<test::FixtureDrug> drugs;
        // storedFor(n % 100, n) makes record n show n % 100, so 10001 shows 1 and 12000 shows 0.
        // Records beyond the file's length are skipped by fixtureFile.
        for (const int n :
             {10000, 10001, 12000, 12001, int(drugfile::kMaxRecords), drugfile::kMaxRecords + 1})
            drugs.append({n, QStringLiteral("AT %1").arg(n), {}, {}, test::storedFor(n % 100, n), 0, {}});
        load(test::fixtureFile(drugs, records));
        const DrugTable& t = DrugTableData();
        QCOMPARE(t.searchable(), searchable);
        // records() is capped at kMaxRecords, and listOrder holds exactly the searchable entries.
        QCOMPARE(t.records(), std::min(records, int(drugfile::kMaxRecords)));
        QCOMPARE(int(t.listOrder().size()), searchable);
        for (const test::FixtureDrug& d : drugs) {
            const bool read = d.n <= std::min(records, int(drugfile::kMaxRecords));
            QCOMPARE(Drugs(d.n).TradeName, read ? d.tradeName : QString());
            if (read)
                QCOMPARE(DrugPrice(d.n), float(d.n % 100));
            // A name is found only when its record was read and lies within the searchable bound.
            // Otherwise FindDrug gives 0.
            QCOMPARE(int(FindDrug(d.tradeName)), read && d.n <= searchable ? d.n : 0);
        }
    }

    void aLongFileIsListedInTradeNameOrder() {
        // The builder's parts: the first 10000 records, the 2000 after them and the rest, each in
        // trade-name order; lists show the whole file in trade-name order, equal names in entry order.
        const int records = drugfile::kRecords + 4;
        QList<test::FixtureDrug> drugs = {
            {1, QStringLiteral("BETA"), {}, {}, 0, 0, {}},
            {2, QStringLiteral("DELTA"), {}, {}, 0, 0, {}},
            {10001, QStringLiteral("ALPHA"), {}, {}, 0, 0, {}},
            {10002, QStringLiteral("EPSILON"), {}, {}, 0, 0, {}},
            {12001, QStringLiteral("ALPHA"), {}, {}, 0, 0, {}},
            {12002, QStringLiteral("CHI"), {}, {}, 0, 0, {}},
            {12003, QStringLiteral("GAMMA"), {}, {}, 0, 0, {}},
            {12004, QStringLiteral("ZETA"), {}, {}, 0, 0, {}},
        };
        // The records between them are named so that each part stays in order.
        for (int n = 3; n <= 10000; ++n)
            drugs.append({n, QStringLiteral("DELTA %1").arg(n, 5, 10, QLatin1Char('0')), {}, {}, 0, 0, {}});
        // Padding with zero-filled numbers sorts DELTA 00003..DELTA 10000 after DELTA and EPSILON
        // 10003..EPSILON 12000 after EPSILON, so each part is already in order on its own.
        for (int n = 10003; n <= 12000; ++n)
            drugs.append({n, QStringLiteral("EPSILON %1").arg(n, 5, 10, QLatin1Char('0')), {}, {}, 0, 0, {}});
        load(test::fixtureFile(drugs, records));
        const std::vector<qint16>& order = DrugTableData().listOrder();
        QCOMPARE(int(order.size()), records);
        QStringList names;
        for (const qint16 n : order)
            names << Drugs(n).TradeName;
        QStringList sorted = names;
        // stable_sort leaves the names unchanged only if they were already in order. The two ALPHA
        // entries are told apart by number below.
        std::stable_sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QCOMPARE(order[0], qint16(10001)); // ALPHA, the lower entry first
        QCOMPARE(order[1], qint16(12001));
        // BETA at record 1 follows the two ALPHAs, and CHI at 12002 comes next, so the three parts
        // are merged and not just joined end to end.
        QCOMPARE(order[2], qint16(1));
        QCOMPARE(order[3], qint16(12002));
        QCOMPARE(order.back(), qint16(12004));
    }

    void oddBytesDoNotBreakTheTable() {
        // Every byte value in the texts, zero bytes as padding, and a price that is not a number.
        QByteArray bytes = test::fixtureFile({}, 3);
        // Record 1 gets bytes 0..255 over its whole length, record 2 all zeros, and record 3 a NaN
        // price.
        for (int i = 0; i < drugfile::kRecordSize; ++i)
            bytes[i] = char(i % 256);
        for (int i = 0; i < drugfile::kRecordSize; ++i)
            bytes[drugfile::kRecordSize + i] = '\0';
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(bytes.data() + 2 * drugfile::kRecordSize + drugfile::kPriceAt, &nan, 4);
        load(bytes);
        QCOMPARE(Drugs(1).TradeName.size(), 99); // bytes 1 .. 99: the leading zero byte counts as a blank
        // Zero bytes read as blanks, so a text of only zeros reads as an empty name and a blank
        // field.
        QCOMPARE(Drugs(2).TradeName, QString());
        QCOMPARE(DrugTradeNameField(2), QString(100, QLatin1Char(' ')));
        // Taking the amount off a NaN gives NaN, so the price passes through unchanged.
        QVERIFY(std::isnan(DrugPrice(3)));
        QCOMPARE(FindDrug(QStringLiteral("x")), qint16(0));
    }

    void unreadableFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("missing") << "missing.Dll";
    }
    // mkpath runs on every row, so the folder exists for the row that names it. The error must
    // carry both the fixed wording and the name of the path.
    void unreadableFile() {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        QString error;
        QVERIFY(!LoadDrugFileFrom(path(name), &error));
        QVERIFY(error.contains(name));
        QVERIFY(error.contains(QStringLiteral("Cannot read the drug file")));
    }

    // LoadDrugFile reads KVB.Dll from the current folder, so the case moves there and moves back
    // before any check. Record 1 stores 11.5 and shows 10.5, while a second adjustment would show
    // 9.5.
    void loadDrugFileAdjustsOnce() {
        // The program folder's file, read twice in one run: the price is adjusted once.
        const QString previous = QDir::currentPath();
        QVERIFY(test::writeFile(path(QStringLiteral("KVB.Dll")),
                                test::fixtureFile({{1, QStringLiteral("ONE"), {}, {}, 11.5f, 0, {}}}, 1)));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QString error;
        const bool first = LoadDrugFile(&error);
        const bool second = LoadDrugFile(&error);
        QDir::setCurrent(previous);
        QVERIFY2(first && second, qPrintable(error));
        QCOMPARE(DrugPrice(1), 10.5f);
    }

    // A folder named KVB.Dll stands where the file should be. It is removed before the checks run,
    // so a failed check cannot leave it in the way of later cases.
    void loadDrugFileReportsAnUnreadableFile() {
        const QString previous = QDir::currentPath();
        QFile::remove(path(QStringLiteral("KVB.Dll")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("KVB.Dll")));
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QString error;
        const bool ok = LoadDrugFile(&error);
        QDir::setCurrent(previous);
        QDir(m_dir.path()).rmdir(QStringLiteral("KVB.Dll"));
        QVERIFY(!ok);
        QVERIFY(error.contains(QStringLiteral("KVB.Dll")));
    }

    // A drug data file with no drug in it reads without a fault: the start says so, as for a missing
    // file, and the table stays empty.
    void loadDrugFileReportsAFileWithoutDrugs_data() {
        QTest::addColumn<qint64>("size");      // a file of this many zero bytes (sparse)...
        QTest::addColumn<int>("blankRecords"); // ...or of this many blank records
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("less than a record") << qint64(1000) << 0;
        // resize on a new file gives 4 GB of zeros without writing them, and the file must still
        // read as holding no drug.
        QTest::newRow("4 GB of nothing") << qint64(4) * 1024 * 1024 * 1024 << 0;
        QTest::newRow("blank records") << qint64(0) << 3;
    }
    void loadDrugFileReportsAFileWithoutDrugs() {
        QFETCH(qint64, size);
        QFETCH(int, blankRecords);
        const QString file = path(QStringLiteral("KVB.Dll"));
        QFile::remove(file);
        // The reset ensures a table left by an earlier load cannot make records() nonzero.
        ResetDrugTable();
        if (blankRecords > 0) {
            QVERIFY(test::writeFile(file, test::fixtureFile({}, blankRecords)));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QString error;
        const bool ok = LoadDrugFile(&error);
        QDir::setCurrent(previous);
        QFile::remove(file);
        QVERIFY(!ok);
        // The message is exact: Arabic, then English after a newline, with the absolute path
        // filled into both %1 by the single arg call.
        QCOMPARE(error,
                 QStringLiteral("ملف الادوية '%1' لا يحتوي على اي دواء: ضع ملف الادوية الكامل مكانه او اتصل "
                                "بنا\nThe drug file '%1' holds no drug record")
                     .arg(QFileInfo(file).absoluteFilePath()));
        QCOMPARE(DrugTableData().records(), 0);
    }

    // DrugPriceText rounds to two decimals and drops trailing zeros, so 9.950001 prints 9.95 and
    // 1234.567 prints 1234.57. -0.001 rounds to zero and prints as 0 with no sign.
    void priceText_data() {
        QTest::addColumn<float>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0f << "12";
        QTest::newRow("half") << 10.5f << "10.5";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("negative") << -0.5f << "-0.5";
        QTest::newRow("to the piastre") << 1234.567f << "1234.57";
        QTest::newRow("single precision noise") << 0.1f << "0.1";
        QTest::newRow("noise above") << 9.950001f << "9.95";
        QTest::newRow("noise below") << 33.599998f << "33.6";
        QTest::newRow("two decimals") << 12.35f << "12.35";
        QTest::newRow("a piastre") << 0.01f << "0.01";
        QTest::newRow("less than half a piastre below zero") << -0.001f << "0";
    }
    void priceText() {
        QFETCH(float, price);
        QFETCH(QString, text);
        QCOMPARE(DrugPriceText(price), text);
    }

    // PriceCents rounds to whole piastres. 4.415 is held in binary just under 4.415 yet gives 442,
    // and 0.29999998 gives 30.
    void priceCents_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("typed") << 12.5 << qint64(1250);
        QTest::newRow("a single's noise") << double(9.950001f) << qint64(995);
        QTest::newRow("a single just under") << double(0.29999998f) << qint64(30);
        QTest::newRow("a half piastre typed in binary just under") << 4.415 << qint64(442);
        QTest::newRow("negative") << -0.5 << qint64(-50);
        QTest::newRow("thousands") << 15999.99 << qint64(1599999);
    }
    void priceCents() {
        QFETCH(double, price);
        QFETCH(qint64, cents);
        QCOMPARE(PriceCents(price), cents);
        // NaN must give other cents than 0.
        QVERIFY(PriceCents(std::numeric_limits<double>::quiet_NaN()) != PriceCents(0));
    }

    // FoldArabic merges the alef forms into bare alef, ta marbuta into ha and alef maqsura into
    // ya. It drops diacritics, shadda, superscript alef and tatweel, lowers Latin case, and keeps
    // hamza on waw and yeh, other letters, digits and signs.
    void foldArabic_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("alef forms") << u"أإآٱا"_s << u"ااااا"_s;
        QTest::newRow("ta marbuta to ha") << u"كبسولة"_s << u"كبسوله"_s;
        QTest::newRow("alef maqsura to ya") << u"مستشفى"_s << u"مستشفي"_s;
        QTest::newRow("tashkeel dropped") << u"أُوجْمِينْتِينٌ"_s << u"اوجمينتين"_s;
        QTest::newRow("shadda and superscript alef dropped") << u"هٰذا مُرّ"_s << u"هذا مر"_s;
        QTest::newRow("tatweel dropped") << u"بـانـادول"_s << u"بانادول"_s;
        QTest::newRow("other letters kept") << u"ؤئءبتث"_s << u"ؤئءبتث"_s;
        QTest::newRow("Latin case-folded, digits and signs kept")
            << u"Extra 500 /إكسترا"_s << u"extra 500 /اكسترا"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void foldArabic() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(FoldArabic(text), folded);
    }

    // Only letters count, so Arabic-Indic digits and a lone fatha give false, while a presentation
    // form gives true.
    void hasArabicLetters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << u"بانادول"_s << true;
        QTest::newRow("mixed") << u"panadol بانادول"_s << true;
        QTest::newRow("English") << u"panadol 500"_s << false;
        QTest::newRow("Arabic-Indic digits") << u"٥٠٠"_s << false;
        QTest::newRow("a mark alone") << u"\u064E"_s << false;
        QTest::newRow("presentation form") << u"\uFE8D"_s << true;
        QTest::newRow("empty") << QString() << false;
    }
    void hasArabicLetters() {
        QFETCH(QString, text);
        QFETCH(bool, arabic);
        QCOMPARE(HasArabicLetters(text), arabic);
    }

    // ArabicSkeleton folds as FoldArabic does, then drops alef, waw and ya and squeezes runs of
    // one letter, so spellings with more or fewer vowels meet. For example, نيكسيوم and نكسيوم
    // both lose their vowel letters and give نكسم, and in ننون the nuns on either side of the waw
    // squeeze to one.
    void arabicSkeleton_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("skeleton");
        QTest::newRow("the list's transliteration") << u"بانادول"_s << u"بندل"_s;
        QTest::newRow("as pharmacists write it") << u"بنادول"_s << u"بندل"_s;
        QTest::newRow("alef with hamza, long vowels") << u"أوجمينتين"_s << u"جمنتن"_s;
        QTest::newRow("fewer vowels") << u"اوجمنتين"_s << u"جمنتن"_s;
        QTest::newRow("Nexium as listed") << u"نيكسيوم"_s << u"نكسم"_s;
        QTest::newRow("Nexium as typed") << u"نكسيوم"_s << u"نكسم"_s;
        QTest::newRow("doubled letters") << u"ماسساجي"_s << u"مسج"_s;
        QTest::newRow("a letter doubled across a vowel") << u"ننون"_s << u"ن"_s;
        QTest::newRow("digits kept as written") << u"أوجمينتين 1000"_s << u"جمنتن 1000"_s;
        QTest::newRow("surrounding blanks and a bare vowel") << u"  و بانادول  "_s << u"بندل"_s;
        QTest::newRow("ta marbuta and diacritics as FoldArabic") << u"كَبسولة"_s << u"كبسله"_s;
        QTest::newRow("vowels only") << u"اوي"_s << QString();
    }
    void arabicSkeleton() {
        QFETCH(QString, text);
        QFETCH(QString, skeleton);
        QCOMPARE(ArabicSkeleton(text), skeleton);
    }

    void arabicNamesAsTheSearchesCompareThem() {
        // The forms are worked out from the Arabic names the file holds in its spare field; records that
        // share a name share its forms.
        test::FixtureDrug augmentin{1, QStringLiteral("AUGMENTIN 1 GM"), {}, {}, 0, 0, {}};
        augmentin.arabicName = u"  أوجمينتين إس-600"_s;
        test::FixtureDrug again = augmentin;
        again.n = 2;
        again.tradeName = QStringLiteral("AUGMENTIN 625");
        test::FixtureDrug plain{3, QStringLiteral("PLAIN"), {}, {}, 0, 0, {}};
        load(test::fixtureFile({augmentin, again, plain}, 4));
        const DrugTable& t = DrugTableData();
        // The folded form drops the leading blanks and turns إ into ا. The skeleton also drops
        // that alef, giving س-600. Record 2 shares the name and so shares the form. Record 4 has
        // no name, and record 0 lies outside the table, so both give empty forms.
        QCOMPARE(FileText(t.foldedArabicName(1)), u"اوجمينتين اس-600"_s);
        QCOMPARE(FileText(t.arabicSkeleton(1)), u"جمنتن س-600"_s);
        QCOMPARE(FileText(t.arabicSkeleton(2)), u"جمنتن س-600"_s);
        QCOMPARE(FileText(t.foldedArabicName(3)), QString());
        QCOMPARE(FileText(t.arabicSkeleton(4)), QString());
        QCOMPARE(FileText(t.arabicSkeleton(0)), QString());
        // The trade name is what the table hands out as the name.
        QCOMPARE(Drugs(1).TradeName, QStringLiteral("AUGMENTIN 1 GM"));
    }

    // ContainsFolded looks for the typed text anywhere in the file text, in any case, and the
    // empty typed text is found. A typed character the code page cannot hold makes the search
    // fail. The long rows check a match past the sixteenth character and a match reached after
    // many partial starts.
    void containsFolded_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("any case") << "PANADOL EXTRA"
                                  << "dol ex" << true;
        QTest::newRow("at the start") << "PANADOL"
                                      << "pan" << true;
        QTest::newRow("at the end, past sixteen") << "AUGMENTIN 1 GM 14 F.C.TABS."
                                                  << "tabs." << true;
        QTest::newRow("a first letter seen often") << "AAAAAAAAAAAAAAAAAAAAAAAAAB"
                                                   << "ab" << true;
        QTest::newRow("not there") << "PANADOL"
                                   << "pax" << false;
        QTest::newRow("longer than the text") << "PAN"
                                              << "pana" << false;
        QTest::newRow("empty text typed") << "PANADOL"
                                          << "" << true;
        QTest::newRow("a character the code page lacks") << "PANADOL" << QStringLiteral("pan中") << false;
        QTest::newRow("Arabic") << "بانادول"
                                << "نادو" << true;
        QTest::newRow("accented Latin of the code page") << "crème"
                                                         << "CRÈME" << true;
    }
    void containsFolded() {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        // Both sides go through FileBytes into the file's code page. Its second argument is true
        // only for the typed side.
        QCOMPARE(ContainsFolded(FileBytes(text, false), FileBytes(typed, true)), found);
    }
};

// The test runs on a plain core application object, with no widgets.
QTEST_GUILESS_MAIN(TestDrugIndex)
#include "test_drug_index.moc"
