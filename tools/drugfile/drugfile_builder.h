#pragma once
// Turns the open drug list (CSV) into a drug data file in the program's record layout.
//
// The file's layout: records 1-10000 are the products older copies of the program can find, records
// 10001-12000 the ones they read but never show (both chosen by how widely a product is used, as
// chooseRecords says), and after record 12000 every other product on sale, in trade-name order. This
// program reads and searches them all. Before choosing, UNKNOWN routes are classified (classifyProduct),
// ingredient and maker names are written one way (normaliseNames) and the Arabic names are cleaned
// (cleanArabicName). The Arabic name goes into the first spare text field of the record.

#include "drugindex/drug_file_layout.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace darvel::drugfile {

struct DrugRow {
    QString tradeName;  // commercial_name_en
    QString arabicName; // commercial_name_ar, cleaned
    QString genericName;
    QString company;
    QString listedCompany; // manufacturer, as the list writes it
    QString route; // as the list states it, or as classifyProduct reads it from the name ("" when unknown)
    double price = 0;
    bool withdrawn = false;  // marked cancelled, not available or illegal import
    bool medicine = true;    // not a cosmetic, and its route is known
    bool originator = false; // made by a research-based company or under its licence
    bool duplicate = false;  // the same trade name at the same price as a row before it: not stored
};

// The text with every control character (line feed, carriage return, tab, any other C0 or C1 control)
// turned into a blank.
QString blankControls(QString text);
// Splits CSV text into records of fields (quotes and doubled quotes as usual; newlines inside
// quotes kept).
std::vector<QStringList> parseCsv(const QString& text);
// The rows of the list, control characters blanked, every field trimmed, the Arabic names cleaned and
// the products classified, the repeat of a product the list holds twice (the same trade name at the same
// price, to the piastre) marked; `error` says what is wrong when the columns are missing.
std::vector<DrugRow> readDrugRows(const QString& csvText, QString* error);

struct ProductKind {
    bool medicine = true;
    QString route;
};
// Whether a product is a medicine rather than a cosmetic, care product, food or device, and its route.
// A stated route is kept, and every product of a stated route is a medicine unless its class names a
// care product or it is a soap. A product of route "UNKNOWN" is read from its name and class: inhalers,
// nasal, eye and ear drops, lozenges, injections, suppositories and pessaries are medicines of their
// route; then hair and skin care, sun blocks, milks, drinks and the like are not; tablets, capsules and
// liquids to swallow are; and a product of any other stated class is a medicine of no known route, one
// of no class is not.
ProductKind classifyProduct(const QString& drugClass, const QString& route, const QString& tradeName);
// Whether a product of this class and route is a medicine (classifyProduct).
bool isMedicine(const QString& drugClass, const QString& route, const QString& tradeName = QString());
// The list's Arabic name without the junk its transliteration left: marks with no letter or digit
// ("/", ". ./"), and slashes, dots and dashes at the ends of words ("2/", "/مل", "إكست."); blanks
// collapsed.
QString cleanArabicName(const QString& name);
// The ingredients of a generic name written one way: split at "+", "/", ",", "&", " AND " and the like
// (not inside brackets), strengths and the hydrochloride and water of a salt left out ("METFORMIN
// HYDROCHLORIDE" is "METFORMIN"), each spelled as the list spells it most often (ignoring blanks and
// punctuation) as `spelling` gives it, sorted and joined by "+", cut after the last whole ingredient
// that fits the field. A name with no letter at all is "".
QString normalIngredients(const QString& genericName, const QHash<QString, QString>& spelling = {});
// The generic names and the makers of all rows written one way, so that the rows that share
// ingredients share the generic name and a maker search finds every product of the maker. Each
// ingredient is spelled as the list spells it most often (ignoring blanks and punctuation); a name and
// the other name the list gives it in brackets ("PARACETAMOL(ACETAMINOPHEN)") are one ingredient,
// written with both so that either finds it. Each part of
// a maker ("MUP > SMITHKLINE BEECHAM") spelled as the list spells it most often (ignoring blanks and
// punctuation), and the former and short names of a company ("SMITHKLINE BEECHAM", "BEECHAM GROUP",
// "GSK") as its present name ("GLAXO SMITHKLINE").
void normaliseNames(std::vector<DrugRow>& rows);
// Whether the maker (or, in "MAKER > LICENSOR", the licensor) is one of the research-based companies
// whose brands are the originals of their medicines.
bool isOriginator(const QString& manufacturer);
// The brand a trade name belongs to: its first word, with the second when the first is a number, a
// word of fewer than four characters or a word of the ingredient names ("SODIUM CHLORIDE ...",
// "VITAMIN C ..."). `ingredientWords` holds the words of every generic name of the list, upper case.
QString brandKey(const QString& tradeName, const QSet<QString>& ingredientWords);

// The rows that go into the file, in record order. The first `kept` (12000) are the records older
// copies read, and the first `shown` (10000) of them the ones they can find. The list has no sales
// figures, so how widely a product is used is judged by its brand: the number of packs (strengths and
// forms) the brand is sold in, plus a fixed weight when it is an originator's brand. In that light:
//   1. every active ingredient of a medicine gets its most used product,
//   2. the remaining room goes to the other packs of the most used brands (a tie goes to the brand
//      whose ingredient the most brands copy, then by name),
//   3. then cosmetics, care products and products of no stated route,
//   4. withdrawn products last.
// The shown records and the loaded-only ones after them are each stored in trade-name order (medicines
// first, withdrawn last within each part). After them come every other product on sale (withdrawn ones
// are left out), in trade-name order, up to `total` records in all. A product the list holds twice
// (DrugRow::duplicate) is chosen as if it were two, so that the first 12000 records are what they
// were, but stored once: the place of its repeat goes to the next product by the same choice, out of
// trade-name order; a repeat after the first 12000 is left out.
std::vector<DrugRow> chooseRecords(std::vector<DrugRow> rows, int shown = kShownRecords, int kept = kRecords,
                                   int total = kMaxRecords);

// The pack count stated in a trade name (20 in "20 F.C.TABS.", 84 in "3*28 TABS."), 0 when none.
int packCount(const QString& tradeName);
// The dosage form or pack text: the pack part of the name and the route.
QString packText(const QString& tradeName, const QString& route);

// Text into a field: Windows-1256, characters it lacks as '?', control characters as blanks, blanks to
// the width, cut at it.
QByteArray fieldBytes(const QString& text, int width);
// The single-precision value to store so that the loader shows `listPrice`, to the piastre, for
// record n.
float storedPrice(double listPrice, int n);
// The form of a product (DrugForm), read from its trade name and its route: a name that says it is an
// injection, a suppository, inhaled or for the eye, ear or nose is so whatever the route says; then the
// route; a tablet or capsule whose name says it releases slowly (XR, SR, RETARD, ...) is extended-release;
// sachets, granules and effervescents are dissolved before they are taken.
DrugForm productForm(const QString& tradeName, const QString& route);
// The number kept at kKindAt: whether the product is a medicine, and its form.
int productKind(const DrugRow& row);
// One record of 2227 bytes for record number n.
QByteArray recordBytes(const DrugRow& row, int n);

} // namespace darvel::drugfile
