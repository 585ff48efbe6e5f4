// The drug lookup window on the drug data file built from the open drug list: brands found as
// pharmacists spell them in Arabic, every pack found by its list price, the substitutes of a brand by
// strength and price, a maker found however the list writes it.
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"
#include "drugindex/drug_search.h"
#include "real_list.h"
#include "support/fixtures.h"
#include "typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace darvel;
using test::FindDrug;
using namespace Qt::StringLiterals;

// Builds a drug data file from a real list in a temporary directory once, loads it into the
// process-wide drug table, and opens a fresh lookup window with a scripted responder before every
// test. Each test types or sets text in a named line edit of the window, reads the listed names
// back, and checks them against expectations computed straight from the list's rows, always
// skipping withdrawn rows. SearchPrice and SearchSubstitutes are also called directly, to give the
// counts and group boundaries that the window's list must match. The drug table stays loaded
// across all tests and is reset only after the last one, so every test depends on initTestCase
// having succeeded.
class TestDrugLookupRealList : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Filled by buildRealList with the parsed rows and the built file's path; every expected name,
    // price and maker in the tests comes from these rows.
    test::RealList m_list;
    std::unique_ptr<FFFDS> w;
    // Created before the window and destroyed after it; substitutesOfGlucophage500 compares the
    // messages it collected.
    std::unique_ptr<test::ScriptedResponder> responder;

    // Both helpers find a child widget of the window by object name, so renaming a widget in the
    // window breaks every test that uses them.
    QLineEdit* box(const char* name) { return test::child<QLineEdit>(w.get(), QString::fromLatin1(name)); }
    QListView* list() { return test::child<QListView>(w.get(), QStringLiteral("List1")); }
    // Goes through test::typeKeys rather than setText, unlike the maker tests, which set the
    // company box's text directly.
    void type(const char* name, const QString& text) { test::typeKeys(box(name), text); }
    // The trade names of the packs on sale whose name starts with the brand and a blank.
    QStringList packsOf(const QString& brand) const {
        // The trailing blank keeps a brand from taking longer names that merely begin with it:
        // "PANADOL" matches "PANADOL 500 MG ..." but not "PANADOLX ...".
        QStringList packs;
        for (const auto& r : m_list.rows)
            if (!r.withdrawn && r.tradeName.startsWith(brand + QLatin1Char(' ')))
                packs << r.tradeName;
        return packs;
    }
    // Only containment is checked, and order and extra names are ignored; an empty wanted list
    // always passes, which the rows with an empty firstGroupHolds rely on.
    static bool holdsAll(const QStringList& listed, const QStringList& wanted) {
        for (const QString& name : wanted)
            if (!listed.contains(name))
                return false;
        return true;
    }

  private slots:
    void initTestCase() {
        // A non-empty error string fails the whole run and prints that string.
        const QString error = test::buildRealList(m_dir.filePath(QStringLiteral("KVB.Dll")), &m_list);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(LoadDrugFileFrom(m_list.file, nullptr), "the built file loads");
        // The built file must hold more records than drugfile::kRecords.
        QVERIFY(DrugTableData().records() > drugfile::kRecords);
    }
    // The drug table is shared by all tests, so it is cleared only once, after the last one.
    void cleanupTestCase() { ResetDrugTable(); }
    void init() {
        responder = std::make_unique<test::ScriptedResponder>();
        w = std::make_unique<FFFDS>();
        w->show();
        // Waiting until the window is active makes typed keys reach its line edits rather than
        // another window.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    void cleanup() {
        // The window goes first, so the responder outlives it.
        w.reset();
        responder.reset();
    }

    void arabicAsPharmacistsSpellIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("brand");
        // The ingredient of products whose Arabic name only holds a look-alike of the typed one inside a
        // word of another first letter: they are not listed.
        QTest::addColumn<QString>("notListed");
        // An empty third column means no ingredient is checked for that row.
        QTest::newRow("Panadol without the list's alef, BIENADOL after it") << u"بنادول"_s << "PANADOL"
                                                                            << "";
        QTest::newRow("Nexium without the list's ya") << u"نكسيوم"_s << "NEXIUM"
                                                      << "";
        QTest::newRow("Augmentin without the list's ya") << u"اوجمنتين"_s << "AUGMENTIN"
                                                         << "";
        QTest::newRow("Augmentin as listed, a blank after it") << u"أوجمينتين "_s << "AUGMENTIN"
                                                               << "";
        QTest::newRow("Ventolin, found past the records older copies read") << u"فنتولين"_s << "VENTOLIN"
                                                                            << "";
        QTest::newRow("Brufen, not Diprivan's propofol") << u"بروفين"_s << "BRUFEN"
                                                         << "PROPOFOL";
        QTest::newRow("Voltaren before a whitening cream") << u"فولتارين"_s << "VOLTAREN"
                                                           << "";
        QTest::newRow("Otrivin") << u"اوتريفين"_s << "OTRIVIN"
                                 << "";
        QTest::newRow("Antinal, not fentanyl patches") << u"انتينال"_s << "ANTINAL"
                                                       << "FENTANYL";
    }
    void arabicAsPharmacistsSpellIt() {
        // Every pack of the brand, the brand's rows first.
        QFETCH(QString, typed);
        QFETCH(QString, brand);
        QFETCH(QString, notListed);
        // Every pack of the brand must be listed, and all of them must come before any other name.
        type("Text1", typed);
        const QStringList listed = w->listItems();
        const QStringList packs = packsOf(brand);
        QVERIFY(!packs.isEmpty());
        QVERIFY2(holdsAll(listed, packs), qPrintable(listed.mid(0, 20).join(QStringLiteral(" | "))));
        // Counts the unbroken run of brand names at the top; with 3 brand packs the run must reach
        // at least 3, so a foreign name at index 1 fails even if all 3 packs appear later.
        qsizetype lead = 0;
        while (lead < listed.size() && listed[lead].startsWith(brand + QLatin1Char(' ')))
            ++lead;
        QVERIFY2(lead >= packs.size(), qPrintable(listed.mid(0, 20).join(QStringLiteral(" | "))));
        // listEntries gives table record numbers, and the generic name of each is compared; an
        // empty notListed lets every entry pass.
        for (const qint16 n : w->listEntries())
            QVERIFY2(notListed.isEmpty() || DrugTableData().genericName(n) != notListed,
                     qPrintable(DrugTableData().tradeName(n)));
    }

    void aLatinNameBeginningWithWhatWasTypedFirst() {
        // "vent": the names that begin with it, then ALL-VENT (a later word), then ATROVENT (inside a
        // word), which trade-name order put first.
        type("Text1", QStringLiteral("vent"));
        const QStringList listed = w->listItems();
        // value(0) yields an empty string on an empty list, so this fails instead of reading out
        // of range.
        QVERIFY2(listed.value(0).startsWith(QLatin1String("VENT")), qPrintable(listed.value(0)));
        // Both lambdas return -1 when no name starts with the prefix; the check just below rules
        // that out before the positions are compared.
        auto first = [&](const char* start) {
            for (qsizetype i = 0; i < listed.size(); ++i)
                if (listed[i].startsWith(QLatin1String(start)))
                    return i;
            return qsizetype(-1);
        };
        auto last = [&](const char* start) {
            for (qsizetype i = listed.size() - 1; i >= 0; --i)
                if (listed[i].startsWith(QLatin1String(start)))
                    return i;
            return qsizetype(-1);
        };
        QVERIFY(first("VENTOLIN ") >= 0 && first("ALL-VENT ") >= 0 && first("ATROVENT ") >= 0);
        // Every VENTOLIN row must come before the first ALL-VENT row, not just the first one.
        QVERIFY(last("VENTOLIN ") < first("ALL-VENT "));
        QVERIFY(first("ALL-VENT ") < first("ATROVENT "));
    }

    void aProductTheListHoldsTwiceIsListedOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("the same row twice") << "SCAR NOT GEL 30 GM";
        QTest::newRow("a syrup") << "AVICHEST 5% SYRUP FOR ADULT 100ML";
        QTest::newRow("a vial") << "SIGMACYN 1500MG VIAL I.M. I.V.";
        QTest::newRow("a cream") << "HESSTA 50 MG CREAM";
        QTest::newRow("the maker written the other way round") << "SEPTOLA LOZENGES 24 TAB HONEY AND LEMON";
    }
    void aProductTheListHoldsTwiceIsListedOnce() {
        QFETCH(QString, name);
        // The name is typed in lower case while the list holds upper case, and the result must be
        // that one name exactly, so a duplicate row would fail.
        type("Text1", name.toLower());
        QCOMPARE(w->listItems(), QStringList{name});
    }

    void everyPackIsFoundByItsListPrice() {
        // Each price the list shows finds every pack of that price.
        QHash<QString, QStringList> byPrice;
        for (const auto& r : m_list.rows)
            if (!r.withdrawn)
                byPrice[QString::number(r.price)] << r.tradeName;
        // Requires more than 1000 distinct prices, so the loop covers a broad spread of values.
        QVERIFY(byPrice.size() > 1000);
        for (auto it = byPrice.begin(); it != byPrice.end(); ++it) {
            QStringList found;
            for (const qint16 n : SearchPrice(it.key().toDouble()))
                found << DrugTableData().tradeName(n);
            QVERIFY2(holdsAll(found, it.value()), qPrintable(it.key()));
        }
        // Two packs whose stored single price was once off its list price, typed into the window.
        for (const auto& [price, name] : {std::pair{"0.3", "ALUMAG"}, std::pair{"3.2", "ABILAXINE"}}) {
            // Cleared each time so the second price is not appended to the first.
            box("TextPrice")->clear();
            type("TextPrice", QString::fromLatin1(price));
            bool listed = false;
            for (const QString& item : w->listItems())
                listed = listed || item.startsWith(QLatin1String(name));
            QVERIFY2(listed, name);
        }
    }

    void substitutesOfGlucophage500() {
        // First every metformin 500 pack the list sells, cheapest first, each with its price; then
        // the other metformin packs.
        const QString glucophage = QStringLiteral("GLUCOPHAGE 500 MG 50 F.C.TABS.");
        type("Text1", glucophage.toLower());
        QCOMPARE(w->listItems(), QStringList{glucophage});
        // Selecting row 0 and pressing F10 on the list view brings up the substitutes of the
        // selected drug.
        w->selectListRow(0);
        QTest::keyClick(list(), Qt::Key_F10);
        QStringList same;
        QSet<QString> brands;
        // Expected group: rows on sale whose generic name is METFORMIN and whose DrugStrength is
        // "500MG"; each first word is counted as a brand.
        for (const auto& r : m_list.rows)
            if (!r.withdrawn && r.genericName == QLatin1String("METFORMIN") &&
                DrugStrength(r.tradeName) == "500MG") {
                same << r.tradeName;
                brands.insert(r.tradeName.section(QLatin1Char(' '), 0, 0));
            }
        QVERIFY2(brands.size() >= 12, qPrintable(QStringList(brands.values()).join(QLatin1Char(' '))));
        // The window's list must agree with SearchSubstitutes: its first sameStrength items are
        // the same-strength packs.
        const Substitutes s = SearchSubstitutes(QStringLiteral("METFORMIN"), FindDrug(glucophage));
        QCOMPARE(s.sameStrength, int(same.size()));
        // In the price loop that follows, the comparison at index sameForm is skipped because the
        // other-form packs start their own cheapest-first run.
        const QStringList listed = w->listItems();
        QVERIFY(w->listShowsPrices());
        QVERIFY2(holdsAll(listed.mid(0, s.sameStrength), same),
                 qPrintable(listed.join(QStringLiteral(" | "))));
        // Cheapest first in each group: the same form, then the other forms.
        for (int i = 1; i < s.sameStrength; ++i)
            QVERIFY(i == s.sameForm || PriceCents(DrugPrice(w->listEntries()[i - 1])) <=
                                           PriceCents(DrugPrice(w->listEntries()[i])));
        // Beyond the same-strength group, the other metformin packs must follow.
        QVERIFY(listed.size() > s.sameStrength);
        // Exactly one message, naming the selected drug.
        QCOMPARE(responder->messages,
                 QStringList{QStringLiteral("these is the generic substitution of ") + glucophage});
    }

    void substitutesOfNexium40() {
        // Every esomeprazole brand of the list, the 40 mg packs first.
        const QString nexium = QStringLiteral("NEXIUM 40 MG 28 F.C.TABS.");
        type("Text1", nexium.toLower());
        w->selectListRow(0);
        QTest::keyClick(list(), Qt::Key_F10);
        const QStringList listed = w->listItems();
        QSet<QString> brands;
        QStringList packs;
        for (const auto& r : m_list.rows)
            if (!r.withdrawn && r.genericName == QLatin1String("ESOMEPRAZOLE")) {
                packs << r.tradeName;
                brands.insert(r.tradeName.section(QLatin1Char(' '), 0, 0));
            }
        // The list holds all esomeprazole packs, so containment is checked against the whole list,
        // and its first item must be a 40MG pack.
        QVERIFY(brands.size() >= 30);
        QVERIFY(holdsAll(listed, packs));
        QCOMPARE(DrugStrength(listed.first()), QStringLiteral("40MG"));
    }

    void substitutesOfTheSameForm_data() {
        QTest::addColumn<QString>("drug");
        QTest::addColumn<QStringList>("firstGroupHolds");
        QTest::addColumn<QString>("firstGroupLacks"); // a pattern no name of the first group matches
        QTest::addColumn<QString>("marked");          // a pack of the same strength in another form
        QTest::addColumn<QString>("mark");
        // The dots in the patterns are escaped, because the names contain literal dots.
        QTest::newRow("Nexium 40 tablets, not the vial")
            << "NEXIUM 40 MG 28 F.C.TABS." << QStringList{} << R"(VIAL|I\.V\.|SACHET)"
            << "NEXIUM 40 MG POWDER FOR I.V. INF. VIAL"
            << "injection";
        QTest::newRow("Cataflam 50 tablets, not sachets")
            << "CATAFLAM 50 MG 20 SUGAR C.TABS." << QStringList{} << "SACHET"
            << "ACTIFAST 50 MG 30 SACHETS"
            << "liquid/sachets";
        QTest::newRow("Glucophage 500, not extended-release")
            << "GLUCOPHAGE 500 MG 50 F.C.TABS." << QStringList{} << R"(\bXR\b|EXT\.? ?REL)"
            << "GLUCOPHAGE XR 500 MG 30 TABS."
            << "extended release";
        // An empty marked name makes the test stop after the first-group checks, and the empty
        // mark goes with it.
        QTest::newRow("Augmentin 1 g, 875/125 mg written otherwise")
            << "AUGMENTIN 1 GM 14 F.C.TABS."
            << QStringList{"CLASYNMO 875 /125 MG 20 F.C.TABS.", "CLAVOSIGMA 875 /125 MG 10 F.C. TABS."}
            << "SACHET|VIAL|SUSP"
            << ""
            << "";
    }
    void substitutesOfTheSameForm() {
        QFETCH(QString, drug);
        QFETCH(QStringList, firstGroupHolds);
        QFETCH(QString, firstGroupLacks);
        QFETCH(QString, marked);
        QFETCH(QString, mark);
        type("Text1", drug.toLower());
        w->selectListRow(0);
        // Confirms that row 0 is the drug itself before F10 asks for its substitutes.
        QCOMPARE(w->selectedListText(), drug);
        QTest::keyClick(list(), Qt::Key_F10);
        const int entry = FindDrug(drug);
        const Substitutes s = SearchSubstitutes(DrugTableData().genericName(entry), entry);
        const QStringList listed = w->listItems();
        // The first sameForm items form the group of the same form; at least two names are
        // required there.
        const QStringList first = listed.mid(0, s.sameForm);
        QVERIFY(first.size() >= 2);
        QVERIFY2(holdsAll(first, firstGroupHolds), qPrintable(first.join(QStringLiteral(" | "))));
        const QRegularExpression lacks(firstGroupLacks);
        for (const QString& name : first)
            QVERIFY2(!lacks.match(name).hasMatch(), qPrintable(name));
        // Rows with no marked pack end here.
        if (marked.isEmpty())
            return;
        const qsizetype row = listed.indexOf(marked);
        // The marked pack must sit after the same-form group but still inside the same-strength
        // group.
        QVERIFY2(row >= s.sameForm && row < s.sameStrength, qPrintable(QString::number(row)));
        // The accessible text must start with the name, three blanks, the mark and three blanks,
        // e.g. "NEXIUM 40 MG POWDER FOR I.V. INF. VIAL   injection   ".
        const QString shown = list()->model()->index(int(row), 0).data(Qt::AccessibleTextRole).toString();
        QVERIFY2(shown.startsWith(marked + QStringLiteral("   ") + mark + QStringLiteral("   ")),
                 qPrintable(shown));
    }

    void aMakerByTheListsOwnName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("least"); // products on sale the list files under a maker so named
        QTest::newRow("a short name") << "gsk" << 4;
        QTest::newRow("a former name") << "beecham" << 60;
        QTest::newRow("in small letters, as the list writes it after a licensor") << "mup > smithkline" << 10;
    }
    void aMakerByTheListsOwnName() {
        // The list's own name of a maker finds every product it files under that name, though the company
        // field writes the maker as GLAXO SMITHKLINE.
        QFETCH(QString, typed);
        QFETCH(int, least);
        // Expected: products on sale whose listed company contains the typed text, in any letter
        // case.
        QStringList filed;
        for (const auto& r : m_list.rows)
            if (!r.withdrawn && r.listedCompany.contains(typed, Qt::CaseInsensitive))
                filed << r.tradeName;
        QVERIFY(filed.size() >= least);
        QLineEdit* company = box("TextSearcher_5");
        // Focus is set before setText, and the text is set directly rather than typed key by key.
        company->setFocus();
        company->setText(typed);
        QVERIFY2(holdsAll(w->listItems(), filed),
                 qPrintable(w->listItems().mid(0, 10).join(QStringLiteral(" | "))));
    }

    void aMakerHoweverTheListWritesIt() {
        // "glaxo" finds every Augmentin pack, those the list puts under Smithkline Beecham or Beecham
        // Group too.
        QLineEdit* company = box("TextSearcher_5");
        company->setFocus();
        company->setText(QStringLiteral("glaxo"));
        const QStringList packs = packsOf(QStringLiteral("AUGMENTIN"));
        // Pins the list at 12 Augmentin packs on sale, so any change in the list shows up here
        // first.
        QCOMPARE(packs.size(), 12);
        QVERIFY(holdsAll(w->listItems(), packs));
    }
};

// QTEST_MAIN supplies the main function and a QApplication, which the widgets need.
QTEST_MAIN(TestDrugLookupRealList)
#include "test_drug_lookup_real_list.moc"
