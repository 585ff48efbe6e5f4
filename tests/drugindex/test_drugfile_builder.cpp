// The drug data file builder: its pieces, and a run on the open drug list whose file the reader
// then loads.
#include "drugfile_builder.h"
#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"
#include "real_list.h"
#include "support/fixtures.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace darvel;
using test::FindDrug;

namespace {

// Tests the builder that turns the drug list's CSV rows into the fixed-size record file, then
// loads what it wrote through the reader and checks it. The early tests call single builder
// functions on small inputs: field encoding, pack count and pack text, price storage, choosing and
// ordering records, classifying products, cleaning names, reading rows. initTestCase builds the
// whole list once into a temporary directory, and the later tests read that one file. The loaded
// table is global state reached through DrugTableData, Drugs and FindDrug, so each test that reads
// it loads the built file itself, and cleanupTestCase clears it at the end. One test leaves a
// shortened file loaded, which is why the tests after it cannot rely on an earlier load.
QString decode(const QByteArray& bytes) {
    QString s;
    // The cast to unsigned char makes bytes 0x80-0xFF indexes 128-255 of the table; a signed char
    // would index below zero. Each byte gives one character, so a 10-byte field decodes to exactly
    // 10 characters, trailing blanks included.
    for (const char b : bytes)
        s += QChar(cp1256::kToUnicode[static_cast<unsigned char>(b)]);
    return s;
}

QByteArray readAll(const QString& path) {
    return test::readAllOf(path);
}

// The originator flag comes from isOriginator on the maker, as it would for a list row. With the
// default empty maker it is false, as the "no maker" row of isOriginator_data shows.
drugfile::DrugRow medicine(const QString& name, const QString& generic, const QString& company = QString()) {
    drugfile::DrugRow r;
    r.tradeName = name;
    r.genericName = generic;
    r.company = company;
    r.originator = drugfile::isOriginator(company);
    return r;
}

// Keeps the order of the rows, so a comparison with a QStringList checks the order of the chosen
// records as well as which ones they are.
QStringList tradeNames(const std::vector<drugfile::DrugRow>& rows) {
    QStringList names;
    for (const auto& r : rows)
        names << r.tradeName;
    return names;
}

// The entry of the loaded table with this trade name; 0 when none.
int recordNamed(const QString& name) {
    // Entries are numbered from 1, so 0 can mean not found. The scan is linear and the first
    // matching entry wins when a name occurs twice.
    for (int n = 1; n <= DrugTableData().records(); ++n)
        if (DrugTableData().tradeName(n) == name)
            return n;
    return 0;
}

} // namespace

// Holds one file built from the real list for the whole run. m_dir owns the temporary directory,
// so the built file and any cut copy written next to it are removed with the fixture.
class TestDrugfileBuilder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Filled by initTestCase: the path of the built file, the rows read from the list (withdrawn
    // and repeated ones included) and the builder's one-line summary.
    test::RealList m_list;

    // A failing QVERIFY2 here returns only from this helper. The calling test is marked failed,
    // but its later checks still run against whatever table is loaded.
    void loadBuilt() {
        QString error;
        QVERIFY2(LoadDrugFileFrom(m_list.file, &error), qPrintable(error));
    }
    // The rows of the list on sale.
    std::vector<const drugfile::DrugRow*> onSale() const {
        std::vector<const drugfile::DrugRow*> rows;
        for (const auto& r : m_list.rows)
            if (!r.withdrawn && !r.duplicate)
                rows.push_back(&r);
        return rows;
    }

  private slots:
    // Runs once, before any test function. An empty error string means the build succeeded, and
    // every later test depends on this file.
    void initTestCase() {
        const QString error = test::buildRealList(m_dir.filePath(QStringLiteral("KVB.Dll")), &m_list);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Clears the global table so nothing that runs after the tests sees the loaded data.
    void cleanupTestCase() { ResetDrugTable(); }

    // The expected field is padded to the width by the test function, so rows may leave out
    // trailing blanks. For example, "ABCDEFGHIJKL" loses its last two letters, and the four Arabic
    // letters are followed by six blanks. Characters the code page lacks become '?'. Tab, line
    // feed, carriage return, 0x01, U+0085 and 0x7F each become one blank:
    // A,tab,B,LF,C,CR,01,85,D,7F gives "A B C   D ", ten characters.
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
        // Width 10: the result must always be exactly 10 bytes, whether the text is shorter or
        // longer than that.
        const QByteArray bytes = drugfile::fieldBytes(text, 10);
        QCOMPARE(bytes.size(), 10);
        QCOMPARE(decode(bytes), field.leftJustified(10, QLatin1Char(' ')));
    }

    // The count is the number of units in the pack, not the strength. In "10 MG 10 DISCMELT" the
    // second 10 is taken; "20TABS." counts even though it is joined to the form. "3*28" multiplies
    // to 84. The "10X20 CM" size is skipped in favour of 12 patches. A volume alone, or "5 * 6 ML"
    // of ampoules, gives 0, as does a name with no number.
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

    // The pack text is the name from the count or form word onward, then " - " and the route. The
    // "(N/A)" mark is dropped from the sachet example. The balm with route UNKNOWN gives empty
    // text here, so that field stays blank.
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

    // 25 rows, every record number crossed with every price, including a zero price and the last
    // record number, 12000.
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
        // The file holds the price offset by an amount that depends on the record number, and
        // PriceAdjustment gives that amount. Subtracting it must give the list price back. The
        // result is compared as float because the file stores a float, so rounding in the double
        // subtraction is not counted.
        const float stored = drugfile::storedPrice(price, record);
        QCOMPARE(float(double(stored) - drugfile::PriceAdjustment(record)), float(price));
    }

    // Rows on sale come first, in trade-name order (AA, B, C). The withdrawn ones follow, also by
    // name ("0 (N/A)" sorts before "A (CANCELLED)"). With only five rows, the withdrawn ones are
    // still stored.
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

        // More rows than older copies read: after their 12000 come the other products on sale, the
        // withdrawn ones left out.
        std::vector<drugfile::DrugRow> many;
        // 12005 rows, of which N00000-N00002 are withdrawn. That leaves 12002 on sale, more than
        // kRecords, so all of them are stored and none of the withdrawn ones: the first is N00003,
        // index 11999 holds N12002, and the last is N12004.
        for (int i = 0; i < drugfile::kRecords + 5; ++i)
            many.push_back(row(qPrintable(QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0'))), i < 3));
        const auto all = drugfile::chooseRecords(many);
        QCOMPARE(int(all.size()), drugfile::kRecords + 2);
        QCOMPARE(all.front().tradeName, QStringLiteral("N00003"));
        QCOMPARE(all[drugfile::kRecords - 1].tradeName, QStringLiteral("N12002"));
        QCOMPARE(all.back().tradeName, QStringLiteral("N12004"));
        for (const auto& r : all)
            QVERIFY(!r.withdrawn);
        // And no more than the total asked for (entry numbers can count no more than 32767).
        QCOMPARE(int(drugfile::chooseRecords(many, 10, 20, 25).size()), 25);
    }

    // 12000 rows share one ingredient, one row has a second ingredient, and one is a cosmetic,
    // 12002 rows in all.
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
        // Trace: the shown part, indexes 0 to 9999, holds A00000-A09998 and the second
        // ingredient's brand at index 9999. A09999-A11998 fill indexes 10000-11999. After those,
        // the cosmetic and A11999 follow in name order, because "0" sorts before "A".
        const auto chosen = drugfile::chooseRecords(rows);
        QCOMPARE(int(chosen.size()), drugfile::kRecords + 2);
        QCOMPARE(chosen[drugfile::kShownRecords - 1].tradeName, QStringLiteral("ZYRTEC 10 TABS."));
        QCOMPARE(chosen[drugfile::kShownRecords - 2].tradeName, QStringLiteral("A09998"));
        QCOMPARE(chosen[drugfile::kShownRecords].tradeName, QStringLiteral("A09999"));
        for (int n = 0; n < drugfile::kRecords; ++n)
            QVERIFY(chosen[n].medicine);
        // The cream and the medicine left over follow, in trade-name order.
        QCOMPARE(chosen[drugfile::kRecords].tradeName, QStringLiteral("0 AAA CREAM"));
        QCOMPARE(chosen[drugfile::kRecords + 1].tradeName, QStringLiteral("A11999"));
    }

    // A route stated in the list is kept, but a SOAP route makes even an antiseptic-class product
    // a non-medicine. With route UNKNOWN the route is read from words in the name: inhaler and
    // dose-counter devices give INHALATION, nasal drops NASAL, eye drops EYE, lozenges MOUTH,
    // pre-filled pens INJECTION, and orodispersible films ORAL.SOLID. An antiseptic class alone
    // gives TOPICAL. A topical medicine without such a word keeps an empty route. Care classes and
    // a bare "." are not medicines and get no route.
    void classifyProduct_data() {
        QTest::addColumn<QString>("drugClass");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("medicine");
        QTest::addColumn<QString>("routeRead");
        QTest::newRow("a stated route") << "ANTIBIOTIC"
                                        << "ORAL.SOLID"
                                        << "X 500 MG 10 TABS." << true << "ORAL.SOLID";
        QTest::newRow("a stated route, a care class") << "SKIN CARE"
                                                      << "TOPICAL"
                                                      << "X CREAM" << false << "TOPICAL";
        QTest::newRow("soap") << "ANTISEPTIC"
                              << "SOAP"
                              << "X SOAP" << false << "SOAP";
        QTest::newRow("an inhaler") << "BRONCHODILATOR"
                                    << "UNKNOWN"
                                    << "VENTOLIN EVOHALER 100MCG/ACTUATION INHALER" << true << "INHALATION";
        QTest::newRow("a diskus") << "BRONCHODILATOR.GLUCOCORTICOID STEROID AND  LONG-ACTING B2 AGONIST"
                                  << "UNKNOWN"
                                  << "SERETIDE DISKUS 250/50MCG 28 DOSES" << true << "INHALATION";
        QTest::newRow("a turbuhaler")
            << "BRONCHODILATOR"
            << "UNKNOWN"
            << "SYMBICORT 160/4.5MCG/DOSE TURBUHALER 120 DOSES" << true << "INHALATION";
        QTest::newRow("nasal drops") << "NASAL CONGESTION.ADRENERGIC ALPHA-AGONIST"
                                     << "UNKNOWN"
                                     << "OTRIVIN 0.1% ADULT NASAL DROPS 15 ML" << true << "NASAL";
        QTest::newRow("eye drops") << "ANTIGLAUCOMA"
                                   << "UNKNOWN"
                                   << "ALPHAGAN P EYE DROPS 5 ML" << true << "EYE";
        QTest::newRow("lozenges") << "SORE THROAT"
                                  << "UNKNOWN"
                                  << "STREPSILS ORIGINAL 24 LOZENGES" << true << "MOUTH";
        QTest::newRow("a pen") << "DUAL GIP & GLP-1 AGONIST"
                               << "UNKNOWN"
                               << "MOUNJARO 10MG/0.5ML S.C. 4 PRE-FILLED PENS" << true << "INJECTION";
        QTest::newRow("films to swallow") << "SEXUAL TONIC"
                                          << "UNKNOWN"
                                          << "TADANERFI 20 MG 4 ORODISPERSIBLE FILMS" << true << "ORAL.SOLID";
        QTest::newRow("a topical medicine") << "ANTIFUNGALS.IMIDAZOLES"
                                            << "UNKNOWN"
                                            << "CANDISTAN 1% SOLUTION 20 ML" << true << "";
        QTest::newRow("a medicine's class alone")
            << "ANTISEPTIC"
            << "UNKNOWN"
            << "BETADINE SURGICAL SCRUB 7.5% 120 ML" << true << "TOPICAL";
        QTest::newRow("hair care") << "HAIR CARE"
                                   << "UNKNOWN"
                                   << "ACTIVE HAIR LOTION 250 ML" << false << "";
        QTest::newRow("a sun block") << "SUN BLOCK"
                                     << "UNKNOWN"
                                     << "ANTHELIOS XL SPF 50+ FLUID 50 ML" << false << "";
        QTest::newRow("infant milk") << "MILK PRODUCTS.FIRST STAGE (AGE 0-6 MONTHS)"
                                     << "UNKNOWN"
                                     << "APTAMIL 1 ADVANCE PREMIUM+ MILK 400 GM" << false << "";
        QTest::newRow("a skin care serum") << "SKIN CARE"
                                           << "UNKNOWN"
                                           << "AAPE RENEWAL SERUM 40 ML" << false << "";
        QTest::newRow("no class") << "."
                                  << "UNKNOWN"
                                  << "ABDOMINAL BELT" << false << "";
    }
    void classifyProduct() {
        QFETCH(QString, drugClass);
        QFETCH(QString, route);
        QFETCH(QString, name);
        QFETCH(bool, medicine);
        QFETCH(QString, routeRead);
        // isMedicine is checked against the same expected flag, so it and classifyProduct's
        // medicine field must give the same answer for every row.
        const drugfile::ProductKind kind = drugfile::classifyProduct(drugClass, route, name);
        QCOMPARE(kind.medicine, medicine);
        QCOMPARE(kind.route, routeRead);
        QCOMPARE(drugfile::isMedicine(drugClass, route, name), medicine);
    }

    // Words in the name outrank the route: a vial is an injection and sachets count as oral
    // liquid, even under route ORAL.SOLID. XR, "EXT. REL." and RETARD all mean extended release.
    // Lozenges under MOUTH fall to kOtherForm. An empty route with a name that has no form word
    // gives kFormNotSaid.
    void productForm_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("form");
        QTest::newRow("tablets") << "NEXIUM 40 MG 28 F.C.TABS."
                                 << "ORAL.SOLID" << int(drugfile::kOralSolid);
        QTest::newRow("a vial, whatever the route says") << "NEXIUM 40 MG POWDER FOR I.V. INF. VIAL"
                                                         << "ORAL.SOLID" << int(drugfile::kInjection);
        QTest::newRow("extended release") << "GLUCOPHAGE XR 500 MG 30 TABS."
                                          << "ORAL.SOLID" << int(drugfile::kExtendedRelease);
        QTest::newRow("extended release, spelt out") << "MAXOPHAGE XR 1000MG 30 EXT. REL. TABS."
                                                     << "ORAL.SOLID" << int(drugfile::kExtendedRelease);
        QTest::newRow("retard") << "BRUFEN RETARD 800 MG 20 MODIFIED R. F.C.TABS."
                                << "ORAL.SOLID" << int(drugfile::kExtendedRelease);
        QTest::newRow("sachets") << "ACTIFAST 50 MG 30 SACHETS"
                                 << "EFF" << int(drugfile::kOralLiquid);
        QTest::newRow("sachets the route calls solid") << "X 50 MG 10 SACHETS"
                                                       << "ORAL.SOLID" << int(drugfile::kOralLiquid);
        QTest::newRow("a syrup") << "BRUFEN 100MG/5ML SYRUP 150ML"
                                 << "ORAL.LIQUID" << int(drugfile::kOralLiquid);
        QTest::newRow("a gel") << "VOLTAREN 1% EMULGEL 50 GM"
                               << "TOPICAL" << int(drugfile::kTopical);
        QTest::newRow("nasal drops") << "OTRIVIN 0.1% ADULT NASAL DROPS 15 ML"
                                     << "NASAL" << int(drugfile::kEyeEarNose);
        QTest::newRow("eye drops") << "X EYE DROPS 5 ML"
                                   << "EYE" << int(drugfile::kEyeEarNose);
        QTest::newRow("suppositories") << "VOLTAREN 100MG 10 SUPP."
                                       << "RECTAL" << int(drugfile::kSuppository);
        QTest::newRow("an inhaler") << "VENTOLIN EVOHALER 100MCG/ACTUATION INHALER"
                                    << "INHALATION" << int(drugfile::kInhaled);
        QTest::newRow("lozenges") << "X LOZENGES 24 TAB"
                                  << "MOUTH" << int(drugfile::kOtherForm);
        QTest::newRow("nothing to go by") << "X"
                                          << "" << int(drugfile::kFormNotSaid);
    }
    void productForm() {
        QFETCH(QString, name);
        QFETCH(QString, route);
        QFETCH(int, form);
        // Compared as int because the data columns hold the enum values as ints.
        QCOMPARE(int(drugfile::productForm(name, route)), form);
    }

    // Slashes and dots at the edges of words are dropped, whether they trail or lead: "/مل" keeps
    // "مل", and "2/" keeps the 2. Dots and dashes inside a word are kept. Runs of blanks collapse
    // to one, the ends are trimmed, and a name of only slashes, dots and blanks becomes empty.
    void cleanArabicName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("a trailing slash") << "أوجمينتين /"
                                          << "أوجمينتين";
        QTest::newRow("dots and slashes alone") << "أوجمينتين . ./"
                                                << "أوجمينتين";
        QTest::newRow("a number left with its slash") << "أماريل م 2/"
                                                      << "أماريل م 2";
        QTest::newRow("a unit left with its slash") << "ألفيوتراك /مل إنه"
                                                    << "ألفيوتراك مل إنه";
        QTest::newRow("a dot after a word") << "أندوجليسيميك كسر 20 إكست. ريل"
                                            << "أندوجليسيميك كسر 20 إكست ريل";
        QTest::newRow("inner dashes and dots kept") << "أستونين-ه ن.بايد 6%"
                                                    << "أستونين-ه ن.بايد 6%";
        QTest::newRow("blanks") << "  بانادول   إكسترا "
                                << "بانادول إكسترا";
        QTest::newRow("nothing left") << " / . "
                                      << "";
    }
    void cleanArabicName() {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(drugfile::cleanArabicName(name), cleaned);
    }

    // Cases traced: a strength such as "40 MG" or "5%" is dropped, hydrochloride and HCl are
    // dropped but other salts are kept, and parts split on '+' or '/' are uppercased, trimmed,
    // sorted and merged when repeated. '/' inside the unit "W/V" and '+' inside brackets do not
    // split. "BETA- SITOSTEROL" is joined, and a text with no letter gives empty text.
    void normalIngredients_data() {
        QTest::addColumn<QString>("generic");
        QTest::addColumn<QString>("normal");
        QTest::newRow("one") << "ESOMEPRAZOLE"
                             << "ESOMEPRAZOLE";
        QTest::newRow("a strength in the name") << "ESOMEPRAZOLE 40 MG"
                                                << "ESOMEPRAZOLE";
        QTest::newRow("the hydrochloride") << "METFORMIN HYDROCHLORIDE"
                                           << "METFORMIN";
        QTest::newRow("HCl") << "BROMHEXINE HCL"
                             << "BROMHEXINE";
        QTest::newRow("another salt kept") << "DICLOFENAC POTASSIUM"
                                           << "DICLOFENAC POTASSIUM";
        QTest::newRow("sorted") << "METFORMIN+EMPAGLIFLOZIN"
                                << "EMPAGLIFLOZIN+METFORMIN";
        QTest::newRow("slashes between names") << "METFORMIN/EMPAGLIFLOZIN/LINAGLIPTIN"
                                               << "EMPAGLIFLOZIN+LINAGLIPTIN+METFORMIN";
        QTest::newRow("a slash in a unit is no separator") << "GLUCOSE 5% W/V"
                                                           << "GLUCOSE W/V";
        QTest::newRow("blanks and case") << "camphor+ menthol +eucalyptus"
                                         << "CAMPHOR+EUCALYPTUS+MENTHOL";
        QTest::newRow("a plus inside brackets") << "VITAMINS(A+D+E)+ZINC"
                                                << "VITAMINS(A+D+E)+ZINC";
        QTest::newRow("a blank after a dash") << "BETA- SITOSTEROL"
                                              << "BETA-SITOSTEROL";
        QTest::newRow("junk of no letter") << "?? ????? ???"
                                           << "";
        QTest::newRow("twice") << "ZINC+ZINC"
                               << "ZINC";
        // 60 A's, 30 B's and 20 C's give 112 characters joined. The result keeps the first two
        // parts (91 characters) and drops the C part whole rather than cutting it.
        QTest::newRow("longer than the field: whole ingredients only")
            << QString(60, QLatin1Char('A')) + "+" + QString(30, QLatin1Char('B')) + "+" +
                   QString(20, QLatin1Char('C'))
            << QString(60, QLatin1Char('A')) + "+" + QString(30, QLatin1Char('B'));
    }
    void normalIngredients() {
        QFETCH(QString, generic);
        QFETCH(QString, normal);
        QCOMPARE(drugfile::normalIngredients(generic), normal);
    }

    // normaliseNames works on the whole vector in place, so the spelling an ingredient or maker
    // gets depends on the other rows given with it.
    void normaliseNames() {
        // One spelling for each ingredient and maker, however the list writes it.
        auto row = [](const char* generic, const char* company) {
            drugfile::DrugRow r;
            r.tradeName = QStringLiteral("X");
            r.genericName = QString::fromUtf8(generic);
            r.company = QString::fromUtf8(company);
            return r;
        };
        std::vector<drugfile::DrugRow> rows = {
            row("PARACETAMOL(ACETAMINOPHEN)", "MUP > SMITHKLINE BEECHAM"),
            row("PARACETAMOL", "MUP > BEECHAM GROUP"),
            row("ACETAMINOPHEN+CAFFEINE", "GLAXO SMITHKLINE"),
            row("OMEGA 3", "GSK CONSUMER HEALTHCARE"),
            row("OMEGA-3", "MED CARE > EL NILE."),
            row("OMEGA3", "MEDCARE > EL NILE"),
            row("OMEGA 3", "MEDCARE > ELNILE"),
            row("SODIUMHYALURONATE", "MERCK SHARP & DOHME"),
            row("SODIUM HYALURONATE", "MSD"),
            row("SODIUM HYALURONATE", "SANOFI >"),
        };
        // Ingredients: the bare name takes the form with the bracketed synonym, and a mixture
        // naming the synonym is rewritten the same way and re-sorted; "OMEGA-3" and "OMEGA3"
        // become "OMEGA 3", and the run-together name is split. Makers: different licensor names
        // after '>' map to one, trailing dots and spacing are unified, an abbreviation and a full
        // name merge into "FULL (ABBR)", and a trailing '>' with nothing after it is dropped.
        drugfile::normaliseNames(rows);
        QStringList generics, companies;
        for (const auto& r : rows) {
            generics << r.genericName;
            companies << r.company;
        }
        QCOMPARE(generics,
                 (QStringList{"PARACETAMOL(ACETAMINOPHEN)", "PARACETAMOL(ACETAMINOPHEN)",
                              "CAFFEINE+PARACETAMOL(ACETAMINOPHEN)", "OMEGA 3", "OMEGA 3", "OMEGA 3",
                              "OMEGA 3", "SODIUM HYALURONATE", "SODIUM HYALURONATE", "SODIUM HYALURONATE"}));
        QCOMPARE(companies,
                 (QStringList{"MUP > GLAXO SMITHKLINE", "MUP > GLAXO SMITHKLINE", "GLAXO SMITHKLINE",
                              "GLAXO SMITHKLINE CONSUMER HEALTHCARE", "MEDCARE > EL NILE",
                              "MEDCARE > EL NILE", "MEDCARE > EL NILE", "MERCK SHARP & DOHME (MSD)",
                              "MERCK SHARP & DOHME (MSD)", "SANOFI"}));
    }

    // Called with 4 shown records and 6 records. The single-pack brand of the second ingredient
    // and three packs of the four-pack brand take the shown places, in name order. The
    // alphabetically first single-pack brand of the crowded ingredient, and the fourth pack,
    // follow.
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
    // Only one record is chosen. An originator's single pack outweighs a local brand of three
    // packs but not one of five; the local brand's first pack by name is taken then.
    void originatorBrandWeighsIn() {
        QFETCH(int, localPacks);
        QFETCH(QString, first);
        std::vector<drugfile::DrugRow> rows;
        for (int i = 1; i <= localPacks; ++i)
            rows.push_back(medicine(QStringLiteral("AZIMAX %1 TABS.").arg(i), "AZITHROMYCIN", "PHARCO"));
        rows.push_back(medicine("ZITHRO 500 MG 3 TABS.", "AZITHROMYCIN", "PFIZER > VIATRIS EGYPT"));
        const auto chosen = drugfile::chooseRecords(rows, 1, 1, 1);
        QCOMPARE(tradeNames(chosen), QStringList{first});
    }

    // The maker counts as an originator whether it is named alone, after '>' or before it. The
    // match is on whole names: a cosmetics house sharing a word, or a word merely containing a
    // known name, gives false, and so does an empty maker.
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

    // The key is the first word, uppercased, with withdrawal marks ignored and hyphens kept. A
    // leading word that is a number, has two letters, or is in the ingredient-word set takes the
    // next word with it ("1 2", "QV CREAM"). A one-word name stays as it is, even when that word
    // is an ingredient word.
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
        // Which words count as ingredient words is decided by the caller, not by brandKey.
        const QSet<QString> ingredientWords = {QStringLiteral("SODIUM"), QStringLiteral("CHLORIDE"),
                                               QStringLiteral("VITAMIN")};
        QCOMPARE(drugfile::brandKey(name, ingredientWords), brand);
    }

    // The header names the columns. A quoted field keeps its comma. "(CANCELLED)", "(N/A YET)",
    // even with no blank before it, and "(ILLEGAL IMPORT)" mark a row withdrawn, while a bare
    // IMPORT at the end of a name does not.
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

    // Only the trade name and the price decide a repeat: "75.0" and "75" are the same price even
    // though the maker and class are written differently. The first occurrence stays unmarked, and
    // the row at 80 is a separate pack.
    void aProductListedTwiceIsMarked() {
        // The same name at the same price is one product, however the second row writes the rest; at
        // another price it is another pack.
        QString error;
        const auto rows = drugfile::readDrugRows(
            QStringLiteral("commercial_name_en,commercial_name_ar,scientific_name,manufacturer,drug_class,"
                           "route,price_egp\n"
                           "SCAR NOT GEL 30 GM,x,SILICONE,LEVEN > VIDA TECH,C,TOPICAL,555.0\n"
                           "SEPTOLA 24 TAB,x,VITAMIN C,EP PHARMA > MARVEL,DIETRY,ORAL.SOLID,75.0\n"
                           "SCAR NOT GEL 30 GM,x,SILICONE,LEVEN > VIDA TECH,C,TOPICAL,555.0\n"
                           "SEPTOLA 24 TAB,x,VITAMIN C,MARVEL PHARMA > EP PHARMA,DIETARY,ORAL.SOLID,75\n"
                           "SEPTOLA 24 TAB,x,VITAMIN C,EP PHARMA > MARVEL,DIETRY,ORAL.SOLID,80\n"),
            &error);
        QCOMPARE(error, QString());
        QList<bool> repeats;
        for (const auto& r : rows)
            repeats << r.duplicate;
        QCOMPARE(repeats, (QList<bool>{false, false, true, true, false}));
    }

    // The arguments give 3 shown records, 5 records and a total of 20.
    void aRepeatIsStoredOnceAndMovesNoOtherRecord() {
        // Chosen as if it were two, so that the other records keep their places; its repeat's place goes
        // to the next product, and a repeat past the records older copies read is left out.
        auto row = [](const char* name, bool duplicate = false) {
            drugfile::DrugRow r;
            r.tradeName = QString::fromLatin1(name);
            r.genericName = QStringLiteral("X");
            r.route = QStringLiteral("ORAL.SOLID");
            r.duplicate = duplicate;
            return r;
        };
        // A brand of more packs is chosen first (repeats counted), then by name: BBBB, then EEEE and FFFF.
        const std::vector<drugfile::DrugRow> rows = {
            row("AAAA 1 TAB"), row("BBBB 1 TAB"),      row("BBBB 1 TAB", true), row("BBBB 2 TAB"),
            row("CCCC 1 TAB"), row("DDDD 1 TAB"),      row("EEEE 1 TAB"),       row("EEEE 1 TAB", true),
            row("FFFF 1 TAB"), row("FFFF 1 TAB", true)};
        QStringList stored;
        // Trace: places 1-3 go to BBBB 1, its repeat and BBBB 2, and places 4-5 to EEEE 1 and its
        // repeat. The repeats' places then go to the next brands in rank, FFFF and then AAAA. CCCC
        // and DDDD come after record 5, and FFFF's repeat, past record 5, is dropped: 10 rows, 7
        // stored.
        for (const auto& r : drugfile::chooseRecords(rows, 3, 5, 20))
            stored << r.tradeName;
        // Records 1-3 and 4-5 as chosen, the repeats' places to FFFF and AAAA, FFFF's repeat left out.
        QCOMPARE(stored, (QStringList{"BBBB 1 TAB", "FFFF 1 TAB", "BBBB 2 TAB", "EEEE 1 TAB", "AAAA 1 TAB",
                                      "CCCC 1 TAB", "DDDD 1 TAB"}));
    }

    // Each control character becomes one blank and inner blanks are not collapsed: "\r\n" followed
    // by a blank leaves three blanks in the maker, and "\n" after a blank leaves two in the trade
    // name. Only the ends are trimmed, which also clears U+0085 from the route and the tab from
    // the price.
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
        // packText collapses the double blank of the trade name: "SYRUP  120 ML" comes out as
        // "SYRUP 120 ML".
        QCOMPARE(drugfile::packText(r.tradeName, r.route), QStringLiteral("SYRUP 120 ML - ORAL.LIQUID"));
    }

    void missingColumn() {
        QString error;
        // The return value is ignored. Only the error text is checked, and it must name a column
        // the header lacks.
        drugfile::readDrugRows(QStringLiteral("commercial_name_en,price_egp\nA,1\n"), &error);
        QVERIFY(error.contains(QStringLiteral("commercial_name_ar")));
    }

    void realList() {
        // Every product on sale, each once: older copies' 12000 first, the rest after them.
        const std::size_t sale = onSale().size();
        // The list must hold more products on sale than kRecords, or the parts of this test past
        // record 12000 would check nothing.
        QVERIFY(sale > std::size_t(drugfile::kRecords));
        QVERIFY2(m_list.summary.contains(QStringLiteral("%1 records").arg(sale)), qPrintable(m_list.summary));
        QCOMPARE(m_list.summary.count(QLatin1Char('\n')), 0);
        const QByteArray bytes = readAll(m_list.file);
        // The file is nothing but records: its size is exactly the number on sale times the record
        // size.
        QCOMPARE(bytes.size(), qsizetype(sale) * drugfile::kRecordSize);
        loadBuilt();
        // A complete file makes every record searchable; compare aFileOf12000RecordsKeepsTheBound,
        // where a file cut to kRecords makes only kShownRecords searchable.
        QCOMPARE(DrugTableData().records(), int(sale));
        QCOMPARE(DrugTableData().searchable(), int(sale));

        struct Expected {
            const char* name;
            const char* generic;
            const char* company;
            float price;
        };
        const Expected some[] = {
            {"1 2 3 (ONE TWO THREE) 20 F.C.TABS.",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 10},
            {"1 2 3 (ONE TWO THREE) SUSP. 120 ML",
             "CHLORPHENIRAMINE+PARACETAMOL(ACETAMINOPHEN)+PSEUDOEPHEDRINE", "HIKMA PHARMA", 7},
            {"2HC F.C.T 20 TABLETS", "VITAMIN C (ASCORBIC ACID)", "ORGANIX > NOVACURE", 37},
            {"PANADOL EXTRA 24 F.C. TABS.", "CAFFEINE+PARACETAMOL(ACETAMINOPHEN)",
             "ALEXANDRIA > GLAXO SMITHKLINE", 54},
            {"GLUCOPHAGE 500 MG 50 F.C.TABS.", "METFORMIN", "MINA PHARM > MERCK SANTE-FRANCE", 60},
        };
        for (const Expected& e : some) {
            const int n = recordNamed(QString::fromLatin1(e.name));
            QVERIFY2(n > 0, e.name);
            const DrugRecord r = Drugs(n);
            QCOMPARE(r.GenericName, QString::fromLatin1(e.generic));
            QCOMPARE(r.Company, QString::fromLatin1(e.company));
            // Exact float comparison; the listed prices are whole numbers, which a float holds
            // exactly.
            QCOMPARE(r.Price, e.price);
        }
        const int oneTwoThree = recordNamed(QStringLiteral("1 2 3 (ONE TWO THREE) 20 F.C.TABS."));
        // ForValue holds the pack count (20 tablets) and TabCap the pack text; the suspension's
        // count is 0, as in packCount_data.
        QCOMPARE(Drugs(oneTwoThree).ForValue, qint16(20));
        QCOMPARE(Drugs(oneTwoThree).TabCap, QStringLiteral("20 F.C.TABS. - ORAL.SOLID"));
        QCOMPARE(Drugs(recordNamed(QStringLiteral("1 2 3 (ONE TWO THREE) SUSP. 120 ML"))).ForValue,
                 qint16(0));
        // A route the list leaves unknown, as the name says it.
        QCOMPARE(Drugs(recordNamed(QStringLiteral("OTRIVIN 0.1% ADULT NASAL DROPS 15 ML"))).TabCap,
                 QStringLiteral("DROPS 15 ML - NASAL"));
        // The Arabic name, cleaned, sits in the first spare text field.
        const int extra = recordNamed(QStringLiteral("1 2 3 (ONE TWO THREE) EXTRA 20 F.C.TABS."));
        // The Arabic name is read from the raw bytes of the record, 100 bytes from kSpareTextAt.
        // The record number is 1-based, hence the minus one.
        QCOMPARE(decode(bytes.mid(qsizetype(extra - 1) * drugfile::kRecordSize + drugfile::kSpareTextAt, 100))
                     .trimmed(),
                 QStringLiteral("1 2 3 إكسترا"));
        QCOMPARE(decode(bytes.mid(qsizetype(
                                      recordNamed(QStringLiteral("AUGMENTIN 1.2G VIAL FOR I.V. INJ./INF.")) -
                                      1) * drugfile::kRecordSize +
                                      drugfile::kSpareTextAt,
                                  100))
                     .trimmed(),
                 QStringLiteral("أوجمينتين"));

        // Records 1-10000 and 10001-12000 each in trade-name order but for the places of the repeats
        // of products the list holds twice (each filled by another product), nothing withdrawn
        // anywhere, and every record at its list price to the piastre.
        QHash<QString, double> listPrice;
        // Keyed by trade name, so the price found for a record is the one of its name on sale.
        for (const drugfile::DrugRow* r : onSale())
            listPrice.insert(r->tradeName, r->price);
        int repeats = 0, outOfOrder = 0;
        for (const auto& r : m_list.rows)
            repeats += r.duplicate ? 1 : 0;
        // The real list has exactly five repeats, and each may break the name order at the one
        // place it leaves to another product.
        QCOMPARE(repeats, 5);
        for (int n = 1; n <= DrugTableData().records(); ++n) {
            const DrugRecord r = Drugs(n);
            QVERIFY2(listPrice.contains(r.TradeName), qPrintable(r.TradeName));
            // Order is checked only inside each part: the comparison is skipped at record 10001
            // and at record 12001, where a new part starts over in name order.
            if (n > 1 && n != drugfile::kShownRecords + 1 && n != drugfile::kRecords + 1 &&
                Drugs(n - 1).TradeName > r.TradeName) {
                // An out-of-order pair past record 12000 fails at once; only the parts filled
                // around the repeats may have them.
                QVERIFY2(n <= drugfile::kRecords, qPrintable(r.TradeName));
                ++outOfOrder;
            }
            // Prices are compared in whole cents, so the small error of storing the price as a
            // float does not count.
            QVERIFY2(PriceCents(r.Price) == PriceCents(listPrice.value(r.TradeName)),
                     qPrintable(QStringLiteral("%1: %2").arg(r.TradeName).arg(double(r.Price))));
        }
        QVERIFY(outOfOrder <= repeats);
    }

    void everyProductOnSaleIsFound() {
        // By its exact trade name; among them the ones pharmacists dispense every day that older copies
        // could not find (records 10001-12000, route "UNKNOWN", or past the cut).
        loadBuilt();
        for (const drugfile::DrugRow* r : onSale()) {
            // FindDrug searches the loaded table; a 0 result means the name was not found.
            const qint16 n = FindDrug(r->tradeName);
            QVERIFY2(n != 0, qPrintable(r->tradeName));
            QCOMPARE(Drugs(n).TradeName, r->tradeName);
        }
        // This loop checks the list itself: each listed brand must have at least one pack on sale,
        // so the search above covered it.
        for (const char* brand :
             {"CONTROLOC", "KAPRON", "ADOL", "OTRIVIN", "STREPSILS", "VENTOLIN", "SERETIDE", "SYMBICORT",
              "ANTINAL", "CONGESTAL", "AUGMENTIN", "PANADOL", "NEXIUM"}) {
            int packs = 0;
            for (const drugfile::DrugRow* r : onSale())
                packs += r->tradeName.startsWith(QLatin1String(brand) + QLatin1Char(' ')) ? 1 : 0;
            QVERIFY2(packs > 0, brand);
        }
    }

    void olderCopiesFindMedicinesOnly() {
        // No care product pushes a medicine out of records 1-10000; the inhalers, nasal drops and
        // lozenges of route "UNKNOWN" are medicines that compete for them.
        QHash<QString, const drugfile::DrugRow*> byName;
        // Keyed by trade name; every record in the file must map back to a row on sale.
        for (const drugfile::DrugRow* r : onSale())
            byName.insert(r->tradeName, r);
        loadBuilt();
        int care = 0;
        for (int n = 1; n <= DrugTableData().records(); ++n) {
            const drugfile::DrugRow* r = byName.value(Drugs(n).TradeName);
            QVERIFY(r);
            // Only the first kShownRecords must be medicines. Care products may appear anywhere
            // after them.
            if (n <= drugfile::kShownRecords)
                QVERIFY2(r->medicine, qPrintable(r->tradeName));
            care += r->medicine ? 0 : 1;
        }
        // More than 1000 care products confirms they were stored, not dropped.
        QVERIFY(care > 1000); // they are all in the file, after record 12000
        // These device and lozenge products have route UNKNOWN in the list; they must still be
        // classed as medicines so they compete for the shown records.
        for (const char* name :
             {"VENTOLIN EVOHALER 100MCG/ACTUATION INHALER", "SERETIDE DISKUS 250/50MCG 60 DOSES",
              "OTRIVIN 0.1% ADULT NASAL SPRAY 10 ML", "STREPSILS ORIGINAL 24 LOZENGES",
              "SYMBICORT 160/4.5MCG/DOSE TURBUHALER 60 DOSES"})
            QVERIFY2(byName.value(QString::fromLatin1(name)) &&
                         byName.value(QString::fromLatin1(name))->medicine,
                     name);
    }

    void aFileOf12000RecordsKeepsTheBound() {
        // The built file cut to the records older copies read is searched as they search it.
        const QByteArray bytes =
            readAll(m_list.file).left(qsizetype(drugfile::kRecords) * drugfile::kRecordSize);
        const QString cut = m_dir.filePath(QStringLiteral("cut.Dll"));
        QFile f(cut);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        loadBuilt();
        // The names are read while the full file is loaded, because Drugs reads whichever table is
        // loaded at the time.
        const QString shown = Drugs(5).TradeName, loaded = Drugs(10001).TradeName,
                      after = Drugs(12001).TradeName;
        // Record 10001 is findable in the full file.
        QCOMPARE(int(FindDrug(loaded)), 10001);
        QString error;
        QVERIFY2(LoadDrugFileFrom(cut, &error), qPrintable(error));
        // With the cut file only the first kShownRecords are searchable. Record 10001 is still
        // loaded and readable, but FindDrug no longer finds it, and the name from record 12001 is
        // not found either.
        QCOMPARE(DrugTableData().searchable(), drugfile::kShownRecords);
        QCOMPARE(int(FindDrug(shown)), 5);
        QCOMPARE(int(FindDrug(loaded)), 0);
        QCOMPARE(Drugs(10001).TradeName, loaded);
        QCOMPARE(int(FindDrug(after)), 0);
    }

    void panadolExtraAndTheDemoBoardsDrugsArePickable() {
        // Older copies find them too.
        loadBuilt();
        // FindDrug must find each of these names within the shown records, so they are found even
        // in a file cut to kRecords.
        for (const char* name : {"PANADOL EXTRA 24 F.C. TABS.", "AUGMENTIN 1 GM 14 F.C.TABS.",
                                 "PANADOL ADVANCE 500 MG 24 F.C.TABS."}) {
            const qint16 n = FindDrug(QString::fromLatin1(name));
            QVERIFY2(n != 0 && n <= drugfile::kShownRecords, name);
        }
    }

    // Forms a user might type: the name as listed, the same name with a bare alef for the hamza
    // form, only its start, and other brands.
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
        // The entries whose folded Arabic name holds the folded text are the brand's packs on sale, all
        // of them: the Arabic name went into the spare field of the right records.
        QFETCH(QString, typed);
        QFETCH(QString, brand);
        loadBuilt();
        // The typed text is folded and turned into file bytes the same way the reader's folded
        // names are, so a plain substring search over the bytes finds matches.
        const std::string wanted = FileBytes(FoldArabic(typed), false);
        QStringList found;
        for (int n = 1; n <= DrugTableData().records(); ++n)
            if (DrugTableData().foldedArabicName(n).find(wanted) != std::string_view::npos)
                found << DrugTableData().tradeName(n);
        QStringList packs;
        for (const drugfile::DrugRow* r : onSale())
            if (r->tradeName.startsWith(brand + QLatin1Char(' ')))
                packs << r->tradeName;
        // Both lists are sorted, so only which packs were found counts, not the order of the
        // records.
        found.sort();
        packs.sort();
        QCOMPARE(found, packs);
    }

    void everyIngredientIsSearchableByOlderCopies() {
        // Each active ingredient of a medicine on sale has an entry in records 1-10000, its generic name
        // as the file holds it (code page, width).
        loadBuilt();
        QSet<QString> shown;
        for (int n = 1; n <= drugfile::kShownRecords; ++n)
            shown.insert(DrugTableData().genericName(n));
        QSet<QString> ingredients;
        for (const drugfile::DrugRow* r : onSale())
            if (r->medicine)
                ingredients.insert(
                    decode(drugfile::fieldBytes(r->genericName, drugfile::kTextWidth)).trimmed());
        // More than 5000 distinct ingredients guards against the check passing on a list that is
        // empty or nearly so.
        QVERIFY(ingredients.size() > 5000);
        QStringList missing;
        for (const QString& g : std::as_const(ingredients))
            if (!shown.contains(g))
                missing << g;
        // On failure the message lists only the first ten missing ingredients.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.mid(0, 10).join(QStringLiteral(" | "))));
    }

    void substitutesShareOneGenericName() {
        // The list's metformin brands (single ingredient, written two ways) share one generic name, and
        // every pack of Augmentin one maker that a search for "glaxo" finds.
        loadBuilt();
        QSet<QString> metformin;
        int augmentin = 0, glaxo = 0;
        for (int n = 1; n <= DrugTableData().records(); ++n) {
            const DrugRecord r = Drugs(n);
            // The three brands share one ingredient in the list, written two ways; normalising
            // must give all of them the single generic name METFORMIN.
            if (r.TradeName.startsWith(QLatin1String("GLUCOPHAGE ")) ||
                r.TradeName.startsWith(QLatin1String("CIDOPHAGE ")) ||
                r.TradeName.startsWith(QLatin1String("ALEXODIAB ")))
                metformin.insert(r.GenericName);
            if (r.TradeName.startsWith(QLatin1String("AUGMENTIN "))) {
                ++augmentin;
                glaxo += r.Company.contains(QLatin1String("GLAXO")) ? 1 : 0;
            }
        }
        QCOMPARE(metformin, QSet<QString>{QStringLiteral("METFORMIN")});
        // Twelve packs of the brand, each with a maker whose name contains the word a search for
        // "glaxo" matches.
        QCOMPARE(augmentin, 12);
        QCOMPARE(glaxo, augmentin);
    }

    void noFieldHoldsAControlCharacter() {
        const QByteArray bytes = readAll(m_list.file);
        // The whole file is checked, past record kRecords too; the size divides exactly by the
        // record size, as realList shows.
        const int records = int(bytes.size() / drugfile::kRecordSize);
        QVERIFY(records > drugfile::kRecords);
        // All five text fields are read at kTextWidth bytes each, from their offsets in each
        // record.
        const int fields[] = {drugfile::kTradeNameAt, drugfile::kGenericNameAt, drugfile::kCompanyAt,
                              drugfile::kSpareTextAt, drugfile::kTabCapAt};
        for (int n = 1; n <= records; ++n)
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

// Runs the private slots in order of declaration, without a GUI application. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDrugfileBuilder)
#include "test_drugfile_builder.moc"
