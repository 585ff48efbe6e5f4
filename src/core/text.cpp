#include "core/text.h"

#include "core/confusable.h"

#include <QVariant>
#include <cmath>

namespace darvel {

QString TrimText(const QString& value) {
    qsizetype b = 0, e = value.size();
    while (b < e && value.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && value.at(e - 1) == QLatin1Char(' '))
        --e;
    return value.isNull() ? QString(QLatin1String("")) : value.mid(b, e - b);
}

QString TrimText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString(QLatin1String(""));
    return TrimText(value.toString());
}

QString NeutraliseQuotes(const QString& value) {
    QString s = TrimText(value);
    s.replace(QLatin1Char('\''), QLatin1Char(' '));
    return s;
}

QString CleanCsvField(const QString& value) {
    QString s = TrimText(value);
    s.replace(QLatin1Char(','), QLatin1Char(';'));
    s = TrimText(s);
    s.replace(QLatin1String("\r\n"), QLatin1String("|||"));
    // A lone line feed or carriage return (typed on another system, or pasted) would split the record
    // over two lines of the file just the same.
    s.replace(QLatin1Char('\n'), QLatin1String("|||"));
    s.replace(QLatin1Char('\r'), QLatin1String("|||"));
    return s;
}

QString CsvCell(const QString& value) {
    const QString cleaned = CleanCsvField(value);
    // The full-width signs too: a spreadsheet reads them as the plain ones.
    static const QString formulaStarts = QStringLiteral("=+-@\t\uFF1D\uFF0B\uFF0D\uFF20");
    // A spreadsheet that splits on ";" opens every part after one as a cell of its own, so each part
    // (the commas made ";" among them) is guarded where it begins, after any blanks.
    QString s;
    s.reserve(cleaned.size() + 2);
    bool partStart = true;
    for (const QChar c : cleaned) {
        if (partStart && c != QLatin1Char(' ')) {
            if (formulaStarts.contains(c))
                s += QLatin1Char('\'');
            partStart = false;
        }
        s += c;
        if (c == QLatin1Char(';'))
            partStart = true;
    }
    if (s.contains(QLatin1Char('"'))) {
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

QString FoldedName(const QString& name) {
    QString kept;
    kept.reserve(name.size());
    bool blank = false;
    const QList<uint> points = name.toUcs4();
    for (const uint c : points) {
        if (QChar::category(char32_t(c)) == QChar::Other_Format)
            continue;
        if (QChar::isSpace(char32_t(c))) {
            blank = !kept.isEmpty();
            continue;
        }
        if (blank)
            kept += QLatin1Char(' ');
        blank = false;
        const char32_t point = c;
        kept += QString::fromUcs4(&point, 1);
    }
    // The Arabic spellings people mix up made one (tatweel and marks dropped too), then every character a
    // reader takes for another made that one; letter case folded before and after, since the confusable
    // table maps to either case.
    return ConfusableSkeleton(FoldArabic(kept)).toCaseFolded();
}

char16_t FoldArabicChar(char16_t c) {
    switch (c) {
    case 0x0622: // alef with madda above
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
    case 0x0671: // alef wasla
        return 0x0627;
    case 0x0629: // ta marbuta
        return 0x0647;
    case 0x0649: // alef maqsura
        return 0x064A;
    case 0x0640: // tatweel
    case 0x0670: // superscript alef
        return 0;
    default:
        break;
    }
    if (c >= 0x064B && c <= 0x065F) // tashkeel and the other marks above and below the letters
        return 0;
    return static_cast<char16_t>(QChar::toCaseFolded(char32_t(c)));
}

QString FoldArabic(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (const char16_t folded = FoldArabicChar(c.unicode()))
            out += QChar(folded);
    return out;
}

QString FoldedLikeFilter(QStringView folded) {
    QString pattern(QLatin1Char('%'));
    for (const QChar c : folded) {
        // Alef, ha and ya may be stored as any of the letters that fold to them.
        if (c == QChar(0x0627) || c == QChar(0x0647) || c == QChar(0x064A))
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
        pattern += QLatin1Char('%');
    }
    return pattern;
}

QString LikeContains(const QString& part) {
    QString escaped;
    escaped.reserve(part.size() + 2);
    for (const QChar c : part) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic
        return u - 0x0660;
    if (u >= 0x06F0 && u <= 0x06F9) // Eastern Arabic-Indic (Persian and Urdu keyboards)
        return u - 0x06F0;
    return -1;
}

QString AsciiDigits(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        if (const int d = DigitValue(c); d >= 0)
            c = QChar(char16_t(u'0' + d));
    return out;
}

namespace {

// Reads the number at the start of `text` into `value`; false when the text does not start with one.
bool readLeadingNumber(const QString& text, double& value) {
    value = 0;
    QString digits;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        digits += text[i++];
    bool seenDigit = false, seenPoint = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar c = text[i];
        if (const int d = DigitValue(c); d >= 0) {
            digits += QChar(char16_t(u'0' + d));
            seenDigit = true;
        } else if ((c == QLatin1Char('.') || c == QChar(0x066B)) && !seenPoint) {
            digits += QLatin1Char('.');
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return false;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            exp += text[j++];
        bool expDigit = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exp += text[j++];
            expDigit = true;
        }
        if (expDigit)
            digits += exp;
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (ok && std::isfinite(v))
        value = v;
    return true;
}

} // namespace

double LeadingNumber(const QString& text) {
    double value = 0;
    readLeadingNumber(text, value);
    return value;
}

std::optional<double> TypedNumber(const QString& text) {
    double value = 0;
    if (!readLeadingNumber(text, value))
        return std::nullopt;
    return value;
}

QString NumberText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 0);
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace darvel
