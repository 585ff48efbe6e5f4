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

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

drugfile::DrugRow medicine(const QString& name, const QString& generic, const QString& company = QString()) {
    drugfile::DrugRow r;
    r.tradeName = name;
    r.genericName = generic;
    r.company = company;
    r.originator = drugfile::isOriginator(company);
    return r;
}

QStringList tradeNames(const std::vector<drugfile::DrugRow>& rows) {
    QStringList names;
    for (const auto& r : rows)
        names << r.tradeName;
    return names;
}

// The entry 1 .. 12000 of the loaded table with this trade name; 0 when none.
int recordNamed(const QString& name) {
    for (int n = 1; n <= drugfile::kRecords; ++n)
        if (DrugTableData().tradeName(n) == name)
            return n;
    return 0;
}

} // namespace

class TestDrugfileBuilder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_built;   // the file the tool wrote from the open drug list
    QString m_summary; // the line it printed
    std::vector<drugfile::DrugRow> m_listRows;

    void loadBuilt() {
        QString error;
        QVERIFY2(LoadDrugFileFrom(m_built, &error), qPrintable(error));
    }

  private slots:
    void initTestCase() {
        m_built = m_dir.filePath(QStringLiteral("KVB.Dll"));
        QProcess tool;
        tool.start(QStringLiteral(DRUGFILE_TOOL), {QStringLiteral(DRUG_LIST_CSV), m_built});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 0);
        m_summary = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
        QString error;
        m_listRows =
            drugfile::readDrugRows(QString::fromUtf8(readAll(QStringLiteral(DRUG_LIST_CSV))), &error);
        QCOMPARE(error, QString());
    }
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
        QTest::newRow("control characters as blanks")
            << QStringLiteral("A\tB\nC\r\x01\u0085D\x7f") << "A B C   D ";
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

    void moreUsedBrandsTakeTheRoom() {
        // Two ingredients; after each has its most used product, the room left goes to the brand with
        // the most packs, not to the alphabetically first one.
        const auto chosen = drugfile::chooseRecords(
            {medicine("ABCD 10 TABS.", "AMOXICILLIN"), medicine("ZEDOX 250 MG 10 CAPS.", "AMOXICILLIN"),
             medicine("ZEDOX 500 MG 10 CAPS.", "AMOXICILLIN"), medicine("ZEDOX SUSP. 60 ML", "AMOXICILLIN"),
             medicine("ZEDOX FORTE SUSP. 100 ML", "AMOXICILLIN"), medicine("YAKIN 10 TABS.", "FAMOTIDINE")},
            4, 6);
        QCOMPARE(tradeNames(chosen),
                 (QStringList{"YAKIN 10 TABS.", "ZEDOX 250 MG 10 CAPS.", "ZEDOX 500 MG 10 CAPS.",
                              "ZEDOX FORTE SUSP. 100 ML", "ABCD 10 TABS.", "ZEDOX SUSP. 60 ML"}));
    }

    void originatorBrandWeighsIn_data() {
        QTest::addColumn<int>("localPacks");
        QTest::addColumn<QString>("first");
        QTest::newRow("an originator's single pack before three local ones") << 3 << "ZITHRO 500 MG 3 TABS.";
        QTest::newRow("but not before five") << 5 << "AZIMAX 1 TABS.";
    }
    void originatorBrandWeighsIn() {
        QFETCH(int, localPacks);
        QFETCH(QString, first);
        std::vector<drugfile::DrugRow> rows;
        for (int i = 1; i <= localPacks; ++i)
            rows.push_back(medicine(QStringLiteral("AZIMAX %1 TABS.").arg(i), "AZITHROMYCIN", "PHARCO"));
        rows.push_back(medicine("ZITHRO 500 MG 3 TABS.", "AZITHROMYCIN", "PFIZER > VIATRIS EGYPT"));
        const auto chosen = drugfile::chooseRecords(rows, 1, 1);
        QCOMPARE(tradeNames(chosen), QStringList{first});
    }

    void isOriginator_data() {
        QTest::addColumn<QString>("maker");
        QTest::addColumn<bool>("originator");
        QTest::newRow("the company itself") << "PFIZER" << true;
        QTest::newRow("made under licence") << "MUP > SMITHKLINE BEECHAM" << true;
        QTest::newRow("licensor named first") << "MINA PHARM > MERCK SANTE-FRANCE" << true;
        QTest::newRow("Roche") << "F.HOFFMAN LA ROCHE" << true;
        QTest::newRow("the cosmetics house") << "LA ROCHE-POSAY" << false;
        QTest::newRow("a local maker") << "EVA PHARMA" << false;
        QTest::newRow("a local maker for a distributor") << "EGPI > MEDISAVE DEVELOPED" << false;
        QTest::newRow("a name only containing one") << "PHARMERCKX" << false;
        QTest::newRow("no maker") << "" << false;
    }
    void isOriginator() {
        QFETCH(QString, maker);
        QFETCH(bool, originator);
        QCOMPARE(drugfile::isOriginator(maker), originator);
    }

    void brandKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("brand");
        QTest::newRow("first word") << "PANADOL EXTRA 24 F.C. TABS."
                                    << "PANADOL";
        QTest::newRow("hyphenated") << "CO-DIOVAN 80/12.5 MG 14 TABS."
                                    << "CO-DIOVAN";
        QTest::newRow("withdrawal mark ignored") << "FLAGYL 250MG 20 TAB. (N/A)"
                                                 << "FLAGYL";
        QTest::newRow("lower case") << "Panadol Extra"
                                    << "PANADOL";
        QTest::newRow("a number") << "1 2 3 (ONE TWO THREE) 20 F.C.TABS."
                                  << "1 2";
        QTest::newRow("a short word") << "QV CREAM 100 GM"
                                      << "QV CREAM";
        QTest::newRow("an ingredient's word") << "SODIUM CHLORIDE 0.9% 500 ML"
                                              << "SODIUM CHLORIDE";
        QTest::newRow("one word") << "VITAMIN"
                                  << "VITAMIN";
    }
    void brandKey() {
        QFETCH(QString, name);
        QFETCH(QString, brand);
        const QSet<QString> ingredientWords = {QStringLiteral("SODIUM"), QStringLiteral("CHLORIDE"),
                                               QStringLiteral("VITAMIN")};
        QCOMPARE(drugfile::brandKey(name, ingredientWords), brand);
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

    void controlCharactersBecomeBlanks() {
        // Line feeds and tabs inside quoted fields of every column; ends are trimmed after blanking.
        QString error;
        const auto rows = drugfile::readDrugRows(
            QStringLiteral("commercial_name_en,commercial_name_ar,scientific_name,manufacturer,drug_class,"
                           "route,price_egp\n"
                           "\"PLUTO SYRUP \n120 ML\",\"بلوتو\t\",\"FOLIC ACID+\nVITAMIN B12\","
                           "\"ROWAD\r\n > INSPIRE\",\"VITAMIN\x01\",\"ORAL.LIQUID\u0085\",\"12\t\"\n"),
            &error);
        QCOMPARE(error, QString());
        QCOMPARE(int(rows.size()), 1);
        const drugfile::DrugRow& r = rows[0];
        QCOMPARE(r.tradeName, QStringLiteral("PLUTO SYRUP  120 ML"));
        QCOMPARE(r.arabicName, QStringLiteral("بلوتو"));
        QCOMPARE(r.genericName, QStringLiteral("FOLIC ACID+ VITAMIN B12"));
        QCOMPARE(r.company, QStringLiteral("ROWAD   > INSPIRE"));
        QCOMPARE(r.route, QStringLiteral("ORAL.LIQUID"));
        QCOMPARE(r.price, 12.0);
        QVERIFY(r.medicine);
        QCOMPARE(drugfile::packText(r.tradeName, r.route), QStringLiteral("SYRUP 120 ML - ORAL.LIQUID"));
    }

    void missingColumn() {
        QString error;
        drugfile::readDrugRows(QStringLiteral("commercial_name_en,price_egp\nA,1\n"), &error);
        QVERIFY(error.contains(QStringLiteral("commercial_name_ar")));
    }

    void realList() {
        QVERIFY2(m_summary.contains(QStringLiteral("12000 records")), qPrintable(m_summary));
        QCOMPARE(m_summary.count(QLatin1Char('\n')), 0);

        const QByteArray bytes = readAll(m_built);
        QCOMPARE(bytes.size(), qsizetype(drugfile::kRecords) * drugfile::kRecordSize);
        loadBuilt();
        struct Expected {
            const char* name;
            const char* generic;
            const char* company;
            float price;
        };
        const Expected some[] = {
            {"1 2 3 (ONE TWO THREE) 20 F.C.TABS.",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 10},
            {"1 2 3 (ONE TWO THREE) EXTRA 20 F.C.TABS.",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 64},
            {"1 2 3 (ONE TWO THREE) SUSP. 120 ML",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 7},
            {"2HC F.C.T 20 TABLETS", "VITAMIN C 1 GM", "ORGANIX > NOVACURE", 37},
        };
        for (const Expected& e : some) {
            const int n = recordNamed(QString::fromLatin1(e.name));
            QVERIFY2(n > 0, e.name);
            const DrugRecord r = Drugs(n);
            QCOMPARE(r.GenericName, QString::fromLatin1(e.generic));
            QCOMPARE(r.Company, QString::fromLatin1(e.company));
            QCOMPARE(r.Price, e.price);
        }
        const int oneTwoThree = recordNamed(QStringLiteral("1 2 3 (ONE TWO THREE) 20 F.C.TABS."));
        QCOMPARE(Drugs(oneTwoThree).ForValue, qint16(20));
        QCOMPARE(Drugs(oneTwoThree).TabCap, QStringLiteral("20 F.C.TABS. - ORAL.SOLID"));
        QCOMPARE(Drugs(recordNamed(QStringLiteral("1 2 3 (ONE TWO THREE) SUSP. 120 ML"))).ForValue,
                 qint16(0));
        // The Arabic name sits in the first spare text field.
        const int extra = recordNamed(QStringLiteral("1 2 3 (ONE TWO THREE) EXTRA 20 F.C.TABS."));
        QCOMPARE(decode(bytes.mid(qsizetype(extra - 1) * drugfile::kRecordSize + drugfile::kSpareTextAt, 100))
                     .trimmed(),
                 QStringLiteral("1 2 3 إكسترا"));
        const int vitaminC = recordNamed(QStringLiteral("2HC F.C.T 20 TABLETS"));
        QVERIFY(vitaminC <= drugfile::kShownRecords);
        QCOMPARE(FindDrug(QStringLiteral("2HC F.C.T 20 TABLETS")), qint16(vitaminC));

        // The shown entries: nothing withdrawn, in trade-name order, each at its list price. A stored
        // single that is larger than the price has coarser steps, so a few prices can only come back
        // as the nearest value one step away.
        QHash<QString, QString> listPrice;
        for (const auto& row :
             drugfile::parseCsv(QString::fromUtf8(readAll(QStringLiteral(DRUG_LIST_CSV))))) {
            const QString name = drugfile::blankControls(row.value(0)).trimmed();
            if (row.size() >= 7 && !listPrice.contains(name))
                listPrice.insert(name, row[6]);
        }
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

    void wellKnownBrandsAreSearchable_data() {
        QTest::addColumn<QString>("brand");
        for (const char* brand :
             {"AUGMENTIN", "PANADOL", "CATAFLAM", "NEXIUM",   "GLUCOPHAGE", "LIPITOR", "CRESTOR",
              "ZITHROMAX", "PLAVIX",  "FLAGYL",   "VOLTAREN", "BRUFEN",     "CONCOR",  "NORVASC",
              "KETOFAN",   "ZYRTEC",  "KLACID",   "LYRICA",   "JANUVIA",    "TELFAST", "AMARYL"})
            QTest::newRow(brand) << QString::fromLatin1(brand);
    }
    void wellKnownBrandsAreSearchable() {
        // Every pack of the brand that is a medicine on sale can be found by its exact name.
        QFETCH(QString, brand);
        loadBuilt();
        int packs = 0;
        for (const auto& r : m_listRows) {
            if (!r.tradeName.startsWith(brand + QLatin1Char(' ')) || r.withdrawn || !r.medicine)
                continue;
            ++packs;
            QVERIFY2(FindDrug(r.tradeName) != 0, qPrintable(r.tradeName));
        }
        QVERIFY(packs > 0);
    }

    void panadolExtraAndTheDemoBoardsDrugsArePickable() {
        loadBuilt();
        for (const char* name : {"PANADOL EXTRA 24 F.C. TABS.", "AUGMENTIN 1 GM 14 F.C.TABS.",
                                 "PANADOL ADVANCE 500 MG 24 F.C.TABS."})
            QVERIFY2(FindDrug(QString::fromLatin1(name)) != 0, name);
    }

    void arabicNamesReachTheBrands_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("brand");
        QTest::newRow("as listed") << QStringLiteral("أوجمينتين") << "AUGMENTIN";
        QTest::newRow("bare alef") << QStringLiteral("اوجمينتين") << "AUGMENTIN";
        QTest::newRow("the start") << QStringLiteral("اوجمين") << "AUGMENTIN";
        QTest::newRow("Panadol") << QStringLiteral("بانادول") << "PANADOL";
        QTest::newRow("Cataflam") << QStringLiteral("كاتافلام") << "CATAFLAM";
    }
    void arabicNamesReachTheBrands() {
        // The shown entries whose Arabic name holds the folded text are the brand's packs on sale, all
        // of them: the Arabic name went into the spare field of the right records.
        QFETCH(QString, typed);
        QFETCH(QString, brand);
        loadBuilt();
        const QString wanted = FoldArabic(typed);
        QStringList found;
        for (int n = 1; n <= drugfile::kShownRecords; ++n)
            if (DrugTableData().foldedArabicName(n).contains(wanted))
                found << DrugTableData().tradeName(n).toString();
        QStringList packs;
        for (const auto& r : m_listRows)
            if (r.tradeName.startsWith(brand + QLatin1Char(' ')) && !r.withdrawn && r.medicine)
                packs << r.tradeName;
        packs.sort();
        QCOMPARE(found, packs);
    }

    void everyIngredientIsSearchable() {
        // Each active ingredient of a medicine on sale has a shown entry, its generic name as the file
        // holds it (code page, width).
        loadBuilt();
        QSet<QString> shown;
        for (int n = 1; n <= drugfile::kShownRecords; ++n)
            shown.insert(DrugTableData().genericName(n).toString().simplified().toUpper());
        QSet<QString> ingredients;
        for (const auto& r : m_listRows)
            if (!r.withdrawn && r.medicine)
                ingredients.insert(
                    decode(drugfile::fieldBytes(r.genericName, drugfile::kTextWidth)).simplified().toUpper());
        QVERIFY(ingredients.size() > 6000);
        QStringList missing;
        for (const QString& g : std::as_const(ingredients))
            if (!shown.contains(g))
                missing << g;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.mid(0, 10).join(QStringLiteral(" | "))));
    }

    void noFieldHoldsAControlCharacter() {
        const QByteArray bytes = readAll(m_built);
        QCOMPARE(bytes.size(), qsizetype(drugfile::kRecords) * drugfile::kRecordSize);
        const int fields[] = {drugfile::kTradeNameAt, drugfile::kGenericNameAt, drugfile::kCompanyAt,
                              drugfile::kSpareTextAt, drugfile::kTabCapAt};
        for (int n = 1; n <= drugfile::kRecords; ++n)
            for (const int at : fields) {
                const QString text =
                    decode(bytes.mid(qsizetype(n - 1) * drugfile::kRecordSize + at, drugfile::kTextWidth));
                for (const QChar c : text)
                    QVERIFY2(
                        c.category() != QChar::Other_Control,
                        qPrintable(QStringLiteral("record %1 at %2: %3").arg(n).arg(at).arg(text.trimmed())));
            }
    }
};

QTEST_GUILESS_MAIN(TestDrugfileBuilder)
#include "test_drugfile_builder.moc"
