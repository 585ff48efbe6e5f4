#include "drugindex/drug_index.h"

#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

namespace darvel {

namespace {

std::unique_ptr<DrugTable>& tableSlot() {
    static std::unique_ptr<DrugTable> table = std::make_unique<DrugTable>();
    return table;
}
bool loadedFromProgramFolder = false;

template <typename T> T readLittleEndian(const unsigned char* p) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= std::uint32_t(p[i]) << (8 * i);
    if constexpr (sizeof(T) == 4) {
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        return static_cast<T>(static_cast<std::uint16_t>(bits));
    }
}

// Only blanks are trimmed, as in every comparison the program makes.
QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// One character as FoldArabic turns it; 0 when it is dropped.
char16_t foldArabicChar(char16_t c) {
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

} // namespace

DrugTable::DrugTable() : m_entries(kSize), m_tradeNames(kSize) {}

DrugTable::Text DrugTable::addText(const unsigned char* field, bool fold) {
    // NUL bytes count as padding: a field some other tool zero-filled reads as blank.
    int end = drugfile::kTextWidth;
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == 0))
        --end;
    int lead = 0;
    while (lead < end && (field[lead] == ' ' || field[lead] == 0))
        ++lead;
    Text t;
    t.offset = static_cast<std::uint32_t>(m_pool.size());
    t.length = static_cast<std::uint8_t>(end);
    t.lead = static_cast<std::uint8_t>(lead);
    for (int i = 0; i < end; ++i) {
        const char16_t c = field[i] == 0 ? u' ' : cp1256::kToUnicode[field[i]];
        m_pool.push_back(c);
        m_folded.push_back(fold ? static_cast<char16_t>(QChar::toCaseFolded(char32_t(c))) : c);
    }
    return t;
}

DrugTable::Text DrugTable::addArabic(const unsigned char* field) {
    int end = drugfile::kTextWidth;
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == 0))
        --end;
    int lead = 0;
    while (lead < end && (field[lead] == ' ' || field[lead] == 0))
        ++lead;
    Text t;
    t.offset = static_cast<std::uint32_t>(m_arabic.size());
    for (int i = lead; i < end; ++i)
        if (const char16_t c = foldArabicChar(field[i] == 0 ? u' ' : cp1256::kToUnicode[field[i]]))
            m_arabic.push_back(c);
    t.length = static_cast<std::uint8_t>(m_arabic.size() - t.offset);
    return t;
}

DrugTable DrugTable::fromBytes(const char* data, std::size_t size) {
    DrugTable table;
    const std::size_t records =
        std::min<std::size_t>(size / drugfile::kRecordSize, static_cast<std::size_t>(drugfile::kRecords));
    // Most texts are far shorter than their fields; this avoids regrowing the pools many times.
    table.m_pool.reserve(records * 120);
    table.m_folded.reserve(records * 120);
    table.m_arabic.reserve(records * 24);
    for (std::size_t i = 0; i < records; ++i) {
        const auto* rec = reinterpret_cast<const unsigned char*>(data) + i * drugfile::kRecordSize;
        const int n = static_cast<int>(i) + 1;
        Entry& e = table.m_entries[n];
        e.trade = table.addText(rec + drugfile::kTradeNameAt, true);
        e.generic = table.addText(rec + drugfile::kGenericNameAt, true);
        e.company = table.addText(rec + drugfile::kCompanyAt, true);
        e.tabCap = table.addText(rec + drugfile::kTabCapAt, false);
        e.arabic = table.addArabic(rec + drugfile::kSpareTextAt);
        e.forValue = readLittleEndian<qint16>(rec + drugfile::kForValueAt);
        const float stored = readLittleEndian<float>(rec + drugfile::kPriceAt);
        e.price = static_cast<float>(static_cast<double>(stored) - drugfile::PriceAdjustment(n));
    }
    table.m_pool.shrink_to_fit();
    table.m_folded.shrink_to_fit();
    table.m_arabic.shrink_to_fit();
    // Entries past the end of a short file keep blank texts; their price still takes the
    // adjustment, as a blank record of a full-length file would.
    for (int n = static_cast<int>(records) + 1; n <= drugfile::kRecords; ++n)
        table.m_entries[n].price = static_cast<float>(0.0 - drugfile::PriceAdjustment(n));
    for (int n = 1; n <= static_cast<int>(records); ++n)
        table.m_tradeNames[n] = table.tradeName(n).toString();
    return table;
}

std::size_t DrugTable::memoryBytes() const {
    std::size_t bytes = sizeof(*this) + m_entries.capacity() * sizeof(Entry) +
                        m_tradeNames.capacity() * sizeof(QString) +
                        (m_pool.capacity() + m_folded.capacity() + m_arabic.capacity()) * sizeof(char16_t);
    for (const QString& s : m_tradeNames)
        if (!s.isEmpty())
            bytes += 16 + (s.capacity() + 1) * sizeof(char16_t); // header and terminator of each string
    return bytes;
}

const DrugTable& DrugTableData() {
    return *tableSlot();
}

DrugRecord Drugs(int n) {
    DrugRecord r;
    if (n < 0 || n >= DrugTable::kSize)
        return r;
    const DrugTable& t = DrugTableData();
    r.TradeName = t.tradeNameString(n);
    r.GenericName = t.genericName(n).toString();
    r.Company = t.company(n).toString();
    r.Price = t.price(n);
    r.ForValue = t.forValue(n);
    r.TabCap = t.tabCap(n).toString();
    return r;
}

bool LoadDrugFileFrom(const QString& path, QString* error) {
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("تعذرت قراءة ملف الادوية '%1': %2\nCannot read the drug file '%1': %2")
                         .arg(QFileInfo(path).fileName(), reason);
        return false;
    };
    // Only a regular file: reading a pipe of that name would never end.
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 size = file.size();
    const qint64 wanted = std::min<qint64>(size, qint64(drugfile::kRecords) * drugfile::kRecordSize);
    if (wanted <= 0) {
        tableSlot() = std::make_unique<DrugTable>(DrugTable::fromBytes(nullptr, 0));
        return true;
    }
    // One mapping of the whole file when the system allows it, otherwise one read.
    std::unique_ptr<DrugTable> table;
    if (uchar* mapped = file.map(0, wanted)) {
        table =
            std::make_unique<DrugTable>(DrugTable::fromBytes(reinterpret_cast<const char*>(mapped), wanted));
        file.unmap(mapped);
    } else {
        const QByteArray bytes = file.read(wanted);
        if (bytes.size() != wanted && file.error() != QFileDevice::NoError)
            return fail(file.errorString());
        table = std::make_unique<DrugTable>(DrugTable::fromBytes(bytes.constData(), bytes.size()));
    }
    tableSlot() = std::move(table);
    return true;
}

bool LoadDrugFile(QString* error) {
    // The prices are adjusted as they are read; a second load would only repeat the work.
    if (loadedFromProgramFolder)
        return true;
    if (!LoadDrugFileFrom(QStringLiteral("KVB.Dll"), error))
        return false;
    loadedFromProgramFolder = true;
    return true;
}

void ResetDrugTable() {
    tableSlot() = std::make_unique<DrugTable>();
    loadedFromProgramFolder = false;
    SelectedDrug = 0;
}

bool HasArabicLetters(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool arabicBlock = (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) ||
                                 (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
        if (arabicBlock && c.isLetter())
            return true;
    }
    return false;
}

QString FoldArabic(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (const char16_t folded = foldArabicChar(c.unicode()))
            out += QChar(folded);
    return out;
}

qint16 FindDrug(const QString& text) {
    const QStringView wanted = trimBlanks(text);
    if (wanted.isEmpty())
        return 0;
    const DrugTable& t = DrugTableData();
    for (int n = 1; n <= drugfile::kShownRecords; ++n) {
        const QStringView name = t.tradeName(n);
        if (name.size() == wanted.size() && name == wanted)
            return static_cast<qint16>(n);
    }
    return 0;
}

QString DrugTradeNameField(int n) {
    if (n < 0 || n >= DrugTable::kSize)
        return QString(drugfile::kTextWidth, QLatin1Char(' '));
    QString field = DrugTableData().tradeNameStored(n).toString();
    field.resize(drugfile::kTextWidth, QLatin1Char(' '));
    return field;
}

float DrugPrice(int n) {
    if (n < 0 || n >= DrugTable::kSize)
        return 0;
    return DrugTableData().price(n);
}

QString DrugPriceText(float price) {
    return QString::number(static_cast<double>(price), 'g', 7);
}

} // namespace darvel
