// Reading the drug data file into the table, the price adjustment and FindDrug.
#include "drugfile_fixture.h"
#include "drugindex/drug_index.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

using namespace darvel;
using namespace Qt::StringLiterals;

class TestDrugIndex : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void load(const QByteArray& bytes) {
        QVERIFY(test::writeFile(path(QStringLiteral("KVB.Dll")), bytes));
        QString error;
        QVERIFY2(LoadDrugFileFrom(path(QStringLiteral("KVB.Dll")), &error), qPrintable(error));
    }

  private slots:
    void init() { ResetDrugTable(); }
    void cleanupTestCase() { ResetDrugTable(); }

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
        load(test::fixtureFile({{record, QStringLiteral("X"), {}, {}, stored, 0, {}}}, 12000));
        QCOMPARE(DrugPrice(record), shown);
        QCOMPARE(Drugs(record).Price, shown);
    }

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
        QCOMPARE(DrugTradeNameField(0), QString(100, QLatin1Char(' ')));
        QCOMPARE(DrugTradeNameField(12001), QString(100, QLatin1Char(' ')));
        QCOMPARE(Drugs(0).TradeName, QString());
        QCOMPARE(Drugs(0).Price, 0.0f);
    }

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
        QCOMPARE(DrugPrice(3), -3.0f);
        QCOMPARE(DrugPrice(12000), -0.5f);
        QCOMPARE(DrugTradeNameField(3), QString(100, QLatin1Char(' ')));
    }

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
        bytes.chop(drugfile::kRecordSize - 700);
        load(bytes);
        QCOMPARE(FindDrug(QStringLiteral("SECOND")), qint16(2));
        QCOMPARE(DrugPrice(2), 2.0f);
        QCOMPARE(FindDrug(QStringLiteral("CUT")), qint16(0));
        QCOMPARE(Drugs(3).TradeName, QString());
    }

    void recordsPast12000AreNotRead() {
        load(test::fixtureFile({{12000, QStringLiteral("LAST"), {}, {}, 0, 0, {}}}, 12001));
        QCOMPARE(Drugs(12000).TradeName, QStringLiteral("LAST"));
    }

    void oddBytesDoNotBreakTheTable() {
        // Every byte value in the texts, zero bytes as padding, and a price that is not a number.
        QByteArray bytes = test::fixtureFile({}, 3);
        for (int i = 0; i < drugfile::kRecordSize; ++i)
            bytes[i] = char(i % 256);
        for (int i = 0; i < drugfile::kRecordSize; ++i)
            bytes[drugfile::kRecordSize + i] = '\0';
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::memcpy(bytes.data() + 2 * drugfile::kRecordSize + drugfile::kPriceAt, &nan, 4);
        load(bytes);
        QCOMPARE(Drugs(1).TradeName.size(), 99); // bytes 1 .. 99: the leading zero byte counts as a blank
        QCOMPARE(Drugs(2).TradeName, QString());
        QCOMPARE(DrugTradeNameField(2), QString(100, QLatin1Char(' ')));
        QVERIFY(std::isnan(DrugPrice(3)));
        QCOMPARE(FindDrug(QStringLiteral("x")), qint16(0));
    }

    void unreadableFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("missing") << "missing.Dll";
    }
    void unreadableFile() {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        QString error;
        QVERIFY(!LoadDrugFileFrom(path(name), &error));
        QVERIFY(error.contains(name));
        QVERIFY(error.contains(QStringLiteral("Cannot read the drug file")));
    }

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

    void priceText_data() {
        QTest::addColumn<float>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0f << "12";
        QTest::newRow("half") << 10.5f << "10.5";
        QTest::newRow("zero") << 0.0f << "0";
        QTest::newRow("negative") << -0.5f << "-0.5";
        QTest::newRow("seven digits") << 1234.567f << "1234.567";
        QTest::newRow("single precision noise") << 0.1f << "0.1";
    }
    void priceText() {
        QFETCH(float, price);
        QFETCH(QString, text);
        QCOMPARE(DrugPriceText(price), text);
    }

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

    void arabicNamesFoldedAtLoad() {
        test::FixtureDrug augmentin{1, QStringLiteral("AUGMENTIN 1 GM"), {}, {}, 0, 0, {}};
        augmentin.arabicName = u"  أوجمينتين إس-600"_s;
        test::FixtureDrug plain{2, QStringLiteral("PLAIN"), {}, {}, 0, 0, {}};
        load(test::fixtureFile({augmentin, plain}, 3));
        QCOMPARE(DrugTableData().foldedArabicName(1).toString(), u"اوجمينتين اس-600"_s);
        QCOMPARE(DrugTableData().foldedArabicName(2).toString(), QString());
        QCOMPARE(DrugTableData().foldedArabicName(3).toString(), QString());
        // The trade name is what the table hands out as the name.
        QCOMPARE(Drugs(1).TradeName, QStringLiteral("AUGMENTIN 1 GM"));
    }
};

QTEST_GUILESS_MAIN(TestDrugIndex)
#include "test_drug_index.moc"
