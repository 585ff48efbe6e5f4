#include "drugfile_builder.h"

#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace darvel::drugfile {

namespace {

const QRegularExpression& withdrawnMark() {
    static const QRegularExpression re(
        QStringLiteral(R"(\((?:CANCELLED|N/A(?: YET)?|NOT AVAILABLE|ILLEGAL IMPORT)\))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Words of a trade name that name what is counted in a pack.
bool isCountUnit(const QString& word) {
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
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:MG|MCG|UG|GM|G|GRAM|GRAMS|KG|ML|L|CC|CM|MM|IU|I\.U|U|UNIT|UNITS|MEQ|MMOL|%|MG/ML|MG/G)\.?(?:/.*)?$)"));
    return re.match(word).hasMatch();
}

QStringList wordParts(const QString& token) {
    return token.toUpper().split(QRegularExpression(QStringLiteral(R"([.\-/()]+)")), Qt::SkipEmptyParts);
}

bool holdsCountUnit(const QString& token) {
    const QString upper = token.toUpper();
    if (isCountUnit(upper.chopped(upper.endsWith(QLatin1Char('.')) ? 1 : 0)))
        return true;
    for (const QString& part : wordParts(token))
        if (isCountUnit(part))
            return true;
    return false;
}

QString withoutMark(const QString& name) {
    return QString(name).remove(withdrawnMark()).simplified();
}

struct CountAt {
    int count = 0;
    qsizetype token = -1;
};

// The first number of the name that a count word follows within a few words, with nothing but
// words between them.
CountAt findCount(const QStringList& tokens) {
    static const QRegularExpression number(QStringLiteral(R"(^(\d{1,5})(?:\s*[X*]\s*(\d{1,5}))?([A-Z.]*)$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto m = number.match(tokens[i]);
        if (!m.hasMatch())
            continue;
        long long count = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty())
            count *= m.captured(2).toLongLong();
        const QString tail = m.captured(3);
        bool found = false;
        if (!tail.isEmpty()) {
            found = holdsCountUnit(tail);
        } else {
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
        if (found && count > 0)
            return {static_cast<int>(std::min<long long>(count, std::numeric_limits<qint16>::max())), i};
    }
    return {};
}

} // namespace

QString blankControls(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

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
        if (!(fields.size() == 1 && fields[0].isEmpty()))
            records.push_back(fields);
        fields.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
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
    if (fieldStarted || !fields.isEmpty() || !field.isEmpty())
        endRecord();
    return records;
}

std::vector<DrugRow> readDrugRows(const QString& csvText, QString* error) {
    std::vector<QStringList> records = parseCsv(csvText);
    std::vector<DrugRow> rows;
    if (records.empty()) {
        *error = QStringLiteral("the list is empty");
        return rows;
    }
    QStringList header = records.front();
    if (!header.isEmpty() && header[0].startsWith(QChar(0xFEFF)))
        header[0].remove(0, 1);
    const QStringList wanted = {QStringLiteral("commercial_name_en"),
                                QStringLiteral("commercial_name_ar"),
                                QStringLiteral("scientific_name"),
                                QStringLiteral("manufacturer"),
                                QStringLiteral("route"),
                                QStringLiteral("price_egp"),
                                QStringLiteral("drug_class")};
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
    for (std::size_t r = 1; r < records.size(); ++r) {
        const QStringList& f = records[r];
        // A few fields of the list carry line feeds or tabs; no field of the file may.
        auto at = [&](int k) { return col[k] < f.size() ? blankControls(f[col[k]]).trimmed() : QString(); };
        DrugRow row;
        row.tradeName = at(0);
        if (row.tradeName.isEmpty())
            continue;
        row.arabicName = at(1);
        row.genericName = at(2);
        row.company = at(3);
        row.route = at(4);
        bool ok = false;
        row.price = at(5).toDouble(&ok);
        if (!ok || !std::isfinite(row.price))
            row.price = 0;
        row.withdrawn = withdrawnMark().match(row.tradeName).hasMatch();
        row.medicine = isMedicine(at(6), row.route);
        row.originator = isOriginator(row.company);
        rows.push_back(row);
    }
    return rows;
}

bool isMedicine(const QString& drugClass, const QString& route) {
    static const QStringList care = {QStringLiteral("SKIN CARE"), QStringLiteral("HAIR CARE"),
                                     QStringLiteral("SUN BLOCK"), QStringLiteral("COSMETIC"),
                                     QStringLiteral("SOAP")};
    const QString r = route.trimmed().toUpper();
    if (r == QLatin1String("UNKNOWN") || r == QLatin1String("SOAP"))
        return false;
    const QString c = drugClass.toUpper();
    for (const QString& word : care)
        if (c.contains(word))
            return false;
    return true;
}

bool isOriginator(const QString& manufacturer) {
    // The research-based companies (and their former names) that hold the original brands sold in
    // Egypt. La Roche-Posay is a cosmetics house, not Roche.
    static const QRegularExpression re(QStringLiteral(
        R"(\b(?:PFIZER|WYETH|SANOFI|AVENTIS|NOVARTIS|GLAXO|SMITHKLINE|BEECHAM|GSK|ASTRA ?ZENECA|MERCK|MSD|)"
        R"(SCHERING|ORGANON|BAYER|ROCHE(?!-POSAY)|HOFFMANN?|ABBOTT|ABBVIE|LILLY|JANSSEN|JOHNSON & JOHNSON|)"
        R"(BOEHRINGER|NOVO NORDISK|BRISTOL|TAKEDA|NYCOMED|SERVIER|ASTELLAS|LUNDBECK|ALLERGAN|UCB|AMGEN|)"
        R"(LEO PHARMA(?:CEUTICAL)?|FERRING|GALDERMA|IPSEN|MENARINI|EISAI|DAIICHI)\b)"));
    return re.match(manufacturer.toUpper()).hasMatch();
}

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

std::vector<DrugRow> chooseRecords(std::vector<DrugRow> rows, int shown, int total) {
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
        ingredient[i] = rows[i].genericName.simplified().toUpper();
        for (const QString& w : ingredient[i].split(nonWord, Qt::SkipEmptyParts))
            ingredientWords.insert(w);
    }
    std::vector<QString> brand(n);
    QHash<QString, int> packs;
    QHash<QString, bool> originatorBrand;
    QHash<QString, QSet<QString>> brandsOfIngredient;
    for (std::size_t i = 0; i < n; ++i) {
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
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tier[a] < tier[b]; });
    if (order.size() > static_cast<std::size_t>(std::max(total, 0)))
        order.resize(std::max(total, 0));

    // Each part, the shown records and the loaded-only ones after them, in trade-name order within
    // its kind (a short list keeps its withdrawn products last).
    auto byKindAndName = [&](std::size_t a, std::size_t b) {
        const DrugRow &x = rows[a], &y = rows[b];
        if (x.withdrawn != y.withdrawn)
            return !x.withdrawn;
        if (x.medicine != y.medicine)
            return x.medicine;
        return x.tradeName < y.tradeName;
    };
    const auto shownEnd =
        order.begin() + std::min<std::ptrdiff_t>(std::max(shown, 0), std::ptrdiff_t(order.size()));
    std::sort(order.begin(), shownEnd, byKindAndName);
    std::sort(shownEnd, order.end(), byKindAndName);
    std::vector<DrugRow> chosen;
    chosen.reserve(order.size());
    for (std::size_t i : order)
        chosen.push_back(std::move(rows[i]));
    return chosen;
}

int packCount(const QString& tradeName) {
    return findCount(withoutMark(tradeName).split(QLatin1Char(' '), Qt::SkipEmptyParts)).count;
}

QString packText(const QString& tradeName, const QString& route) {
    const QStringList tokens = withoutMark(tradeName).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype from = findCount(tokens).token;
    if (from < 0) {
        for (qsizetype i = 1; i < tokens.size() && from < 0; ++i) {
            for (const QString& part : wordParts(tokens[i]))
                if (isFormWord(part) || isCountUnit(part)) {
                    from = i;
                    break;
                }
        }
    }
    QString pack = from >= 0 ? tokens.mid(from).join(QLatin1Char(' ')) : QString();
    const QString how = route.trimmed().toUpper() == QLatin1String("UNKNOWN") ? QString() : route.trimmed();
    if (pack.isEmpty())
        return how;
    if (how.isEmpty())
        return pack;
    return pack + QStringLiteral(" - ") + how;
}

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
    const double adjustment = PriceAdjustment(n);
    const float shown = static_cast<float>(listPrice);
    float stored = static_cast<float>(listPrice + adjustment);
    // The loader subtracts in double precision and rounds to single; step to the neighbouring
    // single values until that gives back exactly the list price.
    auto showsAs = [&](float s) { return static_cast<float>(static_cast<double>(s) - adjustment); };
    if (showsAs(stored) == shown)
        return stored;
    float up = stored, down = stored;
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

QByteArray recordBytes(const DrugRow& row, int n) {
    QByteArray rec(kRecordSize, ' ');
    auto put = [&rec](int at, const QByteArray& bytes) {
        std::memcpy(rec.data() + at, bytes.constData(), bytes.size());
    };
    put(kTradeNameAt, fieldBytes(row.tradeName, kTextWidth));
    put(kGenericNameAt, fieldBytes(row.genericName, kTextWidth));
    put(kCompanyAt, fieldBytes(row.company, kTextWidth));
    put(kSpareTextAt, fieldBytes(row.arabicName, kTextWidth));
    put(kTabCapAt, fieldBytes(packText(row.tradeName, row.route), kTextWidth));

    auto putLittleEndian = [&rec](int at, std::uint32_t bits, int bytes) {
        for (int i = 0; i < bytes; ++i)
            rec[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    };
    const float price = storedPrice(row.price, n);
    std::uint32_t bits;
    std::memcpy(&bits, &price, sizeof bits);
    putLittleEndian(kPriceAt, bits, 4);
    // The numeric fields the program does not read are zero, not blanks.
    putLittleEndian(604, 0, 4);
    putLittleEndian(kForValueAt, static_cast<std::uint16_t>(packCount(row.tradeName)), 2);
    putLittleEndian(1910, 0, 4);
    putLittleEndian(2114, 0, 4);
    putLittleEndian(2118, 0, 4);
    return rec;
}

} // namespace darvel::drugfile
