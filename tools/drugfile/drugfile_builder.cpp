/*
 * Turns a CSV price list of drugs into fixed-size records of a drug file. parseCsv splits the text
 * into records, and readDrugRows maps the named columns to DrugRow values, classifying each
 * product and marking withdrawn and repeated rows. normaliseNames rewrites generic names and
 * makers to their most frequent spellings across all rows. chooseRecords orders and limits the
 * rows, and recordBytes lays each chosen row out as CP1256 text fields and little-endian numbers.
 * readDrugRows copies the listed company into listedCompany before normaliseNames rewrites
 * company, so recordBytes can store the listed spelling wherever the two differ.
 */
#include "drugfile_builder.h"

#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"
#include "drugindex/drug_index.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

namespace darvel::drugfile {

namespace {

// Built once and matched case-insensitively anywhere in a trade name, so "ABC 10 TABS (n/a yet)"
// counts as withdrawn. readDrugRows uses it to flag a row, and withoutMark uses it to strip the
// mark before a name is parsed.
const QRegularExpression& withdrawnMark() {
    static const QRegularExpression re(
        QStringLiteral(R"(\((?:CANCELLED|N/A(?: YET)?|NOT AVAILABLE|ILLEGAL IMPORT)\))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Words of a trade name that name what is counted in a pack.
bool isCountUnit(const QString& word) {
    // The match is exact and case-sensitive, so callers upper-case first. "F.C.T" holds dots,
    // which wordParts splits on, so only the whole-token check in holdsCountUnit can reach it.
    static const QStringList units = {
        QStringLiteral("TAB"),         QStringLiteral("TABS"),          QStringLiteral("TABLET"),
        QStringLiteral("TABLETS"),     QStringLiteral("CAP"),           QStringLiteral("CAPS"),
        QStringLiteral("CAPSULE"),     QStringLiteral("CAPSULES"),      QStringLiteral("SACHET"),
        QStringLiteral("SACHETS"),     QStringLiteral("AMP"),           QStringLiteral("AMPS"),
        QStringLiteral("AMPOULE"),     QStringLiteral("AMPOULES"),      QStringLiteral("VIAL"),
        QStringLiteral("VIALS"),       QStringLiteral("SUPP"),          QStringLiteral("SUPPS"),
        QStringLiteral("SUPPOSITORY"), QStringLiteral("SUPPOSITORIES"), QStringLiteral("LOZENGE"),
        QStringLiteral("LOZENGES"),    QStringLiteral("LOZ"),           QStringLiteral("PATCH"),
        QStringLiteral("PATCHES"),     QStringLiteral("OVULE"),         QStringLiteral("OVULES"),
        QStringLiteral("PESSARY"),     QStringLiteral("PESSARIES"),     QStringLiteral("STRIP"),
        QStringLiteral("STRIPS"),      QStringLiteral("PEN"),           QStringLiteral("PENS"),
        QStringLiteral("SYRINGE"),     QStringLiteral("SYRINGES"),      QStringLiteral("BAG"),
        QStringLiteral("BAGS"),        QStringLiteral("TEABAGS"),       QStringLiteral("PIECES"),
        QStringLiteral("PCS"),         QStringLiteral("CARTRIDGE"),     QStringLiteral("CARTRIDGES"),
        QStringLiteral("GUMS"),        QStringLiteral("CHEWABLE"),      QStringLiteral("SOFTGELS"),
        QStringLiteral("ENVELOPES"),   QStringLiteral("DOSES"),         QStringLiteral("TBS"),
        QStringLiteral("F.C.T"),
    };
    return units.contains(word);
}

// Words that start the form part of a name that states no count ("SUSP. 120 ML").
bool isFormWord(const QString& word) {
    // The test is exact and case-sensitive. packText passes it the upper-cased pieces from
    // wordParts, so "SUSP." arrives as "SUSP".
    static const QStringList forms = {
        QStringLiteral("SUSP"),     QStringLiteral("SYRUP"),    QStringLiteral("SYR"),
        QStringLiteral("CREAM"),    QStringLiteral("GEL"),      QStringLiteral("OINT"),
        QStringLiteral("OINTMENT"), QStringLiteral("DROPS"),    QStringLiteral("DROP"),
        QStringLiteral("SPRAY"),    QStringLiteral("LOTION"),   QStringLiteral("SOLN"),
        QStringLiteral("SOL"),      QStringLiteral("SOLUTION"), QStringLiteral("INJ"),
        QStringLiteral("SHAMPOO"),  QStringLiteral("SOAP"),     QStringLiteral("POWDER"),
        QStringLiteral("PD"),       QStringLiteral("INH"),      QStringLiteral("INHALER"),
        QStringLiteral("EMULSION"), QStringLiteral("FOAM"),     QStringLiteral("WASH"),
        QStringLiteral("ELIXIR"),   QStringLiteral("EMULGEL"),  QStringLiteral("MOUTHWASH"),
        QStringLiteral("GARGLE"),   QStringLiteral("PASTE"),    QStringLiteral("INFUSION"),
        QStringLiteral("GRANULES"), QStringLiteral("EFF"),      QStringLiteral("SERUM"),
    };
    return forms.contains(word);
}

// Measures that follow a number that is a strength or a volume, not a count.
bool isMeasure(const QString& word) {
    // The match is anchored at both ends. A unit may carry one trailing dot and anything after a
    // slash, so "ML.", "MG/5ML" and "%" match, while "TABS" or "5MG" do not. The test is
    // case-sensitive, and its callers upper-case the word.
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:MG|MCG|UG|GM|G|GRAM|GRAMS|KG|ML|L|CC|CM|MM|IU|I\.U|U|UNIT|UNITS|MEQ|MMOL|%|MG/ML|MG/G)\.?(?:/.*)?$)"));
    return re.match(word).hasMatch();
}

QStringList wordParts(const QString& token) {
    // Upper-cases the token and splits it at runs of dots, dashes, slashes and brackets, dropping
    // empty pieces. For example, "(TABS)" gives ["TABS"] and "F.C.TABS" gives ["F", "C", "TABS"].
    return token.toUpper().split(QRegularExpression(QStringLiteral(R"([.\-/()]+)")), Qt::SkipEmptyParts);
}

bool holdsCountUnit(const QString& token) {
    const QString upper = token.toUpper();
    // The whole token, less one trailing dot, is tried first, so "TABS." and "F.C.T." match before
    // being split into pieces.
    if (isCountUnit(upper.chopped(upper.endsWith(QLatin1Char('.')) ? 1 : 0)))
        return true;
    for (const QString& part : wordParts(token))
        if (isCountUnit(part))
            return true;
    return false;
}

QString withoutMark(const QString& name) {
    // Every mark is removed, and simplified collapses the blanks a removal leaves inside or at the
    // ends of the name.
    return QString(name).remove(withdrawnMark()).simplified();
}

// A count of 0 with a token of -1 means no count was found. packCount reads count, and packText
// reads token.
struct CountAt {
    int count = 0;
    qsizetype token = -1;
};

// The first number of the name that a count word follows within a few words, with nothing but
// words between them.
CountAt findCount(const QStringList& tokens) {
    // Matches one whitespace-free token: up to five digits, an optional "x N" multiplier ("2X10"),
    // and letters or dots glued to the number ("30TABS", "500MG.").
    static const QRegularExpression number(QStringLiteral(R"(^(\d{1,5})(?:\s*[X*]\s*(\d{1,5}))?([A-Z.]*)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto m = number.match(tokens[i]);
        if (!m.hasMatch())
            continue;
        // Each factor has at most five digits, so the product (at most 99999 × 99999) cannot
        // overflow a long long.
        long long count = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty())
            count *= m.captured(2).toLongLong();
        const QString tail = m.captured(3);
        bool found = false;
        // A glued tail decides on its own: "30TABS" has a count, but "500MG" does not, and neither
        // looks at the words after it.
        if (!tail.isEmpty()) {
            found = holdsCountUnit(tail);
        } else {
            // Otherwise the number must be followed, within the next four words, by a count word
            // before any number or measure. For "ABC 500 MG 24 TAB", "500" stops at "MG", and "24"
            // finds "TAB", giving count 24 at token 3.
            for (qsizetype j = i + 1; j < tokens.size() && j <= i + 4; ++j) {
                const QString word = tokens[j].toUpper();
                if (word.isEmpty() || word[0].isDigit() || isMeasure(word))
                    break;
                if (holdsCountUnit(word)) {
                    found = true;
                    break;
                }
            }
        }
        // A count of zero is skipped, and later numbers are tried instead. The count is capped at
        // 32767, the largest qint16, so it fits the two bytes recordBytes gives it.
        if (found && count > 0)
            return {static_cast<int>(std::min<long long>(count, std::numeric_limits<qint16>::max())), i};
    }
    return {};
}

} // namespace

// Each control character (tab, CR, LF and the like) becomes one blank, so the length of the text
// is unchanged.
QString blankControls(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

// A one-pass state machine. A quote opens a quoted field only at the start of a field, and inside
// quotes commas, line feeds and CRs are kept as text. Outside quotes, every CR is dropped, so CRLF
// and LF line ends read alike.
std::vector<QStringList> parseCsv(const QString& text) {
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false, fieldStarted = false;
    const qsizetype n = text.size();
    auto endField = [&] {
        fields.append(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // A blank line ends as one empty field and is skipped. A line holding only "," has two
        // empty fields and is kept.
        if (!(fields.size() == 1 && fields[0].isEmpty()))
            records.push_back(fields);
        fields.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field stands for one literal quote. The index
                // skips the second one.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endRecord();
        } else if (c == QLatin1Char('\r')) {
            // part of a CRLF line end
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // The last record is kept even when the text has no final line feed. After a final line feed,
    // every piece of state is clear, so nothing is added.
    if (fieldStarted || !fields.isEmpty() || !field.isEmpty())
        endRecord();
    return records;
}

// On a failure, error is written through without a null check and an empty vector comes back. A
// list with a header but no data rows also gives an empty vector, but leaves error untouched.
std::vector<DrugRow> readDrugRows(const QString& csvText, QString* error) {
    std::vector<QStringList> records = parseCsv(csvText);
    std::vector<DrugRow> rows;
    if (records.empty()) {
        *error = QStringLiteral("the list is empty");
        return rows;
    }
    QStringList header = records.front();
    // A byte-order mark read into the first header name would stop "commercial_name_en" from
    // matching, so it is removed.
    if (!header.isEmpty() && header[0].startsWith(QChar(0xFEFF)))
        header[0].remove(0, 1);
    const QStringList wanted = {QStringLiteral("commercial_name_en"),
                                QStringLiteral("commercial_name_ar"),
                                QStringLiteral("scientific_name"),
                                QStringLiteral("manufacturer"),
                                QStringLiteral("route"),
                                QStringLiteral("price_egp"),
                                QStringLiteral("drug_class")};
    // col[k] is the header position of wanted[k], so at(0) is the trade name, at(4) the route,
    // at(5) the price and at(6) the drug class.
    QList<qsizetype> col;
    for (const QString& name : wanted) {
        const qsizetype at = header.indexOf(name);
        if (at < 0) {
            *error = QStringLiteral("the list has no column %1").arg(name);
            return rows;
        }
        col.append(at);
    }
    rows.reserve(records.size());
    // A product the list holds twice (the same trade name at the same price) is marked on its repeat.
    QSet<QPair<QString, QString>> seen;
    // Record 0 is the header.
    for (std::size_t r = 1; r < records.size(); ++r) {
        const QStringList& f = records[r];
        // A few fields of the list carry line feeds or tabs; no field of the file may.
        auto at = [&](int k) { return col[k] < f.size() ? blankControls(f[col[k]]).trimmed() : QString(); };
        DrugRow row;
        row.tradeName = at(0);
        if (row.tradeName.isEmpty())
            continue;
        row.arabicName = cleanArabicName(at(1));
        row.genericName = at(2);
        row.company = at(3);
        // The company as the list writes it, before normaliseNames replaces company with the
        // chosen spelling.
        row.listedCompany = row.company.simplified();
        const ProductKind kind = classifyProduct(at(6), at(4), row.tradeName);
        row.route = kind.route;
        bool ok = false;
        // A price that does not parse, or that is infinite or NaN, is stored as 0.
        row.price = at(5).toDouble(&ok);
        if (!ok || !std::isfinite(row.price))
            row.price = 0;
        row.withdrawn = withdrawnMark().match(row.tradeName).hasMatch();
        row.medicine = kind.medicine;
        row.originator = isOriginator(row.company);
        // The price enters the key as the number PriceCents gives, so two rows are one product
        // when trade name and that number agree.
        const QPair<QString, QString> product{row.tradeName, QString::number(PriceCents(row.price))};
        // The first row of a product stays unmarked, and each later row of it is marked duplicate.
        row.duplicate = seen.contains(product);
        seen.insert(product);
        rows.push_back(row);
    }
    return rows;
}

// Returns whether the product is a medicine and its route. A stated route is kept as written,
// trimmed, and the product counts as a medicine unless the route is SOAP or the class names care.
// For example, route "Topical" with class "SKIN CARE" gives {false, "Topical"}. With an empty or
// UNKNOWN route, the name decides.
ProductKind classifyProduct(const QString& drugClass, const QString& route, const QString& tradeName) {
    static const QRegularExpression careClass(
        QStringLiteral(R"(SKIN CARE|HAIR CARE|SUN BLOCK|COSMETIC|SOAP)"));
    const QString r = route.trimmed().toUpper();
    const QString c = drugClass.simplified().toUpper();
    if (!r.isEmpty() && r != QLatin1String("UNKNOWN"))
        return {r != QLatin1String("SOAP") && !careClass.match(c).hasMatch(), route.trimmed()};

    // The list leaves the route of some medicines unknown (every Ventolin and Seretide inhaler, Otrivin,
    // Strepsils): their names say how they are taken.
    const QString name = QStringLiteral(" %1 ").arg(withoutMark(tradeName).toUpper());
    struct Form {
        QRegularExpression pattern;
        QString route;
    };
    // The patterns are tried in order, and the first match gives the route. These forms are tried
    // before the care words, so "X INHALER" is a medicine even with a care-like class.
    static const std::vector<Form> medicineForms = {
        {QRegularExpression(
             QStringLiteral(R"(INHAL|HALER\b|DISKUS|RESPIMAT|ELLIPTA|NEBUL|RESPIRATOR|ROTACAP|\bINH\b)")),
         QStringLiteral("INHALATION")},
        {QRegularExpression(QStringLiteral(R"(NASAL|\bNOSE\b)")), QStringLiteral("NASAL")},
        {QRegularExpression(QStringLiteral(R"(EYE ?DROP|EYE OINT|OPHTHALMIC|\bOPHTH\b|EYE/EAR|EYE & EAR)")),
         QStringLiteral("EYE")},
        {QRegularExpression(QStringLiteral(R"(EAR DROP|\bOTIC\b)")), QStringLiteral("EAR")},
        {QRegularExpression(QStringLiteral(R"(LOZENGE|PASTILLE|TROCHE)")), QStringLiteral("MOUTH")},
        {QRegularExpression(QStringLiteral(
             R"(\bAMPS?\b|AMPOULE|\bVIALS?\b|\bINJ\b|INJECTION|PRE-?FILLED|\bPENS?\b|CARTI?RIDGE|SYRINGE|)"
             R"(\bI\.V\b|\bI\.M\b|\bS\.C\b|INFUSION|\bINF\b)")),
         QStringLiteral("INJECTION")},
        {QRegularExpression(QStringLiteral(R"(SUPP|\bRECTAL\b|ENEMA)")), QStringLiteral("RECTAL")},
        {QRegularExpression(QStringLiteral(R"(PESSAR|\bVAG|OVULE)")), QStringLiteral("VAGINAL")},
        {QRegularExpression(QStringLiteral(R"(TRANSDERMAL|\bTTS\b)")), QStringLiteral("TOPICAL")},
    };
    // Tried only after the care test, so "X SKIN CREAM" is not a medicine, while "X CREAM" is a
    // topical medicine.
    static const std::vector<Form> otherForms = {
        {QRegularExpression(QStringLiteral(
             R"(\bTABS?\b|TABLET|\bCAPS?\b|CAPSULE|CAPLET|\bF\.C\b|ORO-?DISPERSIBLE|\bODF\b)")),
         QStringLiteral("ORAL.SOLID")},
        {QRegularExpression(QStringLiteral(R"(SYRUP|\bSYR\b|\bSUSP|ORAL SOL|ORAL DROP|ELIXIR)")),
         QStringLiteral("ORAL.LIQUID")},
        {QRegularExpression(QStringLiteral(R"(\bEFF\b|EFFERVESCENT|SACHET)")), QStringLiteral("EFF")},
        {QRegularExpression(QStringLiteral(
             R"(\bTOP\b|TOPICAL|LOTION|CREAM|\bOINT|\bGEL\b|EMULGEL|PAINT|\bNAIL\b|SCRUB|DRESSING|PATCH|ROLL-?ON)")),
         QStringLiteral("TOPICAL")},
    };
    // Returns a pointer into a static vector, so it stays valid after the call. A null pointer
    // means no form matched.
    auto formOf = [&name](const std::vector<Form>& forms) -> const QString* {
        for (const Form& f : forms)
            if (f.pattern.match(name).hasMatch())
                return &f.route;
        return nullptr;
    };
    if (const QString* how = formOf(medicineForms))
        return {true, *how};
    static const QRegularExpression care(QStringLiteral(
        R"(HAIR|\bSKIN\b|SKIN CARE|SKIN ACRE|SUN ?BLOCK|SUN ?SCREEN|\bSPF\b|COSMETIC|SOAP|SHAMPOO|MILK|FORMULA|)"
        R"(DRINK|CEREAL|BISCUIT|SWEETENER|SERUM|CLEANS|WASH|SHOWER|MOISTUR|WHITEN|LIGHTEN|MASSAGE|DEODORANT|)"
        R"(CONTOUR|FIRMING|AGING|SOOTHING|EMOLLIENT|PEEL|REFRESH|FEMININE|CONDITIONER|DIAPER|SCAR|NUTRITIVE|)"
        R"(WEIGHT|CONTACT LENS|BODY LOTION|FACIAL|\bFACE\b|TOOTHPASTE|ORAL CARE|\bMASK\b|TONER)"));
    // Care words are looked for in both the class and the name.
    if (care.match(c).hasMatch() || care.match(name).hasMatch())
        return {false, QString()};
    if (const QString* how = formOf(otherForms))
        return {true, *how};
    // With no route and no recognised form, the product is a medicine only if its class holds a
    // letter. A class such as "ANALGESIC" gives {true, ""}, and an empty class gives {false, ""}.
    bool named = false;
    for (const QChar ch : c)
        named = named || ch.isLetter();
    return {named, QString()};
}

bool isMedicine(const QString& drugClass, const QString& route, const QString& tradeName) {
    return classifyProduct(drugClass, route, tradeName).medicine;
}

// Strips slashes, dots, dashes, underscores, equals signs, backslashes, colons and quotes from
// both ends of each word, and drops words left with no letter or digit. For example, "-- ABC/ ."
// becomes "ABC".
QString cleanArabicName(const QString& name) {
    QStringList words;
    for (QString word : name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto junk = [](QChar c) {
            return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-') ||
                   c == QLatin1Char('_') || c == QLatin1Char('=') || c == QLatin1Char('\\') ||
                   c == QLatin1Char(':') || c == QLatin1Char('"');
        };
        while (!word.isEmpty() && junk(word.front()))
            word.remove(0, 1);
        while (!word.isEmpty() && junk(word.back()))
            word.chop(1);
        bool meaningful = false;
        for (const QChar c : std::as_const(word))
            meaningful = meaningful || c.isLetterOrNumber();
        if (meaningful)
            words << word;
    }
    return words.join(QLatin1Char(' '));
}

namespace {

// Letters and digits only: two spellings with the same key differ only in blanks and punctuation.
QString spellingKey(const QString& text) {
    QString key;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

// The ingredients of a generic name, each cleaned, as the list writes them.
QStringList ingredientParts(const QString& genericName) {
    // Splits the upper-cased name into parts at "+", ",", ";", "&", " AND ", " _ ", " - " and
    // slashes between words, but never inside brackets. It then strips strengths, salt words and
    // stray punctuation from each part and drops parts with no letter.
    const QString text = genericName.simplified().toUpper();
    QStringList parts;
    QString part;
    int depth = 0;
    auto endPart = [&] {
        parts << part;
        part.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        const QStringView rest = QStringView(text).mid(i);
        if (depth == 0) {
            if (c == QLatin1Char('+') || c == QLatin1Char(',') || c == QLatin1Char(';') ||
                c == QLatin1Char('&')) {
                endPart();
                continue;
            }
            // A slash between two names ("METFORMIN/EMPAGLIFLOZIN"), not in a unit ("W/V", "MG/ML").
            if (c == QLatin1Char('/') && i >= 3 && i + 3 < text.size() && text[i - 1].isLetter() &&
                text[i - 2].isLetter() && text[i - 3].isLetter() && text[i + 1].isLetter() &&
                text[i + 2].isLetter() && text[i + 3].isLetter()) {
                endPart();
                continue;
            }
            if (rest.startsWith(QLatin1String(" AND ")) || rest.startsWith(QLatin1String(" _ ")) ||
                rest.startsWith(QLatin1String(" - "))) {
                endPart();
                // Jumps to the separator's last character, and the loop's ++i then steps past it.
                // " AND " is five characters, so i moves 4; " _ " and " - " are three, so i moves
                // 2.
                i += rest.startsWith(QLatin1String(" AND ")) ? 4 : 2;
                continue;
            }
        }
        part += c;
    }
    // The last part is always appended, even when it is empty; empty parts fail the letter test
    // below.
    endPart();

    // Removes strengths such as "500 MG", "2.5MG/5ML" or "0.1%". The closing lookahead keeps the G
    // of a word such as GEL in "5 GEL" from being read as grams.
    static const QRegularExpression strength(QStringLiteral(
        R"(\b\d+(?:[.,]\d+)*\s*(?:MG|MCG|GM|G|IU|I\.U\.?|UNITS?|%|ML)(?:\s*/\s*\d*\s*(?:ML|G|GM|TAB|CAP))?(?![A-Z]))"));
    // Salt and water words are removed only as whole words, so "METFORMIN HCL 500 MG" becomes
    // "METFORMIN".
    static const QRegularExpression saltForm(QStringLiteral(
        R"(\b(?:HYDROCHLORIDE|HCL|HCI|HYDROBROMIDE|HBR|MONOHYDRATE|DIHYDRATE|TRIHYDRATE|HEMIHYDRATE|)"
        R"(SESQUIHYDRATE|ANHYDROUS)\b)"));
    static const QRegularExpression blankInBrackets(QStringLiteral(R"((?<=\()\s+|\s+(?=\)))"));
    // Joins "ALPHA- TOCOPHEROL" to "ALPHA-TOCOPHEROL". The lookbehind leaves a free-standing " - "
    // alone.
    static const QRegularExpression blankAfterDash(QStringLiteral(R"((?<=\w)- )"));
    QStringList cleaned;
    for (QString p : std::as_const(parts)) {
        p.remove(strength).remove(saltForm).remove(blankInBrackets);
        p.replace(blankAfterDash, QStringLiteral("-"));
        // Brackets that the removals above have emptied are dropped.
        p.replace(QStringLiteral("()"), QString());
        p = p.simplified();
        while (!p.isEmpty() && QStringLiteral(".-_/+=").contains(p.back()))
            p.chop(1);
        while (!p.isEmpty() && QStringLiteral(".-_/+=").contains(p.front()))
            p.remove(0, 1);
        p = p.simplified();
        bool letter = false;
        for (const QChar c : std::as_const(p))
            letter = letter || c.isLetter();
        // A part with no letter left, such as a lone strength, is dropped.
        if (letter)
            cleaned << p;
    }
    return cleaned;
}

// A name with another name for it in brackets at the end ("PARACETAMOL(ACETAMINOPHEN)").
struct Synonym {
    QString name, other;
};
std::optional<Synonym> synonymOf(const QString& part) {
    // The whole part must be "NAME(OTHER)", with no other brackets and an upper-case letter on
    // each side. "X (Y) Z" does not match, because the bracket is not at the end. The lazy first
    // group leaves blanks before the bracket to the \s* that follows it.
    static const QRegularExpression re(QStringLiteral(R"(^([^()]*[A-Z][^()]*?)\s*\(([^()]*[A-Z][^()]*)\)$)"));
    const auto m = re.match(part);
    if (!m.hasMatch())
        return std::nullopt;
    return Synonym{m.captured(1).trimmed(), m.captured(2).trimmed()};
}

// The maker's part of a company name as the list writes it most plainly, with a company's former and
// short names as its present one.
QString cleanMaker(const QString& part) {
    // Upper-cases the part, trims blanks, dots, commas and dashes at both ends, and closes blanks
    // inside brackets. Each alias is anchored at the start, so only a leading match is rewritten
    // and the rest of the name follows it. Aliases apply in order, each to the result of the ones
    // before it.
    QString p = part.simplified().toUpper();
    while (!p.isEmpty() && QStringLiteral(" .,-").contains(p.back()))
        p.chop(1);
    while (!p.isEmpty() && QStringLiteral(" .,-").contains(p.front()))
        p.remove(0, 1);
    static const QRegularExpression blankInBrackets(QStringLiteral(R"((?<=\()\s+|\s+(?=\)))"));
    p.remove(blankInBrackets);
    struct Alias {
        QRegularExpression pattern;
        QString name;
    };
    static const std::vector<Alias> aliases = {
        {QRegularExpression(QStringLiteral(
             R"(^(?:SMITHKLINE BEECHAM|BEECHAM GROUP|GSK|GLAXO ?SMITH ?KLINE|GLAXO WELLCOME)\b)")),
         QStringLiteral("GLAXO SMITHKLINE")},
        {QRegularExpression(QStringLiteral(R"(^(?:MERCK SHARP ?& ?DOHME(?: ?\(MSD\))?|MSD)(?=\s|$))")),
         QStringLiteral("MERCK SHARP & DOHME (MSD)")},
        {QRegularExpression(QStringLiteral(R"(^ASTRA ?ZENECA\b)")), QStringLiteral("ASTRA ZENECA")},
        {QRegularExpression(QStringLiteral(R"(^(?:F\. ?)?HOFFMANN? LA[- ]?ROCHE\b)")),
         QStringLiteral("F.HOFFMANN-LA ROCHE")},
        {QRegularExpression(QStringLiteral(R"(^SANOFI PASTUER\b)")), QStringLiteral("SANOFI PASTEUR")},
    };
    for (const Alias& a : aliases)
        p.replace(a.pattern, a.name);
    return p.simplified();
}

// For example, "A CO. > B LTD" gives ["A CO", "B LTD"]. A part that cleans to nothing, such as the
// blank after a trailing ">", is dropped.
QStringList makerParts(const QString& company) {
    QStringList parts;
    for (const QString& part : company.split(QLatin1Char('>'))) {
        const QString p = cleanMaker(part);
        if (!p.isEmpty())
            parts << p;
    }
    return parts;
}

// The most frequent spelling of each key; on a tie the longer (which carries more, such as a second
// name in brackets), then the first in order.
QHash<QString, QString> mostFrequentSpelling(const QHash<QString, QHash<QString, int>>& spellings) {
    // Starting the count at -1 lets the first spelling always be taken. On an equal count and
    // length, the spelling that sorts first as a string wins, so the choice does not depend on
    // hash order. For {"A B C": 2, "ABC": 2}, "A B C" wins because it is longer.
    QHash<QString, QString> best;
    for (auto it = spellings.begin(); it != spellings.end(); ++it) {
        QString chosen;
        int count = -1;
        for (auto s = it.value().begin(); s != it.value().end(); ++s)
            if (s.value() > count ||
                (s.value() == count &&
                 (s.key().size() > chosen.size() || (s.key().size() == chosen.size() && s.key() < chosen)))) {
                chosen = s.key();
                count = s.value();
            }
        best.insert(it.key(), chosen);
    }
    return best;
}

} // namespace

// Each part is replaced by the name chosen for its key, and a part with an unknown key keeps its
// own spelling. Repeats are dropped, and the parts are sorted, so "B+A" and "A+B" give the same
// text.
QString normalIngredients(const QString& genericName, const QHash<QString, QString>& spelling) {
    QStringList out;
    for (const QString& part : ingredientParts(genericName)) {
        const QString name = spelling.value(spellingKey(part), part);
        if (!out.contains(name))
            out << name;
    }
    out.sort();
    // A generic name longer than its field is cut after the last whole ingredient that fits.
    QString joined = out.join(QLatin1Char('+'));
    if (joined.size() > kTextWidth) {
        // Searches backward from position kTextWidth. When no "+" lies at or before it (the result
        // is -1 or 0), the text is cut at exactly kTextWidth.
        const qsizetype last = joined.lastIndexOf(QLatin1Char('+'), kTextWidth);
        joined.truncate(last > 0 ? last : kTextWidth);
    }
    return joined;
}

// Groups spelling keys into ingredients with a union-find over keys, picks one name for each
// group, and rewrites every row's generic name and maker through it.
void normaliseNames(std::vector<DrugRow>& rows) {
    // Ingredients: the spellings of each key and how often the list uses them; a name and the other
    // name in brackets after it are one ingredient (the other name alone too, where the list writes it
    // alone somewhere).
    QHash<QString, QHash<QString, int>> spellings;
    QHash<QString, QString> parent; // union of keys that name one ingredient
    // Finds a key's group root, pointing each key it passes straight at the root. std::function
    // lets the lambda call itself.
    std::function<QString(const QString&)> root = [&](const QString& k) -> QString {
        const QString p = parent.value(k, k);
        if (p == k)
            return k;
        const QString r = root(p);
        parent.insert(k, r);
        return r;
    };
    // Hangs the second key's root under the first key's root.
    auto join = [&](const QString& a, const QString& b) {
        const QString ra = root(a), rb = root(b);
        if (ra != rb)
            parent.insert(rb, ra);
    };
    // Every key that is the key of some whole part in the list.
    QSet<QString> alone;
    std::vector<QStringList> partsOf(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        partsOf[i] = ingredientParts(rows[i].genericName);
        for (const QString& part : std::as_const(partsOf[i])) {
            ++spellings[spellingKey(part)][part];
            alone.insert(spellingKey(part));
        }
    }
    QHash<QString, QHash<QString, int>> groupSpellings;
    for (const QString& key : spellings.keys()) {
        for (auto s = spellings[key].begin(); s != spellings[key].end(); ++s) {
            if (const auto syn = synonymOf(s.key())) {
                // The name before the bracket is always joined, even where it never stands alone.
                // The name inside is joined only when some part of the list is just that name.
                join(key, spellingKey(syn->name));
                if (alone.contains(spellingKey(syn->other)))
                    join(key, spellingKey(syn->other));
            }
        }
    }
    // An ingredient the list also writes with its other name in brackets is written so everywhere,
    // so that a search by either name finds it.
    QHash<QString, QHash<QString, int>> bracketed;
    for (auto it = spellings.begin(); it != spellings.end(); ++it)
        for (auto s = it.value().begin(); s != it.value().end(); ++s)
            (synonymOf(s.key()) ? bracketed : groupSpellings)[root(it.key())][s.key()] += s.value();
    // A group with any bracketed spelling has its plain spellings replaced by those alone. So a
    // group seen 5 times as "PARACETAMOL" and once as "PARACETAMOL(ACETAMINOPHEN)" is written the
    // bracketed way.
    for (auto it = bracketed.begin(); it != bracketed.end(); ++it)
        groupSpellings[it.key()] = it.value();
    const QHash<QString, QString> groupName = mostFrequentSpelling(groupSpellings);
    QHash<QString, QString> ingredientName;
    for (const QString& key : spellings.keys())
        ingredientName.insert(key, groupName.value(root(key)));

    // Makers: each part of "MAKER > LICENSOR" by its most frequent spelling.
    QHash<QString, QHash<QString, int>> makerSpellings;
    std::vector<QStringList> makersOf(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The parts are kept for each row, so the rewrite below need not split the company again.
        makersOf[i] = makerParts(rows[i].company);
        for (const QString& part : std::as_const(makersOf[i]))
            ++makerSpellings[spellingKey(part)][part];
    }
    const QHash<QString, QString> makerName = mostFrequentSpelling(makerSpellings);

    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The original generic name is split again here, and each of its parts is mapped through
        // ingredientName.
        rows[i].genericName = normalIngredients(rows[i].genericName, ingredientName);
        QStringList makers;
        for (const QString& part : std::as_const(makersOf[i]))
            makers << makerName.value(spellingKey(part), part);
        rows[i].company = makers.join(QStringLiteral(" > "));
    }
}

bool isOriginator(const QString& manufacturer) {
    // The research-based companies (and their former names) that hold the original brands sold in
    // Egypt. La Roche-Posay is a cosmetics house, not Roche.
    static const QRegularExpression re(QStringLiteral(
        R"(\b(?:PFIZER|WYETH|SANOFI|AVENTIS|NOVARTIS|GLAXO|SMITHKLINE|BEECHAM|GSK|ASTRA ?ZENECA|MERCK|MSD|)"
        R"(SCHERING|ORGANON|BAYER|ROCHE(?!-POSAY)|HOFFMANN?|ABBOTT|ABBVIE|LILLY|JANSSEN|JOHNSON & JOHNSON|)"
        R"(BOEHRINGER|NOVO NORDISK|BRISTOL|TAKEDA|NYCOMED|SERVIER|ASTELLAS|LUNDBECK|ALLERGAN|UCB|AMGEN|)"
        R"(LEO PHARMA(?:CEUTICAL)?|FERRING|GALDERMA|IPSEN|MENARINI|EISAI|DAIICHI)\b)"));
    // Upper-cases the name first, so the match is effectively case-insensitive. Each name must
    // stand as a whole word.
    return re.match(manufacturer.toUpper()).hasMatch();
}

// The brand is the first word of the name, with any withdrawn mark removed. It takes the second
// word too when the first, cut down to letters and digits, is all digits, shorter than four
// characters, or a word of some ingredient. For example, "ABC PLUS 10 TABS" gives "ABC PLUS". The
// words keep their punctuation.
QString brandKey(const QString& tradeName, const QSet<QString>& ingredientWords) {
    const QStringList words = withoutMark(tradeName).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QString core = words[0];
    core.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    bool number = !core.isEmpty();
    for (QChar c : core)
        number = number && c.isDigit();
    if (words.size() > 1 && (number || core.size() < 4 || ingredientWords.contains(core)))
        return words[0] + QLatin1Char(' ') + words[1];
    return words[0];
}

std::vector<DrugRow> chooseRecords(std::vector<DrugRow> rows, int shown, int kept, int total) {
    // After this sort, a smaller index means an earlier trade name; the final tie-break in
    // moreUsed and the kept order of repeats depend on that.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DrugRow& a, const DrugRow& b) { return a.tradeName < b.tradeName; });
    const std::size_t n = rows.size();

    // Without sales figures, a brand sold in many strengths and forms, and an originator's brand, are
    // taken as the ones pharmacists handle most. Withdrawn packs do not count.
    constexpr int kOriginatorWeight = 4;
    static const QRegularExpression nonWord(QStringLiteral("[^A-Z0-9]+"));
    QSet<QString> ingredientWords;
    std::vector<QString> ingredient(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The whole generic name is one key, so rows share an ingredient only when their
        // normalised combinations are equal.
        ingredient[i] = rows[i].genericName.simplified().toUpper();
        for (const QString& w : ingredient[i].split(nonWord, Qt::SkipEmptyParts))
            ingredientWords.insert(w);
    }
    std::vector<QString> brand(n);
    QHash<QString, int> packs;
    QHash<QString, bool> originatorBrand;
    QHash<QString, QSet<QString>> brandsOfIngredient;
    for (std::size_t i = 0; i < n; ++i) {
        // Withdrawn rows still need a brand for sorting but add nothing to their brand's counts.
        brand[i] = brandKey(rows[i].tradeName, ingredientWords);
        if (rows[i].withdrawn)
            continue;
        ++packs[brand[i]];
        originatorBrand[brand[i]] = originatorBrand.value(brand[i]) || rows[i].originator;
        if (rows[i].medicine)
            brandsOfIngredient[ingredient[i]].insert(brand[i]);
    }
    // How widely the brand's ingredients are copied: a tie-break among brands of equal standing.
    QHash<QString, qsizetype> breadth;
    // The largest number of distinct brands found among the ingredient combinations of the brand's
    // medicines on sale.
    for (std::size_t i = 0; i < n; ++i)
        if (!rows[i].withdrawn && rows[i].medicine)
            breadth[brand[i]] =
                std::max(breadth.value(brand[i]), brandsOfIngredient.value(ingredient[i]).size());
    std::vector<int> use(n);
    for (std::size_t i = 0; i < n; ++i)
        use[i] = packs.value(brand[i]) + (originatorBrand.value(brand[i]) ? kOriginatorWeight : 0);
    auto moreUsed = [&](std::size_t a, std::size_t b) {
        if (use[a] != use[b])
            return use[a] > use[b];
        const qsizetype ba = breadth.value(brand[a]), bb = breadth.value(brand[b]);
        if (ba != bb)
            return ba > bb;
        if (brand[a] != brand[b])
            return brand[a] < brand[b];
        // The index makes the order total, so std::sort gives the same result on every run.
        return a < b; // trade-name order within a brand
    };

    // Tier 0: the most used product of every active ingredient of a medicine; 1: the other medicines;
    // 2: cosmetics, care products and products of no stated route; 3: withdrawn products.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), moreUsed);
    std::vector<int> tier(n);
    QSet<QString> represented;
    // Rows are visited from most to least used, so the first medicine on sale with a given
    // ingredient combination takes tier 0, and later ones with the same combination take tier 1.
    for (std::size_t i : order) {
        const DrugRow& r = rows[i];
        if (r.withdrawn)
            tier[i] = 3;
        else if (!r.medicine)
            tier[i] = 2;
        else
            tier[i] = represented.contains(ingredient[i]) ? 1 : 0;
        if (tier[i] == 0)
            represented.insert(ingredient[i]);
    }
    // The stable sort keeps the moreUsed order within each tier.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tier[a] < tier[b]; });
    // After the records older copies read, every other product on sale, as far as there is room.
    total = std::max(total, 0);
    kept = std::clamp(kept, 0, total);
    // A product the list holds twice is chosen as before, so that the records older copies read stay
    // where they were, but stored once: the place of its repeat among those records goes to the next
    // product by the same choice (the numbers of the others are what a pharmacist may know them by).
    std::size_t repeats = 0;
    // Counts the repeats among the first kept places; each is replaced below by one filler.
    for (std::size_t k = 0; k < std::min<std::size_t>(kept, order.size()); ++k)
        repeats += rows[order[k]].duplicate ? 1 : 0;
    std::vector<std::size_t> fillers, after;
    // Past the kept places, withdrawn and repeated rows are skipped. The first "repeats" rows go
    // to fillers, and then up to total − kept rows go to after. For example, with kept 100, total
    // 120 and 2 repeats, the list ends with 100 + 20 = 120 records.
    for (std::size_t k = std::min<std::size_t>(kept, order.size()); k < order.size(); ++k) {
        const DrugRow& r = rows[order[k]];
        if (r.withdrawn || r.duplicate)
            continue;
        if (fillers.size() < repeats)
            fillers.push_back(order[k]);
        else if (after.size() < std::size_t(total - kept))
            after.push_back(order[k]);
    }
    std::sort(after.begin(), after.end(),
              [&](std::size_t a, std::size_t b) { return rows[a].tradeName < rows[b].tradeName; });
    if (order.size() > std::size_t(kept))
        order.resize(kept);

    // Each part, the shown records and the loaded-only ones after them, in trade-name order within
    // its kind (a short list keeps its withdrawn products last).
    auto byKindAndName = [&](std::size_t a, std::size_t b) {
        const DrugRow &x = rows[a], &y = rows[b];
        if (x.withdrawn != y.withdrawn)
            return !x.withdrawn;
        if (x.medicine != y.medicine)
            return x.medicine;
        if (x.tradeName != y.tradeName)
            return x.tradeName < y.tradeName;
        return !x.duplicate && y.duplicate; // a product keeps the place of its first row
    };
    // shown is clamped to between 0 and the number of kept records.
    const auto shownEnd =
        order.begin() + std::min<std::ptrdiff_t>(std::max(shown, 0), std::ptrdiff_t(order.size()));
    // The two ranges are sorted separately, so no record moves between the shown part and the
    // loaded-only part.
    std::sort(order.begin(), shownEnd, byKindAndName);
    std::sort(shownEnd, order.end(), byKindAndName);
    std::size_t filled = 0;
    // Fillers are placed after sorting and take the exact place of a repeat, so the records around
    // it keep their positions.
    for (std::size_t& at : order)
        if (rows[at].duplicate && filled < fillers.size())
            at = fillers[filled++];
    // A short list has fewer products to fill with than it has repeats: those are left out.
    std::erase_if(order, [&](std::size_t at) { return rows[at].duplicate; });
    order.insert(order.end(), after.begin(), after.end());
    std::vector<DrugRow> chosen;
    chosen.reserve(order.size());
    // rows is a copy of the argument, so its elements can be moved out.
    for (std::size_t i : order)
        chosen.push_back(std::move(rows[i]));
    return chosen;
}

// Returns 0 when the name states no count.
int packCount(const QString& tradeName) {
    return findCount(withoutMark(tradeName).split(QLatin1Char(' '), Qt::SkipEmptyParts)).count;
}

QString packText(const QString& tradeName, const QString& route) {
    const QStringList tokens = withoutMark(tradeName).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The pack text starts at the count number when there is one. Otherwise it starts at the first
    // word after the first that has a form or count-word piece, so "ABC SUSP. 120 ML" gives "SUSP.
    // 120 ML".
    qsizetype from = findCount(tokens).token;
    if (from < 0) {
        // The search starts at the second word, so the brand word never begins the pack text.
        for (qsizetype i = 1; i < tokens.size() && from < 0; ++i) {
            for (const QString& part : wordParts(tokens[i]))
                if (isFormWord(part) || isCountUnit(part)) {
                    from = i;
                    break;
                }
        }
    }
    QString pack = from >= 0 ? tokens.mid(from).join(QLatin1Char(' ')) : QString();
    // A route of UNKNOWN is left out. For example, "ABC 20 TABS" with route "ORAL.SOLID" gives "20
    // TABS - ORAL.SOLID", and with route UNKNOWN gives "20 TABS".
    const QString how = route.trimmed().toUpper() == QLatin1String("UNKNOWN") ? QString() : route.trimmed();
    if (pack.isEmpty())
        return how;
    if (how.isEmpty())
        return pack;
    return pack + QStringLiteral(" - ") + how;
}

// Writes one byte per code point; toUcs4 makes a surrogate pair count as one. Control characters
// become blanks and characters CP1256 lacks become "?". The result is cut or blank-padded to
// exactly width bytes, so "AB" with width 5 gives "AB" followed by three blanks.
QByteArray fieldBytes(const QString& text, int width) {
    QByteArray out;
    out.reserve(width);
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (out.size() >= width)
            break;
        if (QChar::category(c) == QChar::Other_Control) {
            out.append(' ');
            continue;
        }
        const int b = cp1256::fromUnicode(c);
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    out.append(width - out.size(), ' ');
    return out;
}

float storedPrice(double listPrice, int n) {
    // The price is first reduced to whole cents through PriceCents, so the target shown value is
    // that figure.
    listPrice = PriceCents(listPrice) / 100.0;
    const double adjustment = PriceAdjustment(n);
    const float shown = static_cast<float>(listPrice);
    float stored = static_cast<float>(listPrice + adjustment);
    // The loader subtracts in double precision and rounds to single; step to the neighbouring
    // single values until that gives back exactly the list price.
    auto showsAs = [&](float s) { return static_cast<float>(static_cast<double>(s) - adjustment); };
    if (showsAs(stored) == shown)
        return stored;
    float up = stored, down = stored;
    // Candidates are tried alternately upward and downward, one float step at a time, so the
    // nearest working value wins, and the upward one wins on equal distance. After 64 steps each
    // way without a match, the plain sum is returned.
    for (int step = 0; step < 64; ++step) {
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        if (showsAs(up) == shown)
            return up;
        if (showsAs(down) == shown)
            return down;
    }
    return stored;
}

DrugForm productForm(const QString& tradeName, const QString& route) {
    const QString name = QStringLiteral(" %1 ").arg(withoutMark(tradeName).toUpper());
    const QString r = route.trimmed().toUpper();
    auto says = [&name](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); };
    static const QRegularExpression injection(
        QStringLiteral(R"(\bAMPS?\b|AMPOULE|\bVIALS?\b|\bINJ\b|INJECTION|PRE-?FILLED|SYRINGE|)"
                       R"(\bI\.V\b|\bI\.M\b|\bS\.C\b|INFUSION)"));
    static const QRegularExpression inhaled(
        QStringLiteral(R"(INHAL|HALER\b|DISKUS|RESPIMAT|ELLIPTA|NEBUL|RESPIRATOR|ROTACAP|\bINH\b)"));
    static const QRegularExpression eyeEarNose(QStringLiteral(
        R"(EYE ?DROP|EYE OINT|EYE GEL|OPHTHALMIC|\bOPHTH\b|EAR DROP|\bOTIC\b|NASAL|\bNOSE\b)"));
    static const QRegularExpression suppository(QStringLiteral(R"(\bSUPP|SUPPOSITOR|PESSAR|OVULE)"));
    static const QRegularExpression dissolved(QStringLiteral(R"(SACHET|GRANUL|\bEFF\b|EFFERVESCENT|\bGR\b)"));
    static const QRegularExpression slow(
        QStringLiteral(R"(\b(?:ER|XR|SR|CR|MR|XL|RETARD|CONTROLLED|SUSTAINED|PROLONGED|EXTENDED|)"
                       R"(MODIFIED)\b|\bEXT?\.? ?REL|\b[ESXCM]\.R\b)"));
    // Name patterns are checked before the stated route, and the order of the checks decides. A
    // name mentioning an ampoule is an injection whatever its route says.
    if (says(injection) || r == QLatin1String("INJECTION"))
        return kInjection;
    if (says(inhaled) || r == QLatin1String("INHALATION"))
        return kInhaled;
    if (says(eyeEarNose) || r == QLatin1String("EYE") || r == QLatin1String("EAR") ||
        r == QLatin1String("NASAL"))
        return kEyeEarNose;
    if (says(suppository) || r == QLatin1String("RECTAL"))
        return kSuppository;
    if (r == QLatin1String("ORAL.SOLID"))
        return says(dissolved) ? kOralLiquid : says(slow) ? kExtendedRelease : kOralSolid;
    if (r == QLatin1String("ORAL.LIQUID") || r == QLatin1String("EFF"))
        return kOralLiquid;
    if (r == QLatin1String("TOPICAL") || r == QLatin1String("SOAP") || r == QLatin1String("SPRAY"))
        return kTopical;
    if (r == QLatin1String("MOUTH") || r == QLatin1String("VAGINAL"))
        return kOtherForm;
    // An empty route, or any route not named above, gives kFormNotSaid.
    return kFormNotSaid;
}

int productKind(const DrugRow& row) {
    // Joins the three values with bitwise OR. recordBytes stores the result in two bytes.
    return kKindMark | (row.medicine ? kMedicine : kNotMedicine) | productForm(row.tradeName, row.route);
}

QByteArray recordBytes(const DrugRow& row, int n) {
    // The record starts as all blanks, so a text field that is not written, such as an unneeded
    // listed company, stays blank.
    QByteArray rec(kRecordSize, ' ');
    auto put = [&rec](int at, const QByteArray& bytes) {
        // Copies exactly bytes.size() bytes. fieldBytes always returns width bytes, so each text
        // field fills kTextWidth bytes from its offset.
        std::memcpy(rec.data() + at, bytes.constData(), bytes.size());
    };
    put(kTradeNameAt, fieldBytes(row.tradeName, kTextWidth));
    put(kGenericNameAt, fieldBytes(row.genericName, kTextWidth));
    put(kCompanyAt, fieldBytes(row.company, kTextWidth));
    put(kSpareTextAt, fieldBytes(row.arabicName, kTextWidth));
    // The listed spelling is stored only when it differs from the normalised company by more than
    // case.
    if (row.listedCompany.compare(row.company, Qt::CaseInsensitive) != 0)
        put(kListedCompanyAt, fieldBytes(row.listedCompany, kTextWidth));
    put(kTabCapAt, fieldBytes(packText(row.tradeName, row.route), kTextWidth));

    // Writes the lowest byte first, whatever the byte order of the host.
    auto putLittleEndian = [&rec](int at, std::uint32_t bits, int bytes) {
        for (int i = 0; i < bytes; ++i)
            rec[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    };
    const float price = storedPrice(row.price, n);
    std::uint32_t bits;
    // Copies the float's bit pattern unchanged, without any numeric conversion.
    std::memcpy(&bits, &price, sizeof bits);
    putLittleEndian(kPriceAt, bits, 4);
    // The numeric fields the program does not read are zero, not blanks.
    putLittleEndian(604, 0, 2);
    putLittleEndian(kKindAt, static_cast<std::uint16_t>(productKind(row)), 2);
    // packCount caps the count at 32767, so the cast to 16 bits loses nothing.
    putLittleEndian(kForValueAt, static_cast<std::uint16_t>(packCount(row.tradeName)), 2);
    putLittleEndian(1910, 0, 4);
    putLittleEndian(2114, 0, 4);
    putLittleEndian(2118, 0, 4);
    return rec;
}

} // namespace darvel::drugfile
