#include "drugindex/drug_search.h"

#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"

#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace darvel {

namespace {

template <typename Matches> std::vector<qint16> searchWith(const Matches& matches) {
    const DrugTable& table = DrugTableData();
    std::vector<qint16> found;
    for (const qint16 n : table.listOrder())
        if (matches(table, n))
            found.push_back(n);
    return found;
}

// Whether `pattern` (folded) occurs, in any letter case, in a stored text field of the file, that is
// in `stored` followed by blanks up to the field's width. The blanks are not kept in memory: a match
// that runs into them is one whose non-blank part ends the stored text and whose trailing blanks fit
// in the padding.
bool containsInField(std::string_view stored, std::string_view pattern) {
    if (ContainsFolded(stored, pattern))
        return true;
    std::size_t blanks = 0;
    while (blanks < pattern.size() && pattern[pattern.size() - 1 - blanks] == ' ')
        ++blanks;
    if (blanks == 0)
        return false;
    const std::string_view head = pattern.substr(0, pattern.size() - blanks);
    return stored.size() >= head.size() && ContainsFolded(stored.substr(stored.size() - head.size()), head) &&
           stored.size() + blanks <= std::size_t(drugfile::kTextWidth);
}

std::vector<qint16> searchStoredField(const QString& text, bool generic) {
    const std::string wanted = FileBytes(text, true);
    return searchWith([&](const DrugTable& t, int n) {
        return containsInField(generic ? t.genericNameStoredBytes(n) : t.companyStoredBytes(n), wanted);
    });
}

// Units a strength is written in, as DrugStrength writes them; grams and litres become milligrams
// and millilitres.
struct Unit {
    QString name;
    double scale = 1;
};
Unit unitOf(const QString& written) {
    const QString u = QString(written).remove(QLatin1Char('.'));
    if (u == QLatin1String("G") || u == QLatin1String("GM") || u == QLatin1String("GRAM") ||
        u == QLatin1String("GRAMS"))
        return {QStringLiteral("MG"), 1000};
    if (u == QLatin1String("UG") || u == QLatin1String("MCG") || u == QString(QChar(0xB5)) + QLatin1Char('G'))
        return {QStringLiteral("MCG"), 1};
    if (u == QLatin1String("IU") || u.startsWith(QLatin1String("UNIT")))
        return {QStringLiteral("IU"), 1};
    if (u == QLatin1String("L"))
        return {QStringLiteral("ML"), 1000};
    return {u, 1};
}

} // namespace

NameQuery::NameQuery(const QString& typed) {
    if (!HasArabicLetters(typed)) {
        m_kind = Kind::Latin;
        m_bytes = FileBytes(typed, true);
        return;
    }
    const QString skeleton = ArabicSkeleton(typed);
    if (!skeleton.isEmpty()) {
        m_kind = Kind::ArabicSkeleton;
        m_bytes = FileBytes(skeleton, false);
    } else {
        m_kind = Kind::ArabicFolded;
        m_bytes = FileBytes(FoldArabic(typed).trimmed(), false);
    }
}

bool NameQuery::matches(const DrugTable& table, int n) const {
    switch (m_kind) {
    case Kind::Latin:
        return ContainsFolded(table.tradeNameBytes(n), m_bytes);
    case Kind::ArabicSkeleton:
        return table.arabicSkeleton(n).find(m_bytes) != std::string_view::npos;
    case Kind::ArabicFolded:
        return table.foldedArabicName(n).find(m_bytes) != std::string_view::npos;
    }
    return false;
}

std::vector<qint16> SearchTradeName(const QString& typed, double price) {
    const NameQuery wanted(typed);
    if (price == 0)
        return searchWith([&](const DrugTable& t, int n) { return wanted.matches(t, n); });
    const qint64 cents = PriceCents(price);
    return searchWith(
        [&](const DrugTable& t, int n) { return wanted.matches(t, n) && PriceCents(t.price(n)) == cents; });
}

std::vector<qint16> SearchTradeNames(const QString& first, const QString& second) {
    const NameQuery a(first), b(second);
    return searchWith([&](const DrugTable& t, int n) { return a.matches(t, n) && b.matches(t, n); });
}

std::vector<qint16> SearchPrice(double price) {
    if (price == 0)
        return {};
    const qint64 cents = PriceCents(price);
    return searchWith([&](const DrugTable& t, int n) { return PriceCents(t.price(n)) == cents; });
}

std::vector<qint16> SearchNumber(double number) {
    const DrugTable& table = DrugTableData();
    if (number != std::floor(number) || number < 1 || number > table.searchable())
        return {};
    return {static_cast<qint16>(number)};
}

std::vector<qint16> SearchGenericName(const QString& text) {
    return searchStoredField(text, true);
}

std::vector<qint16> SearchCompany(const QString& text) {
    return searchStoredField(text, false);
}

QString DrugStrength(QStringView tradeName) {
    const QString name = tradeName.toString().toUpper();
    const qsizetype size = name.size();
    auto isDigit = [&](qsizetype i) { return i < size && name[i].isDigit(); };
    auto skipBlanks = [&](qsizetype& i) {
        while (i < size && name[i] == QLatin1Char(' '))
            ++i;
    };
    // A number at i (thousands may be grouped with commas: "10,000 IU").
    auto number = [&](qsizetype& i) {
        QString digits;
        auto groupComma = [&](qsizetype at) {
            return at < size && name[at] == QLatin1Char(',') && !digits.isEmpty() && isDigit(at + 1) &&
                   isDigit(at + 2) && isDigit(at + 3) && !isDigit(at + 4);
        };
        while (isDigit(i) || groupComma(i)) {
            if (name[i] != QLatin1Char(','))
                digits += name[i];
            ++i;
        }
        if (i + 1 < size && name[i] == QLatin1Char('.') && isDigit(i + 1)) {
            digits += name[i++];
            while (isDigit(i))
                digits += name[i++];
        }
        return digits.toDouble();
    };
    // The word at i ("MG", "I.U.", "%"), without trailing dots.
    auto word = [&](qsizetype& i) {
        QString w;
        while (i < size &&
               (name[i].isLetter() || name[i] == QLatin1Char('.') || name[i] == QLatin1Char('%'))) {
            w += name[i++];
            if (w.endsWith(QLatin1Char('%')))
                break;
        }
        while (w.endsWith(QLatin1Char('.')))
            w.chop(1);
        return w;
    };
    static const QStringList amountUnits = {"MG",  "MCG",  "UG",    "GM", "G",    "GRAM", "GRAMS", "IU",
                                            "I.U", "UNIT", "UNITS", "%",  "MMOL", "MEQ",  "ML",    "L"};
    static const QStringList perUnits = {"ML",   "L",     "G",  "GM",  "DOSE", "ACTUATION",
                                         "PUFF", "SPRAY", "HR", "HRS", "HOUR", "HOURS"};
    struct Item {
        double value;
        QString unit;
    };
    for (qsizetype start = 0; start < size; ++start) {
        // A number not glued to a word before it ("B12", "2HC").
        if (!isDigit(start) ||
            (start > 0 && (name[start - 1].isLetterOrNumber() || name[start - 1] == QLatin1Char('.'))))
            continue;
        QList<Item> items;
        QString per;
        qsizetype i = start;
        while (true) {
            Item item{number(i), QString()};
            qsizetype afterNumber = i;
            skipBlanks(afterNumber);
            qsizetype afterWord = afterNumber;
            const QString w = word(afterWord);
            if (amountUnits.contains(w)) {
                item.unit = w;
                i = afterWord;
            }
            // After the first amount, a volume is what the amounts are in ("228MG/5ML").
            const Unit u = unitOf(item.unit);
            if (!items.isEmpty() && u.name == QLatin1String("ML")) {
                per = QLatin1Char('/') + QString::number(item.value * u.scale, 'g', 12) + u.name;
                break;
            }
            items.append(item);
            qsizetype next = i;
            skipBlanks(next);
            if (next >= size || name[next] != QLatin1Char('/'))
                break;
            ++next;
            skipBlanks(next);
            if (isDigit(next)) {
                i = next;
                continue;
            }
            const QString perWord = word(next);
            if (perUnits.contains(perWord))
                per = QLatin1Char('/') + unitOf(perWord).name;
            break;
        }
        // Units left out in front of the last one are the last one ("2.5/500MG").
        QString last;
        for (qsizetype k = items.size() - 1; k >= 0; --k) {
            if (items[k].unit.isEmpty())
                items[k].unit = last;
            else
                last = items[k].unit;
        }
        const Unit first = unitOf(items.front().unit);
        const bool stated = !last.isEmpty();
        const bool volumeOnly = per.isEmpty() && items.size() == 1 && first.name == QLatin1String("ML");
        // A weight alone of 5 g or more is the pack's ("CREAM 30 GM"), not a strength.
        const bool packWeight = per.isEmpty() && items.size() == 1 && first.scale == 1000 &&
                                first.name == QLatin1String("MG") && items.front().value >= 5;
        if (!stated || volumeOnly || packWeight)
            continue;
        bool oneUnit = true;
        for (const Item& item : std::as_const(items))
            oneUnit = oneUnit && unitOf(item.unit).name == unitOf(last).name;
        QStringList parts;
        for (const Item& item : std::as_const(items)) {
            const Unit u = unitOf(item.unit);
            parts << QString::number(item.value * u.scale, 'g', 12) + (oneUnit ? QString() : u.name);
        }
        return parts.join(QLatin1Char('/')) + (oneUnit ? unitOf(last).name : QString()) + per;
    }
    return QString();
}

Substitutes SearchSubstitutes(const QString& genericName, int of) {
    const std::string wanted = FileBytes(genericName, false);
    std::vector<qint16> all =
        searchWith([&](const DrugTable& t, int n) { return t.genericNameBytes(n) == wanted; });
    const DrugTable& table = DrugTableData();
    const QString strength = of > 0 && of < table.size() ? DrugStrength(table.tradeName(of)) : QString();
    Substitutes s;
    std::vector<qint16> others;
    for (const qint16 n : all)
        (DrugStrength(table.tradeName(n)) == strength ? s.entries : others).push_back(n);
    std::stable_sort(s.entries.begin(), s.entries.end(), [&table](qint16 a, qint16 b) {
        return PriceCents(table.price(a)) < PriceCents(table.price(b));
    });
    s.sameStrength = static_cast<int>(s.entries.size());
    s.entries.insert(s.entries.end(), others.begin(), others.end());
    return s;
}

QStringList SameMedicineNames(const QString& drugName) {
    const QString name = drugName.trimmed();
    QStringList names{name};
    if (name.isEmpty())
        return names;
    const DrugTable& table = DrugTableData();
    const std::string wanted = FileBytes(name, true);
    int entry = 0;
    for (const qint16 n : table.listOrder()) {
        const std::string_view trade = table.tradeNameBytes(n);
        if (trade.size() == wanted.size() && ContainsFolded(trade, wanted)) {
            entry = n;
            break;
        }
    }
    if (entry == 0 || table.genericName(entry).isEmpty() || DrugStrength(table.tradeName(entry)).isEmpty())
        return names;
    const Substitutes same = SearchSubstitutes(table.genericName(entry), entry);
    for (int i = 0; i < same.sameStrength; ++i) {
        const QString other = table.tradeName(same.entries[size_t(i)]);
        if (!names.contains(other, Qt::CaseInsensitive))
            names << other;
    }
    return names;
}

} // namespace darvel
