// The drug data file builder: its pieces, and a run on the open drug list whose file the reader
// then loads.
#include "drugfile_builder.h"
#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace darvel;

namespace {

QString decode(const QByteArray& bytes) {
    QString s;
    for (const char b : bytes)
        s += QChar(cp1256::kToUnicode[static_cast<unsigned char>(b)]);
    return s;
}

} // namespace

class TestDrugfileBuilder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

  private slots:
    void cleanupTestCase() { ResetDrugTable(); }

    void fieldBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field"); // decoded, blanks shown
        QTest::newRow("padded") << "GSK"
                                << "GSK" + QString(7, QLatin1Char(' '));
        QTest::newRow("cut at the width") << "ABCDEFGHIJKL"
                                          << "ABCDEFGHIJ";
        QTest::newRow("Arabic") << "دواء"
                                << "دواء";
        QTest::newRow("characters the code page lacks") << "A中ñB"
                                                        << "A??B      ";
    }
    void fieldBytes() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        const QByteArray bytes = drugfile::fieldBytes(text, 10);
        QCOMPARE(bytes.size(), 10);
        QCOMPARE(decode(bytes), field.leftJustified(10, QLatin1Char(' ')));
    }

    void packCount_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::newRow("count and form") << "1 2 3 (ONE TWO THREE) 20 F.C.TABS." << 20;
        QTest::newRow("strength first") << "ABILIFY 10 MG 10 DISCMELT ORALLY DIS.TABS. (N/A)" << 10;
        QTest::newRow("count joined to the form") << "ABSTAIN SR 150 MG 20TABS.(N/A YET)" << 20;
        QTest::newRow("strips times tablets") << "STIVARGA 40MG 3*28 F.C. TABS." << 84;
        QTest::newRow("patch size first") << "BLOODSTOP IX 10X20 CM 12 PATCHES" << 12;
        QTest::newRow("volume only") << "1 2 3 (ONE TWO THREE) SUSP. 120 ML" << 0;
        QTest::newRow("ampoule volume") << "PREMETTO SECRET HAIR AMP. 5 * 6 ML" << 0;
        QTest::newRow("no number") << "REGETAL CREAM" << 0;
    }
    void packCount() {
        QFETCH(QString, name);
        QFETCH(int, count);
        QCOMPARE(drugfile::packCount(name), count);
    }

    void packText() {
        QCOMPARE(drugfile::packText(QStringLiteral("ACILIGHT 150MG 30 FILM COATED TAB."),
                                    QStringLiteral("ORAL.SOLID")),
                 QStringLiteral("30 FILM COATED TAB. - ORAL.SOLID"));
        QCOMPARE(drugfile::packText(QStringLiteral("1 2 3 (ONE TWO THREE) SUSP. 120 ML"),
                                    QStringLiteral("ORAL.LIQUID")),
                 QStringLiteral("SUSP. 120 ML - ORAL.LIQUID"));
        QCOMPARE(
            drugfile::packText(QStringLiteral("LIPIKAR BAUME (BALM) AP+ 200 ML"), QStringLiteral("UNKNOWN")),
            QString());
        QCOMPARE(drugfile::packText(QStringLiteral("ACC 200MG 20 SACHETS (N/A)"), QStringLiteral("EFF")),
                 QStringLiteral("20 SACHETS - EFF"));
    }

    void storedPriceShowsTheListPrice_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<double>("price");
        for (int n : {1, 10, 123, 9999, 12000})
            for (double p : {10.5, 37.0, 0.0, 33.6, 1234.75})
                QTest::addRow("record %d, %g", n, p) << n << p;
    }
    void storedPriceShowsTheListPrice() {
        QFETCH(int, record);
        QFETCH(double, price);
        const float stored = drugfile::storedPrice(price, record);
        QCOMPARE(float(double(stored) - drugfile::PriceAdjustment(record)), float(price));
    }

    void withdrawnRowsGoLast() {
        auto row = [](const char* name, bool withdrawn) {
            drugfile::DrugRow r;
            r.tradeName = QString::fromLatin1(name);
            r.withdrawn = withdrawn;
            return r;
        };
        const auto chosen =
            drugfile::chooseRecords({row("C", false), row("A (CANCELLED)", true), row("B", false),
                                     row("0 (N/A)", true), row("AA", false)});
        QStringList names;
        for (const auto& r : chosen)
            names << r.tradeName;
        QCOMPARE(names, (QStringList{"AA", "B", "C", "0 (N/A)", "A (CANCELLED)"}));

        std::vector<drugfile::DrugRow> many;
        for (int i = 0; i < drugfile::kRecords + 5; ++i)
            many.push_back(row(qPrintable(QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0'))), i < 3));
        const auto capped = drugfile::chooseRecords(many);
        QCOMPARE(int(capped.size()), drugfile::kRecords);
        QCOMPARE(capped.front().tradeName, QStringLiteral("N00003"));
        QVERIFY(!capped.back().withdrawn);
    }

    void shownRecordsSpreadOverGenerics() {
        // More medicines than can be shown: a second ingredient's only brand beats the later brands of
        // a crowded one, and a cosmetic comes after every medicine.
        std::vector<drugfile::DrugRow> rows;
        for (int i = 0; i < drugfile::kRecords; ++i) {
            drugfile::DrugRow r;
            r.tradeName = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
            r.genericName = QStringLiteral("PARACETAMOL");
            rows.push_back(r);
        }
        drugfile::DrugRow z;
        z.tradeName = QStringLiteral("ZYRTEC 10 TABS.");
        z.genericName = QStringLiteral("CETIRIZINE");
        rows.push_back(z);
        drugfile::DrugRow cream;
        cream.tradeName = QStringLiteral("0 AAA CREAM");
        cream.genericName = QStringLiteral("GLYCERIN");
        cream.medicine = false;
        rows.push_back(cream);
        const auto chosen = drugfile::chooseRecords(rows);
        QCOMPARE(int(chosen.size()), drugfile::kRecords);
        QCOMPARE(chosen[drugfile::kShownRecords - 1].tradeName, QStringLiteral("ZYRTEC 10 TABS."));
        QCOMPARE(chosen[drugfile::kShownRecords - 2].tradeName, QStringLiteral("A09998"));
        QCOMPARE(chosen[drugfile::kShownRecords].tradeName, QStringLiteral("A09999"));
        for (const auto& r : chosen)
            QVERIFY(r.medicine);
        QVERIFY(!drugfile::isMedicine(QStringLiteral("SKIN CARE"), QStringLiteral("TOPICAL")));
        QVERIFY(!drugfile::isMedicine(QStringLiteral("ANTIBIOTIC"), QStringLiteral("UNKNOWN")));
        QVERIFY(drugfile::isMedicine(QStringLiteral("ANTIBIOTIC"), QStringLiteral("ORAL.SOLID")));
    }

    void marksAreRecognised() {
        QString error;
        const auto rows =
            drugfile::readDrugRows(QStringLiteral("commercial_name_en,commercial_name_ar,scientific_name,"
                                                  "manufacturer,drug_class,route,price_egp\n"
                                                  "A 20 TABS. (CANCELLED),x,G,\"M, CO\",C,ORAL.SOLID,1.5\n"
                                                  "B SYRUP(N/A YET),x,G,M,C,ORAL.LIQUID,2\n"
                                                  "C (ILLEGAL IMPORT),x,G,M,C,TOPICAL,3\n"
                                                  "SULFAX COLD SPRAY 200 ML IMPORT,x,G,M,C,SPRAY,4\n"),
                                   &error);
        QCOMPARE(error, QString());
        QCOMPARE(int(rows.size()), 4);
        QVERIFY(rows[0].withdrawn && rows[1].withdrawn && rows[2].withdrawn);
        QVERIFY(!rows[3].withdrawn);
        QCOMPARE(rows[0].company, QStringLiteral("M, CO"));
        QCOMPARE(rows[0].price, 1.5);
    }

    void missingColumn() {
        QString error;
        drugfile::readDrugRows(QStringLiteral("commercial_name_en,price_egp\nA,1\n"), &error);
        QVERIFY(error.contains(QStringLiteral("commercial_name_ar")));
    }

    void realList() {
        const QString out = m_dir.filePath(QStringLiteral("KVB.Dll"));
        QProcess tool;
        tool.start(QStringLiteral(DRUGFILE_TOOL), {QStringLiteral(DRUG_LIST_CSV), out});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        const QString summary = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
        QVERIFY2(summary.contains(QStringLiteral("12000 records")), qPrintable(summary));
        QCOMPARE(summary.count(QLatin1Char('\n')), 0);

        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), qsizetype(drugfile::kRecords) * drugfile::kRecordSize);
        // The Arabic name sits in the first spare text field.
        QCOMPARE(decode(bytes.mid(drugfile::kRecordSize + drugfile::kSpareTextAt, 100)).trimmed(),
                 QStringLiteral("1 2 3 إكسترا"));

        QString error;
        QVERIFY2(LoadDrugFileFrom(out, &error), qPrintable(error));
        struct Expected {
            const char* name;
            const char* generic;
            const char* company;
            float price;
        };
        const Expected first[] = {
            {"1 2 3 (ONE TWO THREE) 20 F.C.TABS.",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 10},
            {"1 2 3 (ONE TWO THREE) EXTRA 20 F.C.TABS.",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 64},
            {"1 2 3 (ONE TWO THREE) SUSP. 120 ML",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 7},
            {"2HC F.C.T 20 TABLETS", "VITAMIN C 1 GM", "ORGANIX > NOVACURE", 37},
        };
        for (int i = 0; i < 4; ++i) {
            const DrugRecord r = Drugs(i + 1);
            QCOMPARE(r.TradeName, QString::fromLatin1(first[i].name));
            QCOMPARE(r.GenericName, QString::fromLatin1(first[i].generic));
            QCOMPARE(r.Company, QString::fromLatin1(first[i].company));
            QCOMPARE(r.Price, first[i].price);
        }
        QCOMPARE(Drugs(1).ForValue, qint16(20));
        QCOMPARE(Drugs(1).TabCap, QStringLiteral("20 F.C.TABS. - ORAL.SOLID"));
        QCOMPARE(Drugs(3).ForValue, qint16(0));
        QCOMPARE(FindDrug(QStringLiteral("2HC F.C.T 20 TABLETS")), qint16(4));

        // The shown entries: nothing withdrawn, in trade-name order, each at its list price. A stored
        // single that is larger than the price has coarser steps, so a few prices can only come back
        // as the nearest value one step away.
        QHash<QString, QString> listPrice;
        for (const auto& row : drugfile::parseCsv(QString::fromUtf8([] {
                 QFile csv(QStringLiteral(DRUG_LIST_CSV));
                 return csv.open(QIODevice::ReadOnly) ? csv.readAll() : QByteArray();
             }())))
            if (row.size() >= 7 && !listPrice.contains(row[0]))
                listPrice.insert(row[0], row[6]);
        const QRegularExpression mark(QStringLiteral(R"(\((CANCELLED|N/A|N/A YET|ILLEGAL IMPORT)\))"));
        int unlike = 0, offByAStep = 0;
        for (int n = 1; n <= drugfile::kShownRecords; ++n) {
            const DrugRecord r = Drugs(n);
            QVERIFY2(!r.TradeName.isEmpty(), qPrintable(QString::number(n)));
            QVERIFY2(!mark.match(r.TradeName).hasMatch(), qPrintable(r.TradeName));
            if (n > 1)
                QVERIFY2(Drugs(n - 1).TradeName <= r.TradeName, qPrintable(r.TradeName));
            const double list = listPrice.value(r.TradeName).toDouble();
            if (r.Price == float(list))
                continue;
            const float stored = float(list + drugfile::PriceAdjustment(n));
            const double step = std::nextafter(stored, 1e30f) - stored;
            if (std::abs(double(r.Price) - list) <= step)
                ++offByAStep;
            else
                ++unlike;
        }
        QCOMPARE(unlike, 0);
        QVERIFY2(offByAStep < drugfile::kShownRecords / 100, qPrintable(QString::number(offByAStep)));
    }
};

QTEST_GUILESS_MAIN(TestDrugfileBuilder)
#include "test_drugfile_builder.moc"
