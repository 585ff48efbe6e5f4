// The address list, its pattern filter and the address picker.
#include "core/address_list.h"
#include "support/fixtures.h"
#include "widgets/address_picker.h"
#include "widgets/clickable_label.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace darvel;

namespace {

// Returns the item texts of the list widget, in row order.
QStringList listTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Maps entry numbers to their AddressList strings; for example, {126, 129} gives those two entries
// in that order.
QStringList entries(const QList<int>& numbers) {
    QStringList out;
    for (int n : numbers)
        out << AddressList()[size_t(n)];
    return out;
}

// Inclusive on both ends: range(121, 156) gives 36 numbers.
QList<int> range(int first, int last) {
    QList<int> out;
    for (int n = first; n <= last; ++n)
        out << n;
    return out;
}

} // namespace

class TestAddress : public QObject {
    Q_OBJECT
  private slots:

    // Entry 0 is an empty slot and entries 1 to 308 are addresses. An empty filter lists all 308,
    // leaving out entry 0, in list order.
    void listEnds() {
        QVERIFY(AddressList()[0].isEmpty());
        QCOMPARE(AddressList()[1], QStringLiteral("مطروح.الحمام"));
        QCOMPARE(AddressList()[308], QStringLiteral("اخري.اخري"));
        QListWidget list;
        FillAddressList(&list, QString());
        QCOMPARE(list.count(), 308);
        QCOMPARE(listTexts(&list), QStringList(AddressList().begin() + 1, AddressList().end()));
    }

    // Each run of one governorate, by entry numbers.
    void governorateRuns_data() {
        QTest::addColumn<QString>("governorate");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Cairo and Alexandria each appear twice, with a second one-entry run near the end (306
        // and 307) apart from their main runs.
        const struct {
            const char16_t* name;
            int first, last;
        } runs[] = {{u"مطروح", 1, 9},           {u"كفرالشيخ", 10, 19},
                    {u"قنا", 20, 29},           {u"شمال سيناء", 30, 35},
                    {u"سوهاج", 36, 49},         {u"دمياط", 50, 60},
                    {u"جنوب سيناء", 61, 68},    {u"بورسعيد", 69, 75},
                    {u"بني سويف", 76, 83},      {u"الوادي الجديد", 84, 89},
                    {u"المنيا", 90, 100},       {u"المنوفية", 101, 110},
                    {u"القليوبية", 111, 120},   {u"القاهرة", 121, 156},
                    {u"الفيوم", 157, 163},      {u"الغربية", 164, 171},
                    {u"الشرقية", 172, 189},     {u"السويس", 190, 194},
                    {u"الدقهلية", 195, 213},    {u"الجيزة", 214, 236},
                    {u"البحيرة", 237, 252},     {u"البحر الاحمر", 253, 259},
                    {u"الاقصر", 260, 267},      {u"الاسكندرية", 268, 274},
                    {u"اسيوط", 275, 286},       {u"اسوان", 287, 298},
                    {u"الاسماعيلية", 299, 305}, {u"القاهرة", 306, 306},
                    {u"الاسكندرية", 307, 307},  {u"اخري", 308, 308}};
        // Rows are named after the entry numbers, such as "121-156", because governorate names
        // repeat.
        for (const auto& r : runs)
            QTest::addRow("%d-%d", r.first, r.last) << QString::fromUtf16(r.name) << r.first << r.last;
    }
    void governorateRuns() {
        QFETCH(QString, governorate);
        QFETCH(int, first);
        QFETCH(int, last);
        // Every entry in the run starts with the governorate and a dot, holds exactly one dot, and
        // has text after the dot.
        for (int n = first; n <= last; ++n) {
            const QString& e = AddressList()[size_t(n)];
            QVERIFY2(e.startsWith(governorate + QLatin1Char('.')), qPrintable(QString::number(n)));
            QCOMPARE(e.count(QLatin1Char('.')), 1);
            QVERIFY(e.size() > governorate.size() + 1);
        }
        // The entries just outside the run must not belong to the same governorate, so each run is
        // as long as it can be. For 306, this checks against 305 and 307.
        if (first > 1)
            QVERIFY(!AddressList()[size_t(first - 1)].startsWith(governorate + QLatin1Char('.')));
        if (last < 308)
            QVERIFY(!AddressList()[size_t(last + 1)].startsWith(governorate + QLatin1Char('.')));
    }

    // Entries with a blank or a no-break space beside the "." or at the end, where stored addresses
    // have always had them; every other entry has none.
    void spacedEntries() {
        // These are the 18 entries expected to keep a blank or a no-break space (U+00A0). Each is
        // compared exactly; every other entry must have no blank at either end, none beside the
        // dot, and no U+00A0 anywhere.
        const QMap<int, QString> spaced = {
            {23, QStringLiteral("قنا. نجع حمادي")},
            {27, QStringLiteral("قنا.قفط ")},
            {39, QStringLiteral("سوهاج. المراغة")},
            {52, QStringLiteral("دمياط. السرو")},
            {75, QStringLiteral("بورسعيد.بورفؤاد ")},
            {88, QStringLiteral("الوادي الجديد. الخارجة")},
            {101, QStringLiteral("المنوفية.أشمون ")},
            {159, QStringLiteral("الفيوم.الفيوم ")},
            {164, QStringLiteral("الغربية.قطور ")},
            {171, QStringLiteral("الغربية.سمنود ")},
            {178, QStringLiteral("الشرقية.الزقازيق ")},
            {262, QStringLiteral("الاقصر. الأقصر")},
            {275, QStringLiteral("اسيوط.القوصية") + QChar(0x00A0)},
            {278, QStringLiteral("اسيوط.أبو تيج ")},
            {284, QStringLiteral("اسيوط.صدفا ")},
            {287, QStringLiteral("اسوان. أبو سمبل")},
            {298, QStringLiteral("اسوان.") + QChar(0x00A0) + QStringLiteral("أسوان")},
            {300, QStringLiteral("الاسماعيلية. الإسماعيلية")},
        };
        for (int n = 1; n <= 308; ++n) {
            const QString& e = AddressList()[size_t(n)];
            if (spaced.contains(n)) {
                QCOMPARE(e, spaced.value(n));
                continue;
            }
            QVERIFY2(!e.startsWith(QLatin1Char(' ')) && !e.endsWith(QLatin1Char(' ')), qPrintable(e));
            QVERIFY2(!e.contains(QStringLiteral(". ")) && !e.contains(QStringLiteral(" .")), qPrintable(e));
            QVERIFY2(!e.contains(QChar(0x00A0)), qPrintable(e));
        }
    }

    void everyEntryIsFound() {
        // Each entry given exactly, spaces included, must make FindAddress return 1.
        for (int n = 1; n <= 308; ++n)
            QVERIFY2(FindAddress(AddressList()[size_t(n)]) == 1, qPrintable(QString::number(n)));
    }

    // The expected values contrast exact entries with near-misses. The governorate alone, the
    // district alone, empty text, or an entry missing its no-break space give 2. An entry missing
    // its blank, an entry with an added trailing blank, or unknown text give 0.
    void findAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("governorate alone") << QStringLiteral("القاهرة") << 2;
        QTest::newRow("district alone") << QStringLiteral("حى الدقي") << 2;
        QTest::newRow("entry without its blank") << QStringLiteral("قنا.نجع حمادي") << 0;
        QTest::newRow("entry without its no-break space") << QStringLiteral("اسيوط.القوصية") << 2;
        QTest::newRow("nowhere") << QStringLiteral("باريس.فرنسا") << 0;
        QTest::newRow("latin nowhere") << QStringLiteral("Cairo") << 0;
        QTest::newRow("empty") << QString() << 2;
        QTest::newRow("entry with a trailing blank added") << QStringLiteral("مطروح.سيوه ") << 0;
    }
    void findAddress() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(FindAddress(text)), expected);
    }

    void filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("expected");
        // The Cairo filter matches 121 to 156 plus 306, which is 37 entries;
        // pickerFiltersAsYouType expects the same count.
        QTest::newRow("cairo") << QStringLiteral("قاهرة") << (range(121, 156) << 306);
        QTest::newRow("two digits") << QStringLiteral("##مايو") << QList<int>{126, 129};
        // "#" stands for one digit, so only the three entries holding digits match.
        QTest::newRow("any digit") << QStringLiteral("#") << QList<int>{126, 129, 233};
        QTest::newRow("digit after blank") << QStringLiteral("حي #") << QList<int>{126};
        QTest::newRow("one character") << QStringLiteral("?أكتوبر") << QList<int>{233};
        QTest::newRow("run") << QStringLiteral("مطروح.*مطروح") << QList<int>{8};
        // The dot is literal here. A class of two letters before it matches the whole Qena run, 20
        // to 29.
        QTest::newRow("class") << QStringLiteral("[قك]نا.") << range(20, 29);
        QTest::newRow("negated class") << QStringLiteral("[!ق]نا.") << QList<int>{};
        // A dot followed by a blank matches exactly the seven spaced entries whose blank follows
        // the dot.
        QTest::newRow("blank after dot") << QStringLiteral(". ") << QList<int>{23, 39, 52, 88, 262, 287, 300};
        QTest::newRow("no-break space") << QString(QChar(0x00A0)) << QList<int>{275, 298};
        // Every entry holds exactly one dot, as governorateRuns checks, so a pattern needing two
        // dots matches nothing.
        QTest::newRow("two dots") << QStringLiteral(".*.") << QList<int>{};
        // Malformed patterns (an unclosed bracket or class, or a range written backwards) yield an
        // empty list; the test expects no error.
        QTest::newRow("unclosed bracket") << QStringLiteral("[") << QList<int>{};
        QTest::newRow("unclosed class") << QStringLiteral("[قن") << QList<int>{};
        QTest::newRow("backward range") << QStringLiteral("[ي-ا]") << QList<int>{};
        QTest::newRow("nothing") << QStringLiteral("zzz") << QList<int>{};
    }
    void filter() {
        QFETCH(QString, filter);
        QFETCH(QList<int>, expected);
        QListWidget list;
        // The leftover item must be gone afterwards, so FillAddressList has to clear the list
        // before filling it.
        list.addItem(QStringLiteral("left over"));
        FillAddressList(&list, filter);
        QCOMPARE(listTexts(&list), entries(expected));
    }

    void longFilterStaysQuick() {
        // Many runs in one filter must not make matching explode.
        QListWidget list;
        // Sixty stars ahead of further runs: the test expects an empty result without the matching
        // time blowing up.
        FillAddressList(&list, QString(60, QLatin1Char('*')) + QStringLiteral("ق*ز*ي*ث"));
        QCOMPARE(list.count(), 0);
    }

    void pickerFiltersAsYouType() {
        FFFAdress picker(AddressPickerMode::AnyPart);
        auto* list = test::child<QListWidget>(&picker, QStringLiteral("List1"));
        QCOMPARE(list->count(), 308);
        test::child<QLineEdit>(&picker, QStringLiteral("Text1"))->setText(QStringLiteral("قاهرة"));
        // 37 rows is the Cairo filter's result; clearing the text brings back all 308.
        QCOMPARE(list->count(), 37);
        test::child<QLineEdit>(&picker, QStringLiteral("Text1"))->clear();
        QCOMPARE(list->count(), 308);
    }

    void pickerChoice_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("chosen");
        // Button 0 takes the whole entry, button 1 the part after the dot, and button 2 the part
        // before it. The district keeps a leading blank or U+00A0 exactly as stored.
        const QString giza = QStringLiteral("الجيزة.حى الدقي");
        const QString nagHammadi = QStringLiteral("قنا. نجع حمادي");
        QTest::newRow("whole") << giza << 0 << giza;
        QTest::newRow("district") << giza << 1 << QStringLiteral("حى الدقي");
        QTest::newRow("governorate") << giza << 2 << QStringLiteral("الجيزة");
        QTest::newRow("district after a blank") << nagHammadi << 1 << QStringLiteral(" نجع حمادي");
        QTest::newRow("governorate before a blank") << nagHammadi << 2 << QStringLiteral("قنا");
        QTest::newRow("district after a no-break space")
            << AddressList()[298] << 1 << QString(QChar(0x00A0)) + QStringLiteral("أسوان");
    }
    void pickerChoice() {
        QFETCH(QString, entry);
        QFETCH(int, button);
        QFETCH(QString, chosen);
        FFFAdress picker(AddressPickerMode::AnyPart);
        picker.show();
        auto* list = test::child<QListWidget>(&picker, QStringLiteral("List1"));
        const auto found = list->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setCurrentItem(found.first());
        test::child<QPushButton>(&picker, QStringLiteral("CmdAdress") + QString::number(button))->click();
        // ChosenAddress is checked before it is dereferenced, because nothing is chosen while the
        // window stays open.
        QVERIFY(picker.ChosenAddress());
        QCOMPARE(*picker.ChosenAddress(), chosen);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QVERIFY(!picker.isVisible());
    }

    void wholeAddressMode() {
        FFFAdress picker(AddressPickerMode::WholeAddressOnly);
        picker.show();
        QVERIFY(test::child<QPushButton>(&picker, QStringLiteral("CmdAdress0"))->isEnabled());
        QVERIFY(!test::child<QPushButton>(&picker, QStringLiteral("CmdAdress1"))->isEnabled());
        QVERIFY(!test::child<QPushButton>(&picker, QStringLiteral("CmdAdress2"))->isEnabled());
        auto* list = test::child<QListWidget>(&picker, QStringLiteral("List1"));
        // Row 120 shows entry 121, because the list leaves out entry 0.
        list->setCurrentRow(120);
        test::child<QPushButton>(&picker, QStringLiteral("CmdAdress0"))->click();
        QVERIFY(picker.ChosenAddress());
        QCOMPARE(*picker.ChosenAddress(), AddressList()[121]);
        // The mode is the caller's: a picker opened for a search offers every part.
        FFFAdress next(AddressPickerMode::AnyPart);
        QVERIFY(test::child<QPushButton>(&next, QStringLiteral("CmdAdress1"))->isEnabled());
        QVERIFY(test::child<QPushButton>(&next, QStringLiteral("CmdAdress2"))->isEnabled());
    }

    void noSelectionKeepsWindowOpen_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("whole") << 0;
        QTest::newRow("district") << 1;
        QTest::newRow("governorate") << 2;
    }
    void noSelectionKeepsWindowOpen() {
        QFETCH(int, button);
        FFFAdress picker(AddressPickerMode::AnyPart);
        picker.show();
        // Filtering empties the selection.
        test::child<QLineEdit>(&picker, QStringLiteral("Text1"))->setText(QStringLiteral("قنا"));
        test::child<QPushButton>(&picker, QStringLiteral("CmdAdress") + QString::number(button))->click();
        QVERIFY(picker.isVisible());
        QVERIFY(!picker.ChosenAddress());
    }

    void closeLabelChoosesNothing() {
        FFFAdress picker(AddressPickerMode::WholeAddressOnly);
        picker.show();
        // Even with a row selected, clicking the close label rejects the window and chooses
        // nothing.
        test::child<QListWidget>(&picker, QStringLiteral("List1"))->setCurrentRow(0);
        QTest::mouseClick(test::child<ClickableLabel>(&picker, QStringLiteral("Label2")), Qt::LeftButton);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Rejected));
        QVERIFY(!picker.ChosenAddress());
    }
};

QTEST_MAIN(TestAddress)
#include "test_address_picker.moc"
