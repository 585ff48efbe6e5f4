#pragma once
// The drug lookup's searches over the loaded drug table. Each returns the matching entries among
// the searchable ones, in the order lists show them (DrugTable::listOrder).

#include <QString>
#include <QStringList>
#include <QStringView>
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

  private:
    enum class Kind { Latin, ArabicSkeleton, ArabicFolded };
    Kind m_kind;
    std::string m_bytes;
};

// The trade-name search; a price other than 0 keeps only the entries of that price, to the piastre.
std::vector<qint16> SearchTradeName(const QString& typed, double price = 0);
// The trade-name search refined by a second text (each matched in its own script).
std::vector<qint16> SearchTradeNames(const QString& first, const QString& second);
// The entries of this price, to the piastre; none for 0.
std::vector<qint16> SearchPrice(double price);
// The entry of this number, when it is a whole number of a searchable entry.
std::vector<qint16> SearchNumber(double number);
// The entries whose generic name, or company, as stored (padded with blanks to the field's width),
// holds the text in any letter case.
std::vector<qint16> SearchGenericName(const QString& text);
std::vector<qint16> SearchCompany(const QString& text);

// The strength a trade name states, written one way: "500MG" for "500 MG", "1000MG" for "1 GM",
// "2.5/500MG" for "2.5/500MG" and "2.5 MG/500 MG", "228MG/5ML", "0.1%"; "" when it states none. A
// volume or a weight that is only the size of the pack ("120 ML", "30 GM") is no strength.
QString DrugStrength(QStringView tradeName);

struct Substitutes {
    std::vector<qint16> entries;
    int sameStrength = 0; // how many of them, at the front, have the strength of the drug asked about
};
// The entries whose trimmed generic name is exactly `genericName`: first those of the strength of
// entry `of` (DrugStrength), cheapest first, then the others in list order.
Substitutes SearchSubstitutes(const QString& genericName, int of);

// The trade names a post of `drugName` is matched with: the name itself, and, when the name is a product
// of the index (trimmed, in any letter case) whose name states a strength, the trade names of the other
// products of the same ingredients and strength (the substitutes of the same strength). A product whose
// name states no strength is matched by its own name only: pack sizes and forms cannot be told apart then.
QStringList SameMedicineNames(const QString& drugName);

} // namespace darvel
