/*
 * Searches the in-memory drug table behind the drug lookup. Each search walks the table's list
 * order and returns entry numbers, either in that order or, for trade names, ranked by where the
 * typed text falls in the name. NameQuery turns typed text into a Latin, Arabic-skeleton or
 * Arabic-folded query, and its rank and matches rate and filter entries against the stored name
 * forms. DrugStrength reads a strength from a trade name into one normalised text, which
 * readAmounts and SameStrength compare as numbers, and SearchSubstitutes groups drugs of one
 * generic name by that strength, by form and by price. The Arabic helpers at the end build on the
 * same pieces to tie Arabic spellings and written numbers back to trade names, all through the
 * const table from DrugTableData().
 */
#include "drugindex/drug_search.h"

#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace darvel {

namespace {

// Visits each entry in the table's list order and keeps those `matches` accepts, so results come
// out in list order with no ranking; an empty vector when nothing matches.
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
    // A match lying wholly inside the stored bytes needs no padding.
    if (ContainsFolded(stored, pattern))
        return true;
    // Counts the pattern's trailing blanks: "BC  " has 2, leaving a head of "BC".
    std::size_t blanks = 0;
    while (blanks < pattern.size() && pattern[pattern.size() - 1 - blanks] == ' ')
        ++blanks;
    // With no trailing blanks the plain search above has already decided.
    if (blanks == 0)
        return false;
    const std::string_view head = pattern.substr(0, pattern.size() - blanks);
    // With stored "ABC" and pattern "BC  ", the head "BC" ends the stored text and 3 + 2 bytes fit
    // in kTextWidth, so it matches; only a head at the very end is tried, since an earlier one
    // would be followed by stored bytes, not padding.
    return stored.size() >= head.size() && ContainsFolded(stored.substr(stored.size() - head.size()), head) &&
           stored.size() + blanks <= std::size_t(drugfile::kTextWidth);
}

// Converts the text to the file's byte form once, then matches it against the generic name or, for
// a company, against both the company and the listed company when the latter is stored.
std::vector<qint16> searchStoredField(const QString& text, bool generic) {
    const std::string wanted = FileBytes(text, true);
    if (!generic)
        return searchWith([&](const DrugTable& t, int n) {
            const std::string_view listed = t.listedCompanyStoredBytes(n);
            return containsInField(t.companyStoredBytes(n), wanted) ||
                   (!listed.empty() && containsInField(listed, wanted));
        });
    return searchWith(
        [&](const DrugTable& t, int n) { return containsInField(t.genericNameStoredBytes(n), wanted); });
}

// Units a strength is written in, as DrugStrength writes them; grams and litres become milligrams
// and millilitres.
struct Unit {
    // The unit after conversion, e.g. "MG" for grams.
    QString name;
    // Multiplier into `name`: 1000 for grams and litres, otherwise 1.
    double scale = 1;
};
Unit unitOf(const QString& written) {
    // Dots are dropped first, so "G." reads as G and "I.U" as IU; a unit not listed comes back
    // unchanged with scale 1.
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

constexpr char kAlef = '\xC7'; // ا in Windows-1256

// A folded Arabic name (the file's bytes) without its alefs, a letter written twice in a row written
// once (digits stay as written), the blanks at both ends trimmed; into `out`, which has room for it.
std::string_view closeForm(std::string_view folded, char* out) {
    // `last` is only updated for kept bytes, so an alef between two equal letters also makes them
    // count as doubled; the output is never longer than the input, which is what callers size
    // `out` by.
    std::size_t length = 0;
    char last = 0;
    for (const char c : folded) {
        // Doubled blanks collapse like doubled letters; doubled digits stay, so "1100" is not read
        // as "10".
        if (c == kAlef || (c == last && !(c >= '0' && c <= '9')))
            continue;
        if (c == ' ' && length == 0)
            continue;
        out[length++] = c;
        last = c;
    }
    while (length > 0 && out[length - 1] == ' ')
        --length;
    return std::string_view(out, length);
}

// Where `name` (Arabic, words one blank apart) holds `wanted`: 0 at its start, 1 at the start of a
// later word, 2 further into a word that begins with the letter `wanted` begins with; -1 when nowhere.
int arabicPlace(std::string_view name, std::string_view wanted) {
    // An empty `wanted` counts as found at the start.
    if (wanted.empty())
        return 0;
    int best = -1;
    // Occurrences are visited left to right, so the first one at a word start decides, while a
    // mid-word one only records 2 and keeps looking.
    for (std::size_t at = name.find(wanted); at != std::string_view::npos; at = name.find(wanted, at + 1)) {
        if (at == 0)
            return 0;
        if (name[at - 1] == ' ')
            return 1; // the start is looked at first: nothing better can follow
        const std::size_t blank = name.rfind(' ', at);
        const std::size_t word = blank == std::string_view::npos ? 0 : blank + 1;
        // With name "XAB ACAB" and wanted "AB", the match at 1 sits in a word starting with X and
        // is dropped; the one at 6 sits in "ACAB", whose first letter is the A that wanted starts
        // with, so the result is 2.
        if (name[word] == wanted[0])
            best = 2;
    }
    return best;
}

// Whether `name` (a close form) holds `wanted` (a close form) with long vowels (و ي) added between its
// letters, in a word that begins with it or with its first letter: "نيكسيوم" for "نكسيوم".
bool holdsWithVowelsAdded(std::string_view name, std::string_view wanted) {
    // An empty `wanted` counts as held.
    if (wanted.empty())
        return true;
    constexpr char kWaw = '\xE6', kYa = '\xED';
    std::size_t word = 0;
    for (std::size_t start = 0; start < name.size(); ++start) {
        if (name[start] == ' ')
            word = start + 1;
        // A start is tried only where wanted's first letter opens a word, or lies later in a word
        // that itself begins with that letter.
        if (name[start] != wanted[0] || (word != start && name[word] != wanted[0]))
            continue;
        std::size_t i = start, j = 0;
        // Matches `wanted` in order along the name: a byte equal to the next wanted letter is
        // always taken as a match first, a waw or ya that is not is skipped, and any other byte
        // ends this try.
        while (i < name.size() && j < wanted.size()) {
            if (name[i] == wanted[j])
                ++j;
            else if (name[i] != kWaw && name[i] != kYa)
                break;
            ++i;
        }
        if (j == wanted.size())
            return true;
    }
    return false;
}

bool isWordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    // Any byte from 0x80 up counts as part of a word, so Arabic bytes in a trade name separate
    // nothing; only ASCII punctuation and blanks do.
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80;
}

// The same for a trade name and a case-folded Latin text, in any letter case; any match inside a word
// counts.
int latinPlace(std::string_view name, std::string_view wanted) {
    // Also serves as the match test for Latin queries: -1 when the text is nowhere in the name.
    if (!ContainsFolded(name, wanted))
        return -1;
    auto at = [&](std::size_t i) { return ContainsFolded(name.substr(i, wanted.size()), wanted); };
    if (at(0))
        return 0;
    // With name "ABC-DEF" and wanted "def", the match at 4 follows '-', a non-word byte, so the
    // place is 1; in "ABCDEF" it would be 2.
    for (std::size_t i = 1; i + wanted.size() <= name.size(); ++i)
        if (!isWordByte(name[i - 1]) && at(i))
            return 1;
    return 2;
}

// The entries that `query` lists and `keep` keeps, ranked: by NameQuery::rank, the medicines first
// within a rank, each part in list order.
template <typename Keep> std::vector<qint16> rankedSearch(const NameQuery& query, const Keep& keep) {
    const DrugTable& table = DrugTableData();
    // Two buckets per rank, even ones for medicines and odd ones for entries whose kind has
    // kNotMedicine; query.rank must stay below NameQuery::kRanks for the index to fit.
    std::vector<qint16> parts[NameQuery::kRanks * 2];
    for (const qint16 n : table.listOrder()) {
        if (!keep(table, n))
            continue;
        const int rank = query.rank(table, n);
        if (rank >= 0)
            parts[rank * 2 + ((table.kind(n) & drugfile::kNotMedicine) ? 1 : 0)].push_back(n);
    }
    // Buckets are joined in index order, so a non-medicine of rank 0 (bucket 1) comes before a
    // medicine of rank 1 (bucket 2).
    std::vector<qint16> found = std::move(parts[0]);
    for (std::size_t i = 1; i < std::size(parts); ++i)
        found.insert(found.end(), parts[i].begin(), parts[i].end());
    return found;
}

} // namespace

NameQuery::NameQuery(const QString& typed) {
    // Text with no Arabic letter makes a Latin query, which uses m_bytes only.
    if (!HasArabicLetters(typed)) {
        m_kind = Kind::Latin;
        m_bytes = FileBytes(typed, true);
        return;
    }
    // Inner runs of blanks are collapsed to one, as arabicPlace expects words one blank apart.
    m_folded = FileBytes(FoldArabic(typed).simplified(), false);
    char close[256];
    // Only the first 256 bytes are taken, all that `close` can hold, since closeForm never
    // lengthens its input.
    m_close = closeForm(std::string_view(m_folded).substr(0, sizeof close), close);
    const QString skeleton = ArabicSkeleton(typed);
    // A non-empty skeleton is used for matching; otherwise the trimmed folded text is matched as
    // it stands.
    if (!skeleton.isEmpty()) {
        m_kind = Kind::ArabicSkeleton;
        m_bytes = FileBytes(skeleton, false);
    } else {
        m_kind = Kind::ArabicFolded;
        m_bytes = FileBytes(FoldArabic(typed).trimmed(), false);
    }
}

// Ranks 0-2 are the place as arabicPlace or latinPlace rate it, 3 means the name holds the text
// only with long vowels added, 4 means only the skeleton holds it, and -1 drops the entry.
int NameQuery::rank(const DrugTable& table, int n) const {
    if (m_kind == Kind::Latin)
        return latinPlace(table.tradeNameBytes(n), m_bytes);
    // Arabic queries must pass matches first; the places below only order the entries that do.
    if (!matches(table, n))
        return -1;
    const std::string_view folded = table.foldedArabicName(n);
    int place = arabicPlace(folded, m_folded);
    // A place at the start cannot be beaten; a folded-only query stops here, with the folded place
    // even when that is -1.
    if (place == 0 || m_kind == Kind::ArabicFolded)
        return place;
    // closeForm writes no more bytes than the folded name holds, so this buffer relies on that
    // name fitting in kTextWidth.
    char buffer[drugfile::kTextWidth];
    const std::string_view nameClose = closeForm(folded, buffer);
    const int close = arabicPlace(nameClose, m_close);
    // The close-form place replaces the folded one when the folded search found none or a worse
    // one: folded 2 and close 1 give 1.
    if (close >= 0 && (place < 0 || close < place))
        place = close;
    if (place >= 0)
        return place;
    if (holdsWithVowelsAdded(nameClose, m_close))
        return 3;
    return arabicPlace(table.arabicSkeleton(n), m_bytes) >= 0 ? 4 : -1;
}

bool NameQuery::matches(const DrugTable& table, int n) const {
    // Plain containment in the form the query was built for: the case-folded trade name for Latin,
    // otherwise the entry's skeleton or folded Arabic name.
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
    // A price of 0 means no price limit; any other price is compared through PriceCents on both
    // sides rather than as doubles.
    if (price == 0)
        return rankedSearch(wanted, [](const DrugTable&, int) { return true; });
    const qint64 cents = PriceCents(price);
    return rankedSearch(wanted, [&](const DrugTable& t, int n) { return PriceCents(t.price(n)) == cents; });
}

std::vector<qint16> SearchTradeNames(const QString& first, const QString& second) {
    const NameQuery a(first), b(second);
    // Ranked by the first text alone; the second only filters, through plain matches.
    return rankedSearch(a, [&](const DrugTable& t, int n) { return b.matches(t, n); });
}

std::vector<qint16> SearchPrice(double price) {
    // A price of 0 returns no entries.
    if (price == 0)
        return {};
    const qint64 cents = PriceCents(price);
    return searchWith([&](const DrugTable& t, int n) { return PriceCents(t.price(n)) == cents; });
}

std::vector<qint16> SearchNumber(double number) {
    const DrugTable& table = DrugTableData();
    // Only whole numbers from 1 to searchable() name an entry, which is returned as the number
    // itself: 7 gives {7}, while 7.5 or 0 give nothing.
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

// Returns the first strength found in the upper-cased name in one form: grams and litres become MG
// and ML, a shared unit is written once at the end ("500/125MG"), mixed units follow each amount,
// and a measure follows a slash ("228MG/5ML"); "" when no number qualifies.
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
            // A comma is a thousands separator only after a digit and before exactly three digits:
            // "10,000" reads 10000, while in "1,5" the number stops at 1.
            return at < size && name[at] == QLatin1Char(',') && !digits.isEmpty() && isDigit(at + 1) &&
                   isDigit(at + 2) && isDigit(at + 3) && !isDigit(at + 4);
        };
        while (isDigit(i) || groupComma(i)) {
            if (name[i] != QLatin1Char(','))
                digits += name[i];
            ++i;
        }
        // A decimal point needs a digit after it, so "5." ends at 5.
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
        // Stops right after a '%', so "5%W/W" yields "%".
        while (i < size &&
               (name[i].isLetter() || name[i] == QLatin1Char('.') || name[i] == QLatin1Char('%'))) {
            w += name[i++];
            if (w.endsWith(QLatin1Char('%')))
                break;
        }
        // "I.U." becomes "I.U", which the unit list holds.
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
            // An unknown word is left unread: the amount has no unit and `i` stays right after the
            // number.
            if (amountUnits.contains(w)) {
                item.unit = w;
                i = afterWord;
            }
            // After the first amount, a volume is what the amounts are in ("228MG/5ML").
            const Unit u = unitOf(item.unit);
            // ML after unitOf covers both ML and L, and the first amount is never taken as a
            // volume, so `items` is never empty below; in "228MG/5ML" 228 MG is kept and 5 ML
            // becomes "/5ML", and "1L" after an amount gives "/1000ML".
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
            // A number after the slash is another amount ("500MG/125MG"); a word may instead be a
            // per-unit, as in "25MCG/HR" giving "/HR", and any other word ends the strength with
            // no per part.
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
        // A strength needs at least one stated unit: "20 TABS" states none, and the search moves
        // on to the next position.
        const bool stated = !last.isEmpty();
        const bool volumeOnly = per.isEmpty() && items.size() == 1 && first.name == QLatin1String("ML");
        // A weight alone of 5 g or more is the pack's ("CREAM 30 GM"), not a strength.
        const bool packWeight = per.isEmpty() && items.size() == 1 && first.scale == 1000 &&
                                first.name == QLatin1String("MG") && items.front().value >= 5;
        // By these checks "CREAM 30 GM" and a lone "100ML" are passed over, while "1 G" stays and
        // is written "1000MG".
        if (!stated || volumeOnly || packWeight)
            continue;
        // oneUnit holds when each amount converts to the last amount's unit: "500MG/125MG" gives
        // "500/125MG", while "500MG/10MCG" keeps both units.
        bool oneUnit = true;
        for (const Item& item : std::as_const(items))
            oneUnit = oneUnit && unitOf(item.unit).name == unitOf(last).name;
        QStringList parts;
        for (const Item& item : std::as_const(items)) {
            const Unit u = unitOf(item.unit);
            // Values are scaled into the converted unit and written with up to 12 significant
            // digits, so 1.5 G reads "1500".
            parts << QString::number(item.value * u.scale, 'g', 12) + (oneUnit ? QString() : u.name);
        }
        return parts.join(QLatin1Char('/')) + (oneUnit ? unitOf(last).name : QString()) + per;
    }
    return QString();
}

namespace {

// A strength as DrugStrength writes it, read as numbers: the amount of each ingredient in one unit, per
// one of the measure they are in.
struct Amounts {
    // The amount of each ingredient, divided by the measure's number when one is given.
    std::vector<double> values;
    // The one unit all written amounts share.
    QString unit;
    // The measure's unit, such as ML; empty when there is no measure.
    QString per;
};
std::optional<Amounts> readAmounts(const QString& strength) {
    // Each slash-separated piece is an optional number followed by capitals or '%'; anything else,
    // such as a lowercase letter or a blank, makes the strength unreadable.
    static const QRegularExpression piece(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)?([A-Z%]*)$"));
    Amounts a;
    std::vector<QString> units;
    const QStringList pieces = strength.split(QLatin1Char('/'));
    qsizetype i = 0;
    for (; i < pieces.size(); ++i) {
        const auto m = piece.match(pieces[i]);
        if (!m.hasMatch())
            return std::nullopt;
        // After the first amount, a volume, or a measure without a number, is what the amounts are in.
        const bool measure =
            m.captured(1).isEmpty() ||
            (i > 0 && (m.captured(2) == QLatin1String("ML") || m.captured(2) == QLatin1String("G")));
        // The loop stops at the first measure with `i` on it; a leading piece with no number
        // leaves no amounts and so no result.
        if (measure)
            break;
        a.values.push_back(m.captured(1).toDouble());
        units.push_back(m.captured(2));
    }
    if (a.values.empty())
        return std::nullopt;
    // Units left out in front of the last one are the last one's; the amounts must share one.
    a.unit = units.back();
    // A unit written on an earlier amount must equal the last one: "5MG/2MCG" is unreadable.
    for (const QString& u : units)
        if (!u.isEmpty() && u != a.unit)
            return std::nullopt;
    if (i < pieces.size()) {
        // The measure must be the last piece.
        if (i + 1 != pieces.size())
            return std::nullopt;
        const auto m = piece.match(pieces[i]);
        // A measure without a number counts as one: "228MG/5ML" reads 45.6 MG per ML, the same as
        // "45.6MG/ML".
        const double measure = m.captured(1).isEmpty() ? 1 : m.captured(1).toDouble();
        if (measure <= 0)
            return std::nullopt;
        for (double& v : a.values)
            v /= measure;
        a.per = m.captured(2);
    }
    return a;
}

bool sameNumber(double a, double b) {
    // A relative tolerance of 1e-9 of the larger magnitude, absolute below 1, so rounding after
    // dividing by a measure does not break a match.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

} // namespace

// Compares two DrugStrength texts as numbers: unit and measure must agree, then the amounts match
// one by one or a single amount matches the other's sum, so "500MG" equals "400/100MG"; two
// different counts above one never match.
bool SameStrength(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const std::optional<Amounts> x = readAmounts(a), y = readAmounts(b);
    if (!x || !y || x->unit != y->unit || x->per != y->per)
        return false;
    auto total = [](const Amounts& s) {
        double sum = 0;
        for (const double v : s.values)
            sum += v;
        return sum;
    };
    if (x->values.size() == y->values.size())
        return std::equal(x->values.begin(), x->values.end(), y->values.begin(), sameNumber);
    if (x->values.size() == 1)
        return sameNumber(x->values.front(), total(*y));
    if (y->values.size() == 1)
        return sameNumber(y->values.front(), total(*x));
    return false;
}

Substitutes SearchSubstitutes(const QString& genericName, int of) {
    const std::string wanted = FileBytes(genericName, false);
    // Only entries whose generic-name bytes equal the given name exactly are taken, in list order,
    // including `of` itself when it has that name.
    std::vector<qint16> all =
        searchWith([&](const DrugTable& t, int n) { return t.genericNameBytes(n) == wanted; });
    const DrugTable& table = DrugTableData();
    const bool known = of > 0 && of < table.size();
    const QString strength = known ? DrugStrength(table.tradeName(of)) : QString();
    // With `of` outside 1 .. size() - 1 the form is 0, and form 0 on either side counts as a
    // matching form below.
    const int form = known ? table.kind(of) & drugfile::kFormBits : 0;
    Substitutes s;
    std::vector<qint16> otherForms, others;
    for (const qint16 n : all) {
        const int itsForm = table.kind(n) & drugfile::kFormBits;
        // Three groups: another strength; the same strength in a matching form; the same strength
        // in another form.
        if (!SameStrength(DrugStrength(table.tradeName(n)), strength))
            others.push_back(n);
        else if (form == 0 || itsForm == 0 || itsForm == form)
            s.entries.push_back(n);
        else
            otherForms.push_back(n);
    }
    auto cheaper = [&table](qint16 a, qint16 b) {
        return PriceCents(table.price(a)) < PriceCents(table.price(b));
    };
    // Stable sorts by price in cents keep list order among equal prices; entries of other
    // strengths stay in list order.
    std::stable_sort(s.entries.begin(), s.entries.end(), cheaper);
    std::stable_sort(otherForms.begin(), otherForms.end(), cheaper);
    // sameForm and sameStrength count the first group and the first two groups, which is how
    // callers slice `entries`.
    s.sameForm = static_cast<int>(s.entries.size());
    s.entries.insert(s.entries.end(), otherForms.begin(), otherForms.end());
    s.sameStrength = static_cast<int>(s.entries.size());
    s.entries.insert(s.entries.end(), others.begin(), others.end());
    return s;
}

// Maps a form code taken with kFormBits to its display name; a code not listed gives "".
QString DrugFormName(int form) {
    switch (form) {
    case drugfile::kOralSolid:
        return QStringLiteral("tablets/capsules");
    case drugfile::kExtendedRelease:
        return QStringLiteral("extended release");
    case drugfile::kOralLiquid:
        return QStringLiteral("liquid/sachets");
    case drugfile::kInjection:
        return QStringLiteral("injection");
    case drugfile::kTopical:
        return QStringLiteral("topical");
    case drugfile::kEyeEarNose:
        return QStringLiteral("eye/ear/nose");
    case drugfile::kSuppository:
        return QStringLiteral("suppository");
    case drugfile::kInhaled:
        return QStringLiteral("inhaled");
    case drugfile::kOtherForm:
        return QStringLiteral("other form");
    default:
        return QString();
    }
}

namespace {

// The shortest run of words of `name` (folded) whose skeleton holds `skeleton`; "" when none does.
QString spelledRun(const QString& name, const QString& skeleton) {
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString best;
    // For each first word the run grows one word at a time and stops at the first fit or once it
    // is no shorter than the best; only a strictly shorter run replaces the best, so ties keep the
    // earliest.
    for (qsizetype first = 0; first < words.size(); ++first) {
        QString run;
        for (qsizetype last = first; last < words.size(); ++last) {
            run += (last > first ? QStringLiteral(" ") : QString()) + words[last];
            if (best.isEmpty() || run.size() < best.size()) {
                if (ArabicSkeleton(run).contains(skeleton)) {
                    best = run;
                    break;
                }
            } else {
                break;
            }
        }
    }
    return best;
}

} // namespace

DrugNameSpellings SpellingsOfDrugName(const QString& typed, int most) {
    DrugNameSpellings spellings;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return spellings;
    const NameQuery query(text);
    const std::vector<qint16> found =
        searchWith([&](const DrugTable& t, int n) { return query.matches(t, n); });
    // Returns nothing when the trimmed text matches no entry or more than `most` entries.
    if (found.empty() || found.size() > size_t(most))
        return spellings;
    const DrugTable& table = DrugTableData();
    auto folded = [&table](qint16 n) { return FileText(table.foldedArabicName(n)); };
    // Arabic text: each matching entry adds its trade name once in any letter case, and once the
    // shortest run of its folded Arabic name that spells the typed skeleton.
    if (HasArabicLetters(text)) {
        const QString skeleton = ArabicSkeleton(text);
        for (const qint16 n : found) {
            const QString trade = table.tradeName(n);
            if (!trade.isEmpty() && !spellings.tradeNames.contains(trade, Qt::CaseInsensitive))
                spellings.tradeNames << trade;
            const QString run = skeleton.isEmpty() ? QString() : spelledRun(folded(n), skeleton);
            if (!run.isEmpty() && !spellings.arabic.contains(run))
                spellings.arabic << run;
        }
        return spellings;
    }
    // The words the Arabic names begin with in common: "بانادول" for the PANADOL products.
    std::optional<QStringList> common;
    // Latin text: the shared leading words are cut down entry by entry, so names "A B C" and "A B
    // D" leave "A B"; names with no words are passed over.
    for (const qint16 n : found) {
        const QStringList words = folded(n).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (!common) {
            common = words;
            continue;
        }
        qsizetype same = 0;
        while (same < common->size() && same < words.size() && (*common)[same] == words[same])
            ++same;
        common->resize(same);
    }
    // Nothing is added when the names share no first word.
    if (common && !common->isEmpty())
        spellings.arabic << common->join(QLatin1Char(' '));
    return spellings;
}

int FindProduct(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    const DrugTable& table = DrugTableData();
    const std::string wanted = FileBytes(trimmed, true);
    for (const qint16 n : table.listOrder()) {
        const std::string_view trade = table.tradeNameBytes(n);
        // Equal byte length plus case-insensitive containment means the whole trade name equals
        // the text in any letter case; the first such entry in list order wins, and 0 means none.
        if (trade.size() == wanted.size() && ContainsFolded(trade, wanted))
            return n;
    }
    return 0;
}

QString LooseArabicLetters(QStringView text) {
    // Folds the text, removes three letters everywhere and trims only the ends.
    QString out = FoldArabic(text);
    out.remove(QChar(0x0627));
    out.remove(QChar(0x0648));
    out.remove(QChar(0x064A));
    return out.trimmed();
}

// The loose letters of an entry's Arabic name and, for each number of its trade-name strength, the
// ways that number may be written; nothing for an entry outside 1 .. size() - 1 or one lacking
// either part.
std::optional<ArabicNaming> ArabicNamingOf(int entry) {
    const DrugTable& table = DrugTableData();
    if (entry <= 0 || entry >= table.size())
        return std::nullopt;
    // The words of the Arabic name that hold an Arabic letter: the builder's leftovers of the pack
    // ("/", ". .") are no part of how a pharmacist writes the name.
    QStringList words;
    for (const QString& w :
         FileText(table.foldedArabicName(entry)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (HasArabicLetters(w))
            words << w;
    const QString letters = LooseArabicLetters(words.join(QLatin1Char(' ')));
    const QString strength = DrugStrength(table.tradeName(entry));
    if (letters.isEmpty() || strength.isEmpty())
        return std::nullopt;
    ArabicNaming naming{letters, {}};
    // Each number of the strength starts its own list of ways: "500/125MG" gives ["500"] and
    // ["125"].
    static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    for (auto m = number.globalMatch(strength); m.hasNext();)
        naming.numbers.push_back({m.next().captured(0)});
    // A strength in milligrams of a gram or more is as often written in grams.
    static const QRegularExpression milligrams(QStringLiteral("^([0-9]+)MG$"));
    // Only a strength of whole milligrams alone qualifies: "1000MG" gives the ways "1000" and "1".
    if (const auto m = milligrams.match(strength); m.hasMatch() && m.captured(1).toDouble() >= 1000)
        naming.numbers.front() << QString::number(m.captured(1).toDouble() / 1000, 'g', 12);
    return naming;
}

// An entry is named when its loose letters occur in the text's and each number of its strength
// appears in the text in one of its ways, compared as doubles.
QStringList ProductsNamedInArabic(const QString& postName) {
    QStringList names;
    if (!HasArabicLetters(postName))
        return names;
    const QString letters = LooseArabicLetters(postName);
    // The numbers the name writes, in ASCII digits.
    QList<double> written;
    static const QRegularExpression number(QStringLiteral("[0-9]+([.][0-9]+)?"));
    // Digits are made ASCII and one more character is read as a decimal point before numbers are
    // taken.
    for (auto m = number.globalMatch(AsciiDigits(postName).replace(QChar(0x066B), QLatin1Char('.')));
         m.hasNext();)
        written << m.next().captured(0).toDouble();
    const DrugTable& table = DrugTableData();
    const std::string skeleton = FileBytes(ArabicSkeleton(postName), false);
    for (const qint16 n : table.listOrder()) {
        // Most entries are passed over on the first word of their skeleton, before their strength is
        // worked out.
        const std::string_view entrySkeleton = table.arabicSkeleton(n);
        // An entry with an empty skeleton has an empty first word and is skipped.
        const std::string_view firstWord = entrySkeleton.substr(0, entrySkeleton.find(' '));
        if (firstWord.empty() || skeleton.find(firstWord) == std::string::npos)
            continue;
        const std::optional<ArabicNaming> naming = ArabicNamingOf(n);
        if (!naming || !letters.contains(naming->letters))
            continue;
        const bool strengthWritten =
            std::all_of(naming->numbers.begin(), naming->numbers.end(), [&](const QStringList& ways) {
                return std::any_of(ways.begin(), ways.end(),
                                   [&](const QString& way) { return written.contains(way.toDouble()); });
            });
        // Each trade name is listed once, in any letter case, in list order.
        if (strengthWritten && !names.contains(table.tradeName(n), Qt::CaseInsensitive))
            names << table.tradeName(n);
    }
    return names;
}

// Starts with the trimmed name itself, even when blank, then adds the trade names of same-strength
// substitutes; a name no product matches, or whose product has no generic name or strength, stays
// alone.
QStringList SameMedicineNames(const QString& drugName) {
    const QString name = drugName.trimmed();
    QStringList names{name};
    if (name.isEmpty())
        return names;
    const DrugTable& table = DrugTableData();
    const int entry = FindProduct(name);
    if (entry == 0 || table.genericName(entry).isEmpty() || DrugStrength(table.tradeName(entry)).isEmpty())
        return names;
    const Substitutes same = SearchSubstitutes(table.genericName(entry), entry);
    // The first sameStrength entries cover both form groups, cheapest first within each; the found
    // entry is skipped when its name equals the given one in any letter case.
    for (int i = 0; i < same.sameStrength; ++i) {
        const QString other = table.tradeName(same.entries[size_t(i)]);
        if (!names.contains(other, Qt::CaseInsensitive))
            names << other;
    }
    return names;
}

} // namespace darvel
