#pragma once
// The drug lookup's searches over the loaded drug table. Each returns the matching entries among
// the searchable ones, in the order lists show them (DrugTable::listOrder); the trade-name searches
// rank theirs first (NameQuery::rank), the substitutes come in groups.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <string>
#include <vector>

namespace darvel {

class DrugTable;

// A name typed into a trade-name box, as the searches compare it. With an Arabic letter it is matched
// against the Arabic names by spelling skeleton (ArabicSkeleton), so the long vowels, doubled letters
// and the blanks around it play no part; a text of vowels only is matched as folded (FoldArabic).
// Otherwise it is matched, in any letter case, inside the trimmed trade names.
class NameQuery {
  public:
    explicit NameQuery(const QString& typed);
    bool matches(const DrugTable& table, int n) const;
    // Where entry n stands in the lookup's list of this name, or -1 when the list leaves it out:
    //   0  its name (the trade name for a name typed in Latin letters, the Arabic name for one typed in
    //      Arabic) begins with what was typed,
    //   1  a later word of it does,
    //   2  a word holds it further in,
    // and, typed in Arabic, where the Arabic name matches only more loosely:
    //   3  it holds what was typed with long vowels (و ي) added: "نيكسيوم" for "نكسيوم",
    //   4  it matches by spelling skeleton only.
    // An Arabic name is read as typed (FoldArabic), or with the alefs left out and a letter written twice
    // in a row written once, which Arabic spellings of foreign names add and leave out at will
    // ("بانادول" begins with "بنادول"). A match in Arabic inside a word counts only when the word begins
    // with the letter the typed name begins with: "بروفين" is not DIPRIVAN's "ديبريفان".
    int rank(const DrugTable& table, int n) const;
    static constexpr int kRanks = 5;

  private:
    enum class Kind { Latin, ArabicSkeleton, ArabicFolded };
    Kind m_kind;
    std::string m_bytes;  // what matches() looks for
    std::string m_folded; // typed in Arabic: FoldArabic of it, and that without alefs, doubled letters once
    std::string m_close;
};

// The trade-name search; a price other than 0 keeps only the entries of that price, to the piastre.
// The list is ranked (NameQuery::rank), medicines before the other products within a rank, each part
// in list order.
std::vector<qint16> SearchTradeName(const QString& typed, double price = 0);
// The trade-name search refined by a second text (each matched in its own script), ranked by the first.
std::vector<qint16> SearchTradeNames(const QString& first, const QString& second);
// The entries of this price, to the piastre; none for 0.
std::vector<qint16> SearchPrice(double price);
// The entry of this number, when it is a whole number of a searchable entry.
std::vector<qint16> SearchNumber(double number);
// The entries whose generic name, or company, as stored (padded with blanks to the field's width),
// holds the text in any letter case. A company is found by its makers' one spelling each and by the
// list's own writing of them (DrugTable::listedCompanyStoredBytes): "glaxo" finds the products the list
// files under SMITHKLINE BEECHAM, "beecham" finds them too.
std::vector<qint16> SearchGenericName(const QString& text);
std::vector<qint16> SearchCompany(const QString& text);

// The strength a trade name states, written one way: "500MG" for "500 MG", "1000MG" for "1 GM",
// "2.5/500MG" for "2.5/500MG" and "2.5 MG/500 MG", "228MG/5ML", "0.1%"; "" when it states none. A
// volume or a weight that is only the size of the pack ("120 ML", "30 GM") is no strength.
QString DrugStrength(QStringView tradeName);

// Whether two strengths (DrugStrength) are the same: as numbers, per ingredient in one unit and per one
// of the measure they are in ("228MG/5ML" is "45.6MG/ML"), a total the same as the sum of the amounts
// of the ingredients ("1000MG" is "875/125MG"); as text where they cannot be read so.
bool SameStrength(const QString& a, const QString& b);

struct Substitutes {
    std::vector<qint16> entries;
    int sameForm = 0;     // how many of them, at the front, have the strength and the form of the drug
    int sameStrength = 0; // how many of them, at the front, have its strength (those first among them)
};
// The entries whose trimmed generic name is exactly `genericName`: first those of the strength
// (SameStrength) and form (drugfile::DrugForm) of entry `of`, cheapest first, then those of its strength
// in another form, cheapest first, then the others in list order. A product whose form the file does
// not say is taken as of the same form.
Substitutes SearchSubstitutes(const QString& genericName, int of);
// How a list of substitutes marks a product of another form: "injection" ("" when the form is not said).
QString DrugFormName(int form);

// The other names a pharmacist may have posted a drug under, for a drug name typed into a board search.
struct DrugNameSpellings {
    // Typed in Arabic: the trade names of the products whose Arabic name it matches (NameQuery).
    QStringList tradeNames;
    // Folded (FoldArabic): typed in Arabic, the index's own spelling of it in the Arabic names of those
    // products (the shortest run of words of a name that it matches); typed in Latin letters, the words
    // that the Arabic names of the products whose trade name holds it begin with in common.
    QStringList arabic;
};
// None when the text matches no product, or more than `most`: too little of a name to tell which.
DrugNameSpellings SpellingsOfDrugName(const QString& typed, int most);

// A product as a post typed in Arabic names it: the letters of its Arabic name that LooseArabicLetters
// keeps, and the numbers of the strength its trade name states (DrugStrength), each with the ways it is
// written: {"1000", "1"} for 1000 MG, which an Arabic post writes "1 جم" as often as "1000 مجم".
struct ArabicNaming {
    QString letters;
    std::vector<QStringList> numbers;
    bool operator==(const ArabicNaming&) const = default;
};
// None when the entry has no Arabic name, or its trade name states no strength: a brand alone does not
// tell its strengths and packs apart.
std::optional<ArabicNaming> ArabicNamingOf(int entry);
// The lowest searchable entry whose trimmed trade name is `name` trimmed, in any letter case; 0 when none.
int FindProduct(const QString& name);
// The trade names of the products that a name typed in Arabic names (ArabicNamingOf): its letters hold
// the product's, and it writes each number of the product's strength as a number of its own, in any of
// the digit sets. None for a name without Arabic letters.
QStringList ProductsNamedInArabic(const QString& postName);
// FoldArabic, then the long vowels ا و ي left out and the blanks at both ends trimmed (doubled letters
// stay, unlike ArabicSkeleton, so that a server's REPLACE() leaves a stored text the same).
QString LooseArabicLetters(QStringView text);

// The trade names a post of `drugName` is matched with: the name itself, and, when the name is a product
// of the index (trimmed, in any letter case) whose name states a strength, the trade names of the other
// products of the same ingredients and strength (the substitutes of the same strength). A product whose
// name states no strength is matched by its own name only: pack sizes and forms cannot be told apart then.
QStringList SameMedicineNames(const QString& drugName);

} // namespace darvel
