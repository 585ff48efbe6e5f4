// The drug lookup window on a small drug file: every search, the detail labels, the generic
// substitutes by strength and price, the keys and shortcut codes, picking and closing.
#include "drugfile_fixture.h"
#include "drugindex/drug_index.h"
#include "drugindex/drug_lookup_window.h"
#include "drugindex/drug_search.h"
#include "support/fixtures.h"
#include "typing.h"
#include "widgets/clickable_label.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

using namespace darvel;
using namespace Qt::StringLiterals;

namespace {
// The trade names are shared by the fixture and the expected lists, so every expectation is
// compared with the exact stored text, case and punctuation included.
const QString kParacetamol = QStringLiteral("PARACETAMOL 500MG 20 TABS");
const QString kPanadol = QStringLiteral("Panadol Extra");
const QString kCataflam = QStringLiteral("CATAFLAM 50MG");
const QString kSuprapara = QStringLiteral("SUPRAPARA GEL");
const QString kParadox = QStringLiteral("PARADOX");
const QString kTwelve = QStringLiteral("TWELVE");
const QString k995 = QStringLiteral("NINE NINE FIVE");
const QString kAugmentin1g = QStringLiteral("AUGMENTIN 1 GM 14 F.C.TABS.");
const QString kAugmentin625 = QStringLiteral("AUGMENTIN 625 MG 10 F.C.TABS.");
const QString kAugmentinDuo = QStringLiteral("AUGMENTIN DUO 228MG/5ML SUSP. 70 ML");
const QString kAstonin = QStringLiteral("ASTONIN-H 0.1MG 30 TAB.");
const QString kAbcImmune = QStringLiteral("ABC IMMUNE 10 SACHETS");
const QString kGlucoA = QStringLiteral("GLUCO A 500 MG 20 TABS.");
const QString kGlucoB = QStringLiteral("GLUCO B 500MG 10 TABS.");
const QString kGlucoC = QStringLiteral("GLUCO C 850 MG 20 TABS.");
const QString kGlucoD = QStringLiteral("GLUCO D XR 500 MG 30 TABS.");
const QString kGlucoE = QStringLiteral("GLUCO E 500 MG 30 TABS.");
const QString kAlumag = QStringLiteral("ALUMAG SUSP. 200 ML");
const QString kZincoCare = QStringLiteral("ZINCO CARE LOTION");
// Entry 42 uses this name with an empty generic and company, so the builder states no kind for it;
// the zinco ordering rows depend on that.
const QString kZincoSaid = QStringLiteral("ZINCOVIT DROPS");
const QString kZincoVit = QStringLiteral("ZINCO VIT TABS.");
} // namespace

// Each test slot gets a new window from init and loses it in cleanup, while the drug file written
// once in initTestCase stays loaded until cleanupTestCase, so the tests share data but no window
// state.
class TestDrugLookup : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<FFFDS> w;
    // Its messages list is expected to stay empty except after a substitute list is shown.
    std::unique_ptr<test::ScriptedResponder> responder;

    // Children are found by object name under the window, so the names used throughout must match
    // those the window gives its widgets.
    QLineEdit* box(const char* name) { return test::child<QLineEdit>(w.get(), QString::fromLatin1(name)); }
    QLabel* label(const char* name) { return test::child<QLabel>(w.get(), QString::fromLatin1(name)); }
    QListView* list() { return test::child<QListView>(w.get(), QStringLiteral("List1")); }
    // Typing goes through test::typeKeys; the code, arrow and refinement rows are all driven this
    // way, while searcherBoxes and searcherFocusClearsAllThree call setText instead.
    void type(const char* name, const QString& text) { test::typeKeys(box(name), text); }

  private slots:
    // The table is emptied first so entries from an earlier load cannot mix with this file.
    void initTestCase() {
        ResetDrugTable();
        const QString path = m_dir.filePath(QStringLiteral("KVB.Dll"));
        // Defaults leave the pack count at zero and the form and Arabic name empty, so only rows
        // that pass them fill those labels; the stored price is test::storedFor(price, n), not the
        // price itself.
        auto drug = [](int n, const QString& trade, const char* generic, const char* company, double price,
                       qint16 forValue = 0, const char* tabCap = "", const QString& arabic = QString()) {
            return test::FixtureDrug{n,
                                     trade,
                                     QString::fromLatin1(generic),
                                     QString::fromLatin1(company),
                                     test::storedFor(price, n),
                                     forValue,
                                     QString::fromLatin1(tabCap),
                                     arabic};
        };
        // Entry numbers are not consecutive so number searches can hit or miss; PARADOX appears
        // twice with other prices and companies, and entry 10001 has price 12.5, generic
        // PARACETAMOL, company PHARCO and an Arabic name beginning like the Augmentin packs, so it
        // would match many searches if it were reachable.
        QVERIFY(test::writeFile(
            path,
            test::fixtureFile(
                {drug(1, kParacetamol, "PARACETAMOL", "PHARCO", 12.5, 20, "20 TABS - ORAL.SOLID"),
                 drug(2, kPanadol, "PARACETAMOL+CAFFEINE", "GSK", 30, 24, "", u"بانادول إكسترا"_s),
                 drug(3, kCataflam, "DICLOFENAC", "NOVARTIS PHARMA", 12.5, 20),
                 drug(4, kSuprapara, "PARACETAMOL", "EVA PHARMA", 12.5),
                 drug(5, kParadox, "PARACETAMOL", "PHARCO", 7, 10, "10 CAPS"),
                 drug(6, kParadox, "OTHER", "ACME", 8),
                 drug(12, kTwelve, "TWELVE GENERIC", "TWELVE CO", 9.95),
                 drug(20, kAugmentin1g, "AMOXICILLIN+CLAVULANIC ACID", "GSK", 96, 14, "", u"أوجمينتين"_s),
                 drug(21, kAugmentin625, "AMOXICILLIN+CLAVULANIC ACID", "GSK", 71, 10, "", u"أوجمينتين"_s),
                 drug(22, kAugmentinDuo, "AMOXICILLIN+CLAVULANIC ACID", "GSK", 53, 0, "",
                      u"أوجمينتين دوو /"_s),
                 drug(23, kAstonin, "FLUDROCORTISONE", "MERCK", 33, 30, "", u"أستونين-ه"_s),
                 drug(24, kAbcImmune, "ZINC+VITAMIN C", "ORGANIX", 40, 10, "", u"أبك إمموني"_s),
                 drug(30, kGlucoA, "METFORMIN", "ALPHA", 30),
                 drug(31, kGlucoB, "METFORMIN", "BETA", 20),
                 drug(32, kGlucoC, "METFORMIN", "ALPHA", 10),
                 drug(33, kGlucoD, "METFORMIN", "DELTA", 25),
                 drug(34, kGlucoE, "METFORMIN+VILDAGLIPTIN", "ALPHA", 15),
                 // A stored single one step off what the list price gives: its price still shows and
                 // is found as 0.3.
                 {40, kAlumag, QStringLiteral("ALUMINIUM HYDROXIDE"), QStringLiteral("PHARCO"),
                  std::nextafter(test::storedFor(0.3, 40), 1e30f), 0, QString()},
                 // What the builder says of each: a care product, nothing, a medicine.
                 {41, kZincoCare, QString(), QString(), test::storedFor(44, 41), 0, QString(), QString(),
                  drugfile::kKindMark | drugfile::kNotMedicine},
                 drug(42, kZincoSaid, "", "", 44),
                 {43, kZincoVit, QString(), QString(), test::storedFor(44, 43), 0, QString(), QString(),
                  drugfile::kKindMark | drugfile::kMedicine},
                 drug(995, k995, "NINES", "NINES CO", 3),
                 drug(10001, QStringLiteral("PARA HIDDEN"), "PARACETAMOL", "PHARCO", 12.5, 0, "",
                      u"أوجمينتين مخفي"_s)},
                10001)));
        // error receives the loader's message, which is printed only if loading fails.
        QString error;
        QVERIFY2(LoadDrugFileFrom(path, &error), qPrintable(error));
    }
    // Leaves no loaded entries behind once every slot has run.
    void cleanupTestCase() { ResetDrugTable(); }

    void init() {
        // The responder is made before the window and, in cleanup, destroyed after it, so it
        // exists for the window's whole life.
        responder = std::make_unique<test::ScriptedResponder>();
        w = std::make_unique<FFFDS>();
        // The window is shown and made active before each test so key clicks and focus checks act
        // on it; the slot fails early if activation never comes.
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // A fresh window starts with no drug picked; the picking and closing tests rely on this.
        QVERIFY(!w->SelectedDrug());
    }
    void cleanup() {
        w.reset();
        responder.reset();
    }

    void firstActivation() {
        // The cursor starts in the name box, laid out left to right, with an empty list and an
        // empty generic label.
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
        QCOMPARE(box("Text1")->layoutDirection(), Qt::LeftToRight);
        QVERIFY(w->listItems().isEmpty());
        QCOMPARE(label("LLLGEN")->text(), QString());
        // The placeholder and the accessible name are compared as exact strings, so changing
        // either wording in the window means changing it here.
        QCOMPARE(box("TXTSearchTrade2")->placeholderText(),
                 QStringLiteral("اكتب هنا التركيز او الشكل الصيدلي"));
        QCOMPARE(box("TextSearcher_1")->accessibleName(), QStringLiteral("بالاسم العلمى"));
    }

    // An empty price means the price box is left untouched.
    void tradeNameSearch_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // "para" begins PARACETAMOL and both PARADOX rows, so they come first in entry order 1, 5,
        // 6; SUPRAPARA holds it only inside a word and comes last. The two PARADOX rows stay two.
        QTest::newRow("any letter case, names beginning with it first, repeats kept")
            << ""
            << "para" << QStringList{kParacetamol, kParadox, kParadox, kSuprapara};
        QTest::newRow("mixed case text")
            << ""
            << "PaRa" << QStringList{kParacetamol, kParadox, kParadox, kSuprapara};
        // "ara" begins no word, so all four fall in one group and keep entry order 1, 4, 5, 6.
        QTest::newRow("inside words only: entry order")
            << ""
            << "ara" << QStringList{kParacetamol, kSuprapara, kParadox, kParadox};
        // "ZINCO VIT TABS." has VIT at the start of a word, "ZINCOVIT DROPS" only inside one, so
        // entry 43 precedes entry 42.
        QTest::newRow("a later word's start before inside a word")
            << ""
            << "vit" << QStringList{kZincoVit, kZincoSaid};
        // All three begin with "zinco"; entries 42 (nothing stated) and 43 (medicine) come before
        // 41 (not a medicine), although 41 is earlier in the file.
        QTest::newRow("medicines, and products the file says nothing of, before the others")
            << ""
            << "zinco" << QStringList{kZincoSaid, kZincoVit, kZincoCare};
        QTest::newRow("lower-case stored name") << ""
                                                << "PANADOL" << QStringList{kPanadol};
        // Seven names hold "50"; in 500, 50 or 500MG it begins a number, so entries 1, 3, 30, 31,
        // 33, 34 come first in entry order, while in GLUCO C's 850 it is inside a number, so entry
        // 32 goes last.
        QTest::newRow("digits, 850 after the numbers beginning with them")
            << ""
            << "50" << QStringList{kParacetamol, kCataflam, kGlucoA, kGlucoB, kGlucoD, kGlucoE, kGlucoC};
        QTest::newRow("no match") << ""
                                  << "zzz" << QStringList{};
        // Of the "para" names only entries 1 and 4 cost 12.5; entry 10001 also costs 12.5 and
        // holds PARA, yet is not listed.
        QTest::newRow("with a price") << "12.5"
                                      << "para" << QStringList{kParacetamol, kSuprapara};
        // Price 7 keeps entry 5 and drops entry 6, which costs 8, though both are named PARADOX.
        QTest::newRow("price 7") << "7"
                                 << "para" << QStringList{kParadox};
        QTest::newRow("zero price plays no part")
            << "0"
            << "para" << QStringList{kParacetamol, kParadox, kParadox, kSuprapara};
        // No drug costs 12.4, so the price empties the list although four names match.
        QTest::newRow("a price no drug has") << "12.4"
                                             << "para" << QStringList{};
    }
    void tradeNameSearch() {
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // The price goes in first because typing into the price box after a name empties the name
        // box, as priceSearch shows.
        if (!price.isEmpty())
            type("TextPrice", price);
        type("Text1", typed);
        QCOMPARE(w->listItems(), expected);
        // Typing the name after the price leaves the price box as it was.
        QCOMPARE(box("TextPrice")->text(), price);
        // The list stays visible even when nothing matches.
        QVERIFY(list()->isVisible());
    }

    void arabicNameSearch_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Entries 20, 21 and 22, in that order, whose Arabic names all begin with the same word.
        const QStringList augmentin{kAugmentin1g, kAugmentin625, kAugmentinDuo};
        // The rows vary only how that word is written: alef forms, vowel marks, tatweel, ta
        // marbuta and ha, alef maqsura and ya, left-out long vowels, a doubled letter and blanks;
        // each must still find the same packs.
        QTest::newRow("as stored, alef with hamza") << "" << u"أوجمينتين"_s << augmentin;
        QTest::newRow("bare alef") << "" << u"اوجمينتين"_s << augmentin;
        QTest::newRow("the start of the name") << "" << u"اوجمين"_s << augmentin;
        QTest::newRow("alef with hamza below") << "" << u"إوجمين"_s << augmentin;
        QTest::newRow("alef with madda") << "" << u"آوجمين"_s << augmentin;
        QTest::newRow("alef wasla") << "" << u"ٱوجمين"_s << augmentin;
        QTest::newRow("with tashkeel") << "" << u"أُوجْمِينْتِين"_s << augmentin;
        QTest::newRow("with tatweel") << "" << u"اوجـمـيـن"_s << augmentin;
        // The second word narrows the list to entry 22, the only pack whose Arabic name has it.
        QTest::newRow("two words") << "" << u"اوجمينتين دوو"_s << QStringList{kAugmentinDuo};
        QTest::newRow("ta marbuta for the stored ha") << "" << u"استونين-ة"_s << QStringList{kAstonin};
        QTest::newRow("stored ha typed as ha") << "" << u"استونين-ه"_s << QStringList{kAstonin};
        QTest::newRow("alef maqsura for the stored ya") << "" << u"ابك اممونى"_s << QStringList{kAbcImmune};
        QTest::newRow("alef in the middle") << "" << u"بانادول"_s << QStringList{kPanadol};
        QTest::newRow("a long vowel left out") << "" << u"بنادول"_s << QStringList{kPanadol};
        QTest::newRow("long vowels left out") << "" << u"اوجمنتن"_s << augmentin;
        QTest::newRow("a letter typed twice") << "" << u"اوجممينتين"_s << augmentin;
        QTest::newRow("a trailing blank") << "" << u"أوجمينتين "_s << augmentin;
        QTest::newRow("blanks around") << "" << u"  اوجمينتين  "_s << augmentin;
        // Unlike a left-out vowel, a letter the name does not hold finds nothing.
        QTest::newRow("a letter that is not there") << "" << u"بنادوك"_s << QStringList{};
        // Of the three packs, priced 96, 71 and 53, only entry 22 costs 53.
        QTest::newRow("with a price") << "53" << u"اوجمين"_s << QStringList{kAugmentinDuo};
        // Entry 10001 costs 12.5 and its Arabic name begins with the same word, so this empty list
        // shows it stays out of the Arabic search too.
        QTest::newRow("with a price no pack has") << "12.5" << u"اوجمين"_s << QStringList{};
    }
    void arabicNameSearch() {
        // The Arabic name is searched, the trade names listed; entries past 10000 stay out of reach.
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        if (!price.isEmpty())
            type("TextPrice", price);
        type("Text1", typed);
        QCOMPARE(w->listItems(), expected);
        // The Arabic search leaves the price box as typed.
        QCOMPARE(box("TextPrice")->text(), price);
    }

    // Each pair is checked in both argument orders, so every row must give one answer either way.
    void strengthsComparedAsNumbers_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // 875 + 125 = 1000, so the parts add up to the total; 500 + 125 = 625 does not.
        QTest::newRow("a total and the amounts that make it") << "1000MG"
                                                              << "875/125MG" << true;
        QTest::newRow("another total") << "1000MG"
                                       << "500/125MG" << false;
        // 228 / 5 = 45.6 per ML, the same concentration; 228 per 10 ML is 22.8 per ML and differs.
        QTest::newRow("per 5 ml and per ml") << "228MG/5ML"
                                             << "45.6MG/ML" << true;
        QTest::newRow("the same amounts in other measures") << "228MG/5ML"
                                                            << "228MG/10ML" << false;
        // Where the parts are compared one by one, each must match: 500 against 1000 fails.
        QTest::newRow("amounts each") << "2.5/500MG"
                                      << "2.5/500MG" << true;
        QTest::newRow("amounts each, one of them other") << "2.5/500MG"
                                                         << "2.5/1000MG" << false;
        // The same number in MG and in MCG is not equal, so the unit takes part.
        QTest::newRow("another unit") << "500MG"
                                      << "500MCG" << false;
        // With MG and MCG mixed in one strength, identical text still compares equal.
        QTest::newRow("read as text where units differ") << "2.5MG/500MCG"
                                                         << "2.5MG/500MCG" << true;
        // An empty strength does not equal a stated one.
        QTest::newRow("no strength") << ""
                                     << "500MG" << false;
    }
    void strengthsComparedAsNumbers() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SameStrength(a, b), same);
        // Swapping the arguments catches an answer that depends on which strength comes first.
        QCOMPARE(SameStrength(b, a), same);
    }

    void theArabicNameBesideTheTradeName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("row");
        // The first row's accessible text is the trade name, three blanks, then the Arabic name,
        // whether the search was typed in Arabic or in Latin letters.
        QTest::newRow("typed in Arabic") << u"بنادول"_s << u"Panadol Extra   بانادول إكسترا"_s;
        QTest::newRow("typed in Latin letters")
            << "duo" << u"AUGMENTIN DUO 228MG/5ML SUSP. 70 ML   أوجمينتين دوو /"_s;
        // Cataflam was given no Arabic name, so its row holds the trade name alone.
        QTest::newRow("none in the index") << "cata"
                                           << "CATAFLAM 50MG";
    }
    void theArabicNameBesideTheTradeName() {
        QFETCH(QString, typed);
        QFETCH(QString, row);
        type("Text1", typed);
        // index(0, 0) is the first row; each of these searches lists exactly one drug.
        QCOMPARE(list()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), row);
    }

    void arabicNameRefined_data() {
        QTest::addColumn<QString>("refinement");
        QTest::addColumn<QStringList>("expected");
        // After the Arabic search lists the three packs, the refinement keeps those holding 625,
        // which only entry 21 does.
        QTest::newRow("English strength") << "625" << QStringList{kAugmentin625};
        // Lower-case "susp" matches "SUSP." in entry 22.
        QTest::newRow("English, any case") << "susp" << QStringList{kAugmentinDuo};
        // The Arabic word is found only in entry 22's Arabic name.
        QTest::newRow("Arabic word") << u"دوو"_s << QStringList{kAugmentinDuo};
    }
    void arabicNameRefined() {
        QFETCH(QString, refinement);
        QFETCH(QStringList, expected);
        type("Text1", u"اوجمين"_s);
        // The refinement is typed second, since refinementNeedsAName shows it refuses text while
        // no name is searched.
        type("TXTSearchTrade2", refinement);
        QCOMPARE(w->listItems(), expected);
    }

    void pickingAfterAnArabicSearch() {
        type("Text1", u"اوجمينتين دوو"_s);
        // Down from the name box moves to the list and selects its only row, which fills the
        // details with entry 22's price and company.
        QTest::keyClick(box("Text1"), Qt::Key_Down);
        QCOMPARE(label("LLLPrice")->text(), QStringLiteral("53"));
        QCOMPARE(label("LLLCO")->text(), QStringLiteral("GSK"));
        QTest::keyClick(list(), Qt::Key_Return);
        // Return in the list picks the drug, returned as entry number 22, and accepts the dialog.
        QCOMPARE(w->SelectedDrug(), std::optional<qint16>(22));
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void priceMarkWhileAPriceLimitsTheList_data() {
        // Steps: "price:" and "name:" type into their boxes, "refine:" into the refinement box, "erase name"
        // empties the name box, "right" presses the right arrow in the name box.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("marked");
        // Entries 1 and 4 match both; entries 5 and 6 are cut by the price, so the list is limited
        // and marked.
        QTest::newRow("a price left in its box")
            << QStringList{"price:12.5", "name:para"} << QStringList{kParacetamol, kSuprapara} << true;
        // The Augmentin packs cost 96, 71 and 53, none 12.5; a list emptied by the price is still
        // marked.
        QTest::newRow("every pack of the name kept out by the price")
            << QStringList{"price:12.5", "name:augmentin"} << QStringList{} << true;
        QTest::newRow("no price") << QStringList{"name:para"}
                                  << QStringList{kParacetamol, kParadox, kParadox, kSuprapara} << false;
        // Zero is taken as no price, so it neither limits nor marks.
        QTest::newRow("a zero price plays no part")
            << QStringList{"price:0", "name:para"}
            << QStringList{kParacetamol, kParadox, kParadox, kSuprapara} << false;
        // Clearing the name box keeps the last list, as erasingTheNameKeepsTheList shows, and with
        // it the mark.
        QTest::newRow("the name erased: the limited list and its mark stay")
            << QStringList{"price:12.5", "name:para", "erase name"} << QStringList{kParacetamol, kSuprapara}
            << true;
        // The refinement drops the price: SUPRAPARA GEL costs 12.5, not 7, yet is listed, and the
        // mark goes.
        QTest::newRow("a refinement searches without the price")
            << QStringList{"price:7", "name:para", "refine:gel"} << QStringList{kSuprapara} << false;
        // The price typed after the name empties the name box and lists by price alone, so nothing
        // is hidden and nothing marked.
        QTest::newRow("the price searched by itself")
            << QStringList{"name:para", "price:7"} << QStringList{kParadox} << false;
        // The right arrow empties the price box, as arrowKeys shows, and the list ends empty with
        // no mark.
        QTest::newRow("the right arrow clears the price")
            << QStringList{"price:12.5", "name:para", "right"} << QStringList{} << false;
    }
    void priceMarkWhileAPriceLimitsTheList() {
        // The combined search stays; what it hides is shown: the price box is marked, and says why, for as
        // long as the list was cut down by it.
        QFETCH(QStringList, steps);
        QFETCH(QStringList, listed);
        QFETCH(bool, marked);
        // Pixels are compared with exact equality, so any change to this colour, or drawing that
        // blends it over the box, breaks the mark checks.
        const QColor mark(0xff, 0xe0, 0x8a);
        // Returns the share, from 0 to 1, of the price box's grabbed pixels that equal the mark
        // colour.
        auto markedPixels = [&] {
            const QImage img = box("TextPrice")->grab().toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += QColor(img.pixel(x, y)) == mark;
            return double(n) / (img.width() * img.height());
        };
        // Before any step the box shows none of the mark colour.
        QCOMPARE(markedPixels(), 0.0);
        for (const QString& step : steps) {
            // The text after the first colon; steps without a colon get an empty value, which they
            // do not use.
            const QString value = step.section(QLatin1Char(':'), 1);
            if (step.startsWith(QLatin1String("price:")))
                type("TextPrice", value);
            else if (step.startsWith(QLatin1String("name:")))
                type("Text1", value);
            else if (step.startsWith(QLatin1String("refine:")))
                type("TXTSearchTrade2", value);
            else if (step == QLatin1String("erase name"))
                box("Text1")->clear();
            else if (step == QLatin1String("right"))
                QTest::keyClick(box("Text1"), Qt::Key_Right);
        }
        QCOMPARE(w->listItems(), listed);
        // priceLimitsList must follow the row's expectation whether or not the list is empty.
        QCOMPARE(w->priceLimitsList(), marked);
        // A line in the window says so, not only the tooltip.
        QLabel* line = label("LLLPriceLimit");
        // The line stays visible in both cases; only its text tells whether the price limits the
        // list.
        QVERIFY(line->isVisible());
        QCOMPARE(!line->text().isEmpty(), marked);
        if (marked)
            QVERIFY(line->text().contains(QStringLiteral("امسح السعر")));
        // The line, the tooltip and the accessible description carry one text, so a screen reader
        // gets the same reason.
        QCOMPARE(line->text(), box("TextPrice")->toolTip());
        QCOMPARE(!box("TextPrice")->toolTip().isEmpty(), marked);
        QCOMPARE(box("TextPrice")->accessibleDescription(), box("TextPrice")->toolTip());
        // When marked, more than half of the box must be in the mark colour; when not, none of it.
        if (marked)
            QVERIFY(markedPixels() > 0.5);
        else
            QCOMPARE(markedPixels(), 0.0);
    }

    void erasingTheNameKeepsTheList() {
        type("Text1", QStringLiteral("para"));
        // Clearing the name box does not search again, so the four rows stay.
        box("Text1")->clear();
        QCOMPARE(w->listItems(), (QStringList{kParacetamol, kParadox, kParadox, kSuprapara}));
    }

    void refinement() {
        type("Text1", QStringLiteral("para"));
        // Of the four para rows only SUPRAPARA GEL holds "gel".
        type("TXTSearchTrade2", QStringLiteral("gel"));
        QCOMPARE(w->listItems(), QStringList{kSuprapara});
        // A new letter in the name box starts over without the refinement.
        type("Text1", QStringLiteral("c"));
        QCOMPARE(box("TXTSearchTrade2")->text(), QString());
        // The typed letter is appended, making "parac", which only entry 1 holds; Suprapara is
        // gone, so the refinement no longer applies.
        QCOMPARE(w->listItems(), QStringList{kParacetamol});
    }

    void refinementNeedsAName() {
        // A price alone lists entry 5 and leaves the name box empty.
        type("TextPrice", QStringLiteral("7"));
        QCOMPARE(w->listItems(), QStringList{kParadox});
        // With no name searched, the refinement box refuses the text and sends focus to the name
        // box, leaving the price list as it was.
        type("TXTSearchTrade2", QStringLiteral("g"));
        QCOMPARE(box("TXTSearchTrade2")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
        QCOMPARE(w->listItems(), QStringList{kParadox});
    }

    void priceSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Entries 1, 3 and 4 are priced 12.5; entry 10001 is too, but is not listed.
        QTest::newRow("12.5") << "12.5" << QStringList{kParacetamol, kCataflam, kSuprapara};
        // Only the leading number is read; the text after it is ignored.
        QTest::newRow("leading number") << "12.5 LE" << QStringList{kParacetamol, kCataflam, kSuprapara};
        // 9.95 has no exact binary value, yet the typed price still finds entry 12.
        QTest::newRow("single precision") << "9.95" << QStringList{kTwelve};
        QTest::newRow("written with its piastres")
            << "12.50" << QStringList{kParacetamol, kCataflam, kSuprapara};
        // Entry 40's stored single is one step above the value its list price gives, and 0.3 still
        // finds it.
        QTest::newRow("a single off by a step") << "0.3" << QStringList{kAlumag};
        // Zero and non-numbers list nothing here, whereas next to a typed name a zero price plays
        // no part.
        QTest::newRow("zero") << "0" << QStringList{};
        QTest::newRow("not a number") << "abc" << QStringList{};
        // Arabic-Indic digits with the Arabic decimal separator read as 12.5; the next row writes
        // the same price with its trailing zero in the eastern digits.
        QTest::newRow("arabic-indic digits and the arabic decimal separator")
            << "١٢٫٥" << QStringList{kParacetamol, kCataflam, kSuprapara};
        QTest::newRow("eastern arabic-indic digits")
            << "۱۲٫۵۰" << QStringList{kParacetamol, kCataflam, kSuprapara};
    }
    void priceSearch() {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        // A name is typed first so the test can check that the price search empties the name box.
        type("Text1", QStringLiteral("twelve"));
        type("TextPrice", typed);
        QCOMPARE(box("Text1")->text(), QString());
        QCOMPARE(w->listItems(), expected);
    }

    void searcherBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The number box searches by entry number, so 12 lists entry 12.
        QTest::newRow("number 12") << "TextSearcher_0"
                                   << "12" << QStringList{kTwelve};
        QTest::newRow("number 12 in arabic-indic digits") << "TextSearcher_0"
                                                          << "١٢" << QStringList{kTwelve};
        // 12.0 is the whole number 12; 12.5 is not a whole entry number and finds nothing.
        QTest::newRow("number 12.0") << "TextSearcher_0"
                                     << "12.0" << QStringList{kTwelve};
        QTest::newRow("number 12.5") << "TextSearcher_0"
                                     << "12.5" << QStringList{};
        // Entry 10001 is in the file but not listed; 0 is no entry.
        QTest::newRow("number 10001") << "TextSearcher_0"
                                      << "10001" << QStringList{};
        QTest::newRow("number 0") << "TextSearcher_0"
                                  << "0" << QStringList{};
        QTest::newRow("number 1") << "TextSearcher_0"
                                  << "1" << QStringList{kParacetamol};
        // Matched in any case as part of the generic, so Panadol's PARACETAMOL+CAFFEINE counts
        // too; entry 10001 stays out.
        QTest::newRow("generic, any case")
            << "TextSearcher_1"
            << "paracetamol" << QStringList{kParacetamol, kPanadol, kSuprapara, kParadox};
        // A trailing blank matches only a generic that ends there, so PARACETAMOL+CAFFEINE drops
        // out.
        QTest::newRow("generic, blank into the padding")
            << "TextSearcher_1"
            << "PARACETAMOL " << QStringList{kParacetamol, kSuprapara, kParadox};
        QTest::newRow("generic, part") << "TextSearcher_1"
                                       << "caff" << QStringList{kPanadol};
        // PHARCO makes entries 1, 5 and 40; entry 10001 is not listed.
        QTest::newRow("company") << "TextSearcher_5"
                                 << "pharco" << QStringList{kParacetamol, kParadox, kAlumag};
        // PHARMA is the second word of NOVARTIS PHARMA and EVA PHARMA, and is found there.
        QTest::newRow("company, two words") << "TextSearcher_5"
                                            << "Pharma" << QStringList{kCataflam, kSuprapara};
        // Trailing blanks after the whole company name still match, read as the padding after it.
        QTest::newRow("company, blanks into the padding") << "TextSearcher_5"
                                                          << "eva pharma   " << QStringList{kSuprapara};
        // Two blanks after EVA do not match, since only one blank stands between EVA and PHARMA.
        QTest::newRow("company, no blank after the inner word") << "TextSearcher_5"
                                                                << "eva  " << QStringList{};
    }
    void searcherBoxes() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The box is focused and filled by setText rather than typed, so the search follows from
        // the text change alone.
        QLineEdit* b = box(name.toLatin1().constData());
        b->setFocus();
        b->setText(text);
        QCOMPARE(w->listItems(), expected);
        // Emptying a searcher box empties the list, unlike the name box.
        b->clear();
        QVERIFY(w->listItems().isEmpty());
    }

    void searcherFocusClearsAllThree() {
        // Giving focus to another searcher box empties the one left: the number 12 is gone once
        // the generic box has focus.
        box("TextSearcher_0")->setFocus();
        box("TextSearcher_0")->setText(QStringLiteral("12"));
        box("TextSearcher_1")->setFocus();
        QCOMPARE(box("TextSearcher_0")->text(), QString());
        box("TextSearcher_1")->setText(QStringLiteral("nines"));
        QCOMPARE(w->listItems(), QStringList{k995});
        // Moving on to the company box empties the generic box, and with it the list.
        box("TextSearcher_5")->setFocus();
        QCOMPARE(box("TextSearcher_1")->text(), QString());
        QVERIFY(w->listItems().isEmpty());
    }

    void selectionShowsTheDrug() {
        // "500mg" lists entry 1 first; its price, company, generic, pack count and form all fill.
        type("Text1", QStringLiteral("500mg"));
        w->selectListRow(0);
        QCOMPARE(label("LLLPrice")->text(), QStringLiteral("12.5"));
        QCOMPARE(label("LLLCO")->text(), QStringLiteral("PHARCO"));
        QCOMPARE(label("LLLGEN")->text(), QStringLiteral("PARACETAMOL"));
        QCOMPARE(label("LLLFor")->text(), QStringLiteral("20"));
        QCOMPARE(label("LLLTabCap")->text(), QStringLiteral("20 TABS - ORAL.SOLID"));
        // Showing details sends no message.
        QVERIFY(responder->messages.isEmpty());
    }

    void genericSubstitutes_data() {
        // Opening the substitutes by a click on the generic label or by F10 in the list must give
        // one result.
        QTest::addColumn<bool>("byF10");
        QTest::newRow("click on the generic name") << false;
        QTest::newRow("F10") << true;
    }
    void genericSubstitutes() {
        // The same ingredients and strength first, cheapest first, then the other strengths in list
        // order; each with its price.
        QFETCH(bool, byF10);
        // "gluco a" lists entry 30 first: METFORMIN, 500 MG, price 30.
        type("Text1", QStringLiteral("gluco a"));
        w->selectListRow(0);
        QCOMPARE(label("LLLGEN")->text(), QStringLiteral("METFORMIN"));
        // Before the switch the rows show names only.
        QVERIFY(!w->listShowsPrices());
        if (byF10)
            QTest::keyClick(list(), Qt::Key_F10);
        else
            QTest::mouseClick(label("LLLGEN"), Qt::LeftButton);
        // Entries 30 to 33 are METFORMIN; 34 is METFORMIN+VILDAGLIPTIN and is left out. The 500 MG
        // ones come cheapest first, B at 20, D at 25, A at 30, then C at 850 MG, last though it
        // costs 10.
        QCOMPARE(w->listItems(), (QStringList{kGlucoB, kGlucoD, kGlucoA, kGlucoC}));
        QVERIFY(w->listShowsPrices());
        // The first row is selected and focused, so entry 31's details show at once.
        QCOMPARE(w->selectedListText(), kGlucoB);
        QCOMPARE(QApplication::focusWidget(), list());
        QCOMPARE(label("LLLPrice")->text(), QStringLiteral("20"));
        QCOMPARE(label("LLLCO")->text(), QStringLiteral("BETA"));
        // One message names the drug whose substitutes are listed.
        QCOMPARE(responder->messages,
                 QStringList{QStringLiteral("these is the generic substitution of ") + kGlucoA});
        // The price is drawn beside each name.
        const QModelIndex third = list()->model()->index(2, 0);
        // The third row reads GLUCO A, three blanks, then its price 30.
        QCOMPARE(third.data(Qt::AccessibleTextRole).toString(), kGlucoA + QStringLiteral("   30"));
        // A new search lists names alone again.
        type("Text1", QStringLiteral("g"));
        // The new search lists names only.
        QVERIFY(!w->listShowsPrices());
    }

    void substitutesOfADrugOfNoStatedStrength() {
        // Those that state none either come first, cheapest first.
        type("Text1", QStringLiteral("paradox"));
        w->selectListRow(0);
        QTest::keyClick(list(), Qt::Key_F10);
        // The drug itself is listed among its substitutes.
        QCOMPARE(w->listItems(), (QStringList{kParadox, kSuprapara, kParacetamol}));
        QCOMPARE(responder->messages,
                 QStringList{QStringLiteral("these is the generic substitution of PARADOX")});
    }

    // Each row types into another box after details are shown; each still leaves a non-empty list,
    // so the empty labels come from the new search and not from an empty one.
    void newSearchClearsTheDetails_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        // The blank makes the name "gluco a ", which still matches entry 30.
        QTest::newRow("trade name") << "Text1"
                                    << " ";
        QTest::newRow("refinement") << "TXTSearchTrade2"
                                    << "5";
        // Price 7 lists entry 5, number 3 entry 3, "dic" the DICLOFENAC entry and "gsk" the GSK
        // entries.
        QTest::newRow("price") << "TextPrice"
                               << "7";
        QTest::newRow("number") << "TextSearcher_0"
                                << "3";
        QTest::newRow("generic name") << "TextSearcher_1"
                                      << "dic";
        QTest::newRow("company") << "TextSearcher_5"
                                 << "gsk";
    }
    void newSearchClearsTheDetails() {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        type("Text1", QStringLiteral("gluco a"));
        w->selectListRow(0);
        QCOMPARE(label("LLLCO")->text(), QStringLiteral("ALPHA"));
        type(boxName.toLatin1().constData(), typed);
        QVERIFY(!w->listItems().isEmpty());
        // All five detail labels must be empty, each failure naming its label.
        for (const char* name : {"LLLPrice", "LLLCO", "LLLGEN", "LLLFor", "LLLTabCap"})
            QVERIFY2(label(name)->text().isEmpty(), name);
        // F10 then has no drug to list the substitutes of.
        QTest::keyClick(list(), Qt::Key_F10);
        // No message means F10 did nothing.
        QVERIFY(responder->messages.isEmpty());
    }

    void aNameTwiceShowsAndPicksTheRowChosen() {
        type("Text1", QStringLiteral("paradox"));
        // Two rows carry the same text; each must keep its own entry.
        QCOMPARE(w->listItems(), (QStringList{kParadox, kParadox}));
        w->selectListRow(1);
        // Row 1 is entry 6, shown with ACME and 8.
        QCOMPARE(label("LLLCO")->text(), QStringLiteral("ACME"));
        QCOMPARE(label("LLLPrice")->text(), QStringLiteral("8"));
        QTest::keyClick(list(), Qt::Key_Return);
        // Return picks entry 6, not the first entry with that name.
        QCOMPARE(w->SelectedDrug(), std::optional<qint16>(6));
    }

    void aPriceShowsToThePiastre() {
        type("Text1", QStringLiteral("alumag"));
        w->selectListRow(0);
        // The stored single one step off shows as 0.3, without extra digits.
        QCOMPARE(label("LLLPrice")->text(), QStringLiteral("0.3"));
    }

    void genericSubstitutesNeedAGenericName() {
        type("Text1", QStringLiteral("para"));
        // With no row selected the generic label is empty, so F10 leaves the four rows and sends
        // no message.
        QTest::keyClick(box("Text1"), Qt::Key_F10);
        QCOMPARE(w->listItems().size(), 4);
        QVERIFY(responder->messages.isEmpty());
    }

    void picking_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void picking() {
        QFETCH(bool, byEnter);
        type("Text1", QStringLiteral("cata"));
        // Down moves focus into the list with its only row selected.
        QTest::keyClick(box("Text1"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list());
        QCOMPARE(w->selectedListText(), kCataflam);
        if (byEnter) {
            QTest::keyClick(list(), Qt::Key_Return);
        } else {
            const QRect r = list()->visualRect(list()->currentIndex());
            // Both mouse events go to the viewport at the current row's centre, where the list
            // receives them.
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
        }
        // Either way entry 3 is picked, the window hides and the dialog is accepted.
        QCOMPARE(w->SelectedDrug(), std::optional<qint16>(3));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void pickingFromAnEmptyList() {
        // With nothing listed, neither Return nor a direct pickHighlightedDrug picks anything, and
        // the window stays open.
        QTest::keyClick(list(), Qt::Key_Return);
        w->pickHighlightedDrug();
        QVERIFY(!w->SelectedDrug());
        QVERIFY(w->isVisible());
    }

    void closing_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("x") << false;
    }
    void closing() {
        QFETCH(bool, byEsc);
        type("Text1", QStringLiteral("cata"));
        // A selected row is not picked on closing; a click on Label3 closes like Esc and both
        // reject.
        w->selectListRow(0);
        if (byEsc)
            QTest::keyClick(list(), Qt::Key_Escape);
        else
            QTest::mouseClick(label("Label3"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->SelectedDrug());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    void escapeClosesOnRelease() {
        // Escape acts on release, not on press.
        QTest::keyPress(box("Text1"), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QTest::keyRelease(box("Text1"), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    void shortcutCodes_data() {
        QTest::addColumn<QString>("prepare"); // typed into Text1 first
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("left"); // what stays in the box
        // A code typed into a box is removed from it and focus moves to the box it names.
        QTest::newRow("992 to the price") << ""
                                          << "Text1"
                                          << "992"
                                          << "TextPrice"
                                          << "";
        QTest::newRow("993 to the name") << ""
                                         << "TextPrice"
                                         << "993"
                                         << "Text1"
                                         << "";
        QTest::newRow("995 to the generic name") << ""
                                                 << "TextPrice"
                                                 << "995"
                                                 << "TextSearcher_1"
                                                 << "";
        QTest::newRow("996 to the number") << ""
                                           << "Text1"
                                           << "996"
                                           << "TextSearcher_0"
                                           << "";
        // The refinement box takes text only after a name is searched, hence "a" first.
        QTest::newRow("998 to the company") << "a"
                                            << "TXTSearchTrade2"
                                            << "998"
                                            << "TextSearcher_5"
                                            << "";
        QTest::newRow("993 from the company box") << ""
                                                  << "TextSearcher_5"
                                                  << "993"
                                                  << "Text1"
                                                  << "";
        // A code with no box here is still removed, and focus stays.
        QTest::newRow("991 has no box here") << ""
                                             << "TextPrice"
                                             << "991"
                                             << "TextPrice"
                                             << "";
        QTest::newRow("999 has no box here") << ""
                                             << "Text1"
                                             << "999"
                                             << "Text1"
                                             << "";
        // Text that is not a code stays in the box.
        QTest::newRow("not a code") << ""
                                    << "TextPrice"
                                    << "123"
                                    << "TextPrice"
                                    << "123";
        // With "1" already there, 992 makes four characters, so it is not taken as a code and
        // stays.
        QTest::newRow("four characters") << "1"
                                         << "Text1"
                                         << "992"
                                         << "Text1"
                                         << "1992";
    }
    void shortcutCodes() {
        QFETCH(QString, prepare);
        QFETCH(QString, boxName);
        QFETCH(QString, code);
        QFETCH(QString, focused);
        QFETCH(QString, left);
        if (!prepare.isEmpty())
            type("Text1", prepare);
        type(boxName.toLatin1().constData(), code);
        QCOMPARE(box(boxName.toLatin1().constData())->text(), left);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    void drugNumberThatIsACode() {
        QLineEdit* number = box("TextSearcher_0");
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("99"));
        // On the key press the number 995 is searched and entry 995 listed.
        QTest::keyPress(number, Qt::Key_5, Qt::NoModifier);
        QCOMPARE(w->listItems(), QStringList{k995});
        // On release the code acts: focus goes to the generic box, and the number box and list are
        // emptied.
        QTest::keyRelease(number, Qt::Key_5, Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), box("TextSearcher_1"));
        QCOMPARE(number->text(), QString());
        QVERIFY(w->listItems().isEmpty());
    }

    void arrowKeys_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("cleared");
        // Left from the name goes to the price box and empties it; Right goes to the refinement
        // and empties the price.
        QTest::newRow("name, Left") << "Text1" << int(Qt::Key_Left) << "TextPrice"
                                    << "TextPrice";
        QTest::newRow("name, Right") << "Text1" << int(Qt::Key_Right) << "TXTSearchTrade2"
                                     << "TextPrice";
        // Right from the price returns to the name and empties it, as Left from the refinement
        // does.
        QTest::newRow("price, Right") << "TextPrice" << int(Qt::Key_Right) << "Text1"
                                      << "Text1";
        QTest::newRow("refinement, Left") << "TXTSearchTrade2" << int(Qt::Key_Left) << "Text1"
                                          << "Text1";
    }
    void arrowKeys() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, focused);
        QFETCH(QString, cleared);
        // Both boxes hold text first so each row can show which box the arrow empties.
        type("TextPrice", QStringLiteral("7"));
        type("Text1", QStringLiteral("para"));
        QLineEdit* b = box(from.toLatin1().constData());
        b->setFocus();
        QTest::keyClick(b, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(box(cleared.toLatin1().constData())->text(), QString());
    }

    void downAndUp_data() {
        QTest::addColumn<QString>("from");
        QTest::newRow("name") << "Text1";
        QTest::newRow("price") << "TextPrice";
        QTest::newRow("refinement") << "TXTSearchTrade2";
        QTest::newRow("company") << "TextSearcher_5";
    }
    void downAndUp() {
        QFETCH(QString, from);
        // "para" lists four rows, so Down and Up have room to move.
        type("Text1", QStringLiteral("para"));
        QLineEdit* b = box(from.toLatin1().constData());
        b->setFocus();
        // Down from any of these boxes enters the list at its first row.
        QTest::keyClick(b, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), list());
        QCOMPARE(list()->currentIndex().row(), 0);
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(list()->currentIndex().row(), 1);
        // Up from row 1 stays in the list.
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), list());
        // Up from row 0 leaves the list for the name box, which is emptied.
        QTest::keyClick(list(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
        QCOMPARE(box("Text1")->text(), QString());
    }

    void downOnAnEmptyList() {
        // With nothing listed, Down keeps focus in the name box.
        QTest::keyClick(box("Text1"), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
    }

    void enterClearsLargeNumbers_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        // Enter in the name box empties a number above 3000; 3000 itself stays, and text is left
        // alone.
        QTest::newRow("name 3001") << "Text1"
                                   << "3001"
                                   << "";
        QTest::newRow("name 3000") << "Text1"
                                   << "3000"
                                   << "3000";
        QTest::newRow("name text") << "Text1"
                                   << "para"
                                   << "para";
        // In the price box 4000 is emptied and 12.5 kept; the limit between them is not checked
        // here.
        QTest::newRow("price 4000") << "TextPrice"
                                    << "4000"
                                    << "";
        QTest::newRow("price 12.5") << "TextPrice"
                                    << "12.5"
                                    << "12.5";
    }
    void enterClearsLargeNumbers() {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(QString, left);
        type(boxName.toLatin1().constData(), text);
        QTest::keyClick(box(boxName.toLatin1().constData()), Qt::Key_Return);
        QCOMPARE(box(boxName.toLatin1().constData())->text(), left);
        // In none of these rows does Enter close the window.
        QVERIFY(w->isVisible());
    }

    void hintLine() {
        // Enter events are sent directly, with local, scene and global positions all at (2, 2), so
        // no real pointer is needed.
        const QPointF at(2, 2);
        QEnterEvent enterGeneric(at, at, at);
        QApplication::sendEvent(label("LLLGEN"), &enterGeneric);
        // Pointing at the generic label puts its hint in the status line, compared as an exact
        // string.
        QCOMPARE(label("LLLStatus")->text(), QStringLiteral("اضغط هنا لحصر مثائل الدواء المعروض"));
        QEnterEvent enterPicture(at, at, at);
        QApplication::sendEvent(label("PicNew"), &enterPicture);
        // Entering PicNew empties the status line again.
        QCOMPARE(label("LLLStatus")->text(), QString());
    }
};

// QTEST_MAIN builds the QApplication the widgets need before running every slot.
QTEST_MAIN(TestDrugLookup)
#include "test_drug_lookup.moc"
