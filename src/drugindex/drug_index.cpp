#include "drugindex/drug_index.h"

#include "core/text.h"
#include "core/user_folders.h"
#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace darvel {

namespace {

std::unique_ptr<DrugTable>& tableSlot() {
    static std::unique_ptr<DrugTable> table = std::make_unique<DrugTable>();
    return table;
}
bool loadedFromProgramFolder = false;

constexpr unsigned char kAlef = 0xC7; // ا in Windows-1256
constexpr unsigned char kWaw = 0xE6;  // و
constexpr unsigned char kYa = 0xED;   // ي

// Only blanks are trimmed, as in every comparison the program makes.
QStringView trimBlanks(QStringView s) {
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

bool isSkeletonVowel(char16_t c) {
    return c == 0x0627 || c == 0x0648 || c == 0x064A;
}

// The same folds on the file's bytes, one table each: the case fold of every text the searches scan,
// and FoldArabic of the Arabic names (0 where the character is dropped).
struct ByteFolds {
    unsigned char caseFold[256];
    unsigned char arabic[256];
    bool vowel[256] = {};
    bool digit[256] = {};
    ByteFolds() {
        vowel[kAlef] = vowel[kWaw] = vowel[kYa] = true;
        for (int d = '0'; d <= '9'; ++d)
            digit[d] = true;
        for (int b = 0; b < 256; ++b) {
            const char16_t c = cp1256::kToUnicode[b];
            const int folded = cp1256::fromUnicode(QChar::toCaseFolded(char32_t(c)));
            caseFold[b] = static_cast<unsigned char>(folded < 0 ? b : folded);
            const char16_t a = FoldArabicChar(c);
            const int arabicByte = a == 0 ? 0 : cp1256::fromUnicode(a);
            arabic[b] = static_cast<unsigned char>(arabicByte < 0 ? b : arabicByte);
        }
        // A NUL inside a text is read as a blank.
        caseFold[0] = ' ';
        arabic[0] = ' ';
    }
};
const ByteFolds& byteFolds() {
    static const ByteFolds folds;
    return folds;
}

bool isPadding(unsigned char b) {
    return b == ' ' || b == 0;
}

// The end of a text field without its trailing blanks (NUL bytes count as padding: a field some other
// tool zero-filled reads as blank), and its leading blanks. Fields are mostly padding, so the end is
// looked for sixteen bytes at a time where the processor allows.
struct FieldExtent {
    int lead = 0;
    int end = 0;
};
FieldExtent extentOf(const unsigned char* field) {
    int end = drugfile::kTextWidth;
#if defined(__SSE2__)
    // Sixteen bytes at a time from the end (the field is 6 * 16 + 4 bytes).
    while (end > 96 && isPadding(field[end - 1]))
        --end;
    if (end == 96) {
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i zero = _mm_setzero_si128();
        while (end >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + end - 16));
            const int padding =
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, zero)));
            if (padding != 0xFFFF) {
                end = end - 16 + (31 - __builtin_clz(~padding & 0xFFFF)) + 1;
                break;
            }
            end -= 16;
        }
    }
#endif
    while (end > 0 && isPadding(field[end - 1]))
        --end;
    int lead = 0;
    while (lead < end && isPadding(field[lead]))
        ++lead;
    return {lead, end};
}

// Copies a text of a field (n bytes, at most the field's width) into `out`, NULs as blanks, sixteen
// bytes at a time where the processor allows: a field is followed by more of its record, so reading
// to the end of the last sixteen is safe, and `out` has room for it.
constexpr int kTextRoom = drugfile::kTextWidth + 16;
static_assert(drugfile::kTabCapAt + kTextRoom <= drugfile::kRecordSize,
              "a text field is followed by 16 bytes");
void copyText(const unsigned char* in, int n, char* out) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    for (; i < n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i nul = _mm_cmpeq_epi8(v, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_andnot_si128(nul, v), _mm_and_si128(nul, blank)));
    }
#endif
    for (; i < n; ++i)
        out[i] = in[i] == 0 ? ' ' : static_cast<char>(in[i]);
}

// The bytes that fold to each byte (at most a few: a letter's two cases), for the search's first-byte
// scan.
struct FoldedFrom {
    unsigned char bytes[256][4] = {};
    unsigned char count[256] = {};
    explicit FoldedFrom(const unsigned char* fold) {
        for (int b = 1; b < 256; ++b) {
            const unsigned char f = fold[b];
            if (count[f] < 4)
                bytes[f][count[f]++] = static_cast<unsigned char>(b);
        }
    }
};

float readSingle(const unsigned char* p) {
    const std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                               std::uint32_t(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

qint16 readInt16(const unsigned char* p) {
    return static_cast<qint16>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

// Trade-name order as the file builder sorts (by character code), on the file's bytes. Neighbouring
// names share a long start, so the first difference is looked for eight bytes at a time.
bool tradeNameBefore(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    if (i == n)
        return a.size() < b.size();
    return cp1256::kToUnicode[static_cast<unsigned char>(a[i])] <
           cp1256::kToUnicode[static_cast<unsigned char>(b[i])];
}

// Whether two text fields hold the same bytes: sixteen at a time where the processor allows, the
// first difference (usually in the first sixteen) ending the comparison.
bool sameField(const unsigned char* a, const unsigned char* b) {
#if defined(__SSE2__)
    for (int i = 0; i + 16 <= drugfile::kTextWidth; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xFFFF)
            return false;
    }
    constexpr int tail = drugfile::kTextWidth % 16;
    return std::memcmp(a + drugfile::kTextWidth - tail, b + drugfile::kTextWidth - tail, tail) == 0;
#else
    return std::memcmp(a, b, drugfile::kTextWidth) == 0;
#endif
}

} // namespace

// Fills a table record by record, as the file is read.
class DrugTable::Loader {
  public:
    explicit Loader(int records) : m_records(records) {
        m_table.m_records = records;
        m_table.m_searchable = drugfile::SearchableRecords(records);
        // Each entry is written once, as its record is read; entry 0 stays blank.
        m_table.m_entries.reserve(std::max(records, drugfile::kRecords) + 1);
        m_table.m_entries.emplace_back();
        // About what a record of the list takes; the pool is fitted at the end if it took far less.
        m_table.m_pool.reserve(std::size_t(records) * 112);
    }

    // Reads the file's records a chunk at a time, each chunk into the same buffer after a copy of the
    // record before it; false, with the reason, when the file cannot be read to the end.
    bool read(QFile& file, QString* reason) {
        constexpr std::size_t kChunk = std::size_t(drugfile::kReadChunkRecords) * drugfile::kRecordSize;
        const std::unique_ptr<unsigned char[]> buffer(new unsigned char[drugfile::kRecordSize + kChunk]);
        unsigned char* const chunk = buffer.get() + drugfile::kRecordSize;
        for (int done = 0; done < m_records;) {
            const qint64 count = std::min(drugfile::kReadChunkRecords, m_records - done);
            const qint64 wanted = count * drugfile::kRecordSize;
            qint64 got = 0;
            while (got < wanted) {
                const qint64 n = file.read(reinterpret_cast<char*>(chunk) + got, wanted - got);
                if (n < 0) {
                    *reason = file.errorString();
                    return false;
                }
                if (n == 0)
                    break;
                got += n;
            }
            const qint64 whole = got / drugfile::kRecordSize;
            for (qint64 i = 0; i < whole; ++i)
                add(chunk + i * drugfile::kRecordSize,
                    done + i > 0 ? chunk + (i - 1) * drugfile::kRecordSize : nullptr);
            done += static_cast<int>(whole);
            if (whole < count) {
                *reason = QStringLiteral("the file ended early");
                return false;
            }
            // The last record stays in view for the comparisons of the next chunk's first one.
            std::memcpy(buffer.get(), chunk + (whole - 1) * drugfile::kRecordSize, drugfile::kRecordSize);
        }
        return true;
    }

    DrugTable finish() {
        DrugTable& t = m_table;
        // Entries past the end of a short file keep blank texts; their price still takes the
        // adjustment, as a blank record of a full-length file would.
        for (int n = m_read + 1; n <= drugfile::kRecords; ++n)
            t.m_entries.emplace_back().price = static_cast<float>(0.0 - drugfile::PriceAdjustment(n));
        t.m_pool.fit();
        return std::move(m_table);
    }

  private:
    // Adds the next record; `before` is the record before it in the file (nullptr for the first).
    void add(const unsigned char* rec, const unsigned char* before) {
        const int n = ++m_read;
        const Entry last = m_table.m_entries.back();
        Entry e;
        e.trade = append(rec + drugfile::kTradeNameAt);
        e.generic = sharedText(rec, before, drugfile::kGenericNameAt, last.generic);
        e.company = sharedText(rec, before, drugfile::kCompanyAt, last.company);
        e.tabCap = sharedText(rec, before, drugfile::kTabCapAt, last.tabCap);
        e.arabic = sharedText(rec, before, drugfile::kSpareTextAt, last.arabic);
        e.listedCompany = sharedText(rec, before, drugfile::kListedCompanyAt, last.listedCompany);
        e.forValue = readInt16(rec + drugfile::kForValueAt);
        const auto kind = static_cast<std::uint16_t>(readInt16(rec + drugfile::kKindAt));
        e.kind = (kind & 0xFF00) == drugfile::kKindMark ? static_cast<std::uint8_t>(kind) : 0;
        const float stored = readSingle(rec + drugfile::kPriceAt);
        e.price = static_cast<float>(static_cast<double>(stored) - drugfile::PriceAdjustment(n));
        m_table.m_entries.push_back(e);
    }

    // Appends the field's text (without its trailing padding) to the pool, NULs read as blanks.
    Text append(const unsigned char* field) {
        const FieldExtent x = extentOf(field);
        Pool& pool = m_table.m_pool;
        Text t;
        t.at = static_cast<std::uint32_t>(pool.size());
        t.length = static_cast<std::uint8_t>(x.end);
        t.lead = static_cast<std::uint8_t>(x.lead);
        copyText(field, x.end, pool.extend(x.end, kTextRoom));
        return t;
    }

    // Records in trade-name order come in runs of one brand's packs, which often share their generic
    // name, company, pack text and Arabic name: a field equal to the previous record's is kept once.
    Text sharedText(const unsigned char* rec, const unsigned char* before, int at, const Text& previous) {
        if (before && sameField(rec + at, before + at))
            return previous;
        return append(rec + at);
    }

    DrugTable m_table{DrugTable::Unfilled{}};
    int m_records = 0;
    int m_read = 0;
};

char* DrugTable::Pool::extend(std::size_t n, std::size_t room) {
    if (m_size + room > m_capacity)
        resize(std::max(m_capacity * 2, m_size + room));
    char* at = m_bytes.get() + m_size;
    m_size += n;
    return at;
}

void DrugTable::Pool::reserve(std::size_t capacity) {
    if (capacity > m_capacity)
        resize(capacity);
}

void DrugTable::Pool::fit() {
    if (m_capacity > m_size + m_size / 2)
        resize(m_size);
}

void DrugTable::Pool::resize(std::size_t capacity) {
    std::unique_ptr<char[]> bytes(new char[capacity]);
    if (m_size > 0)
        std::memcpy(bytes.get(), m_bytes.get(), m_size);
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

DrugTable::DrugTable() : m_entries(drugfile::kRecords + 1), m_searchable(drugfile::kShownRecords) {}

const std::vector<qint16>& DrugTable::listOrder() const {
    if (!m_order.empty())
        return m_order;
    m_order.resize(m_searchable);
    for (int n = 1; n <= m_searchable; ++n)
        m_order[n - 1] = static_cast<qint16>(n);
    if (m_records <= drugfile::kRecords)
        return m_order;
    // The builder writes each part in trade-name order: merging its runs puts the whole file in that
    // order. Equal names keep their entry order.
    auto before = [this](qint16 a, qint16 b) {
        return tradeNameBefore(tradeNameBytes(a), tradeNameBytes(b));
    };
    std::vector<int> runs{1}; // where each run starts, then the end
    for (int n = 2; n <= m_searchable; ++n)
        if (before(static_cast<qint16>(n), static_cast<qint16>(n - 1)))
            runs.push_back(n);
    runs.push_back(m_searchable + 1);
    auto at = [this](int n) { return m_order.begin() + (n - 1); };
    while (runs.size() > 2) {
        const std::size_t count = runs.size() - 1;
        std::vector<int> merged{runs[0]};
        for (std::size_t i = 0; i + 2 <= count; i += 2) {
            std::inplace_merge(at(runs[i]), at(runs[i + 1]), at(runs[i + 2]), before);
            merged.push_back(runs[i + 2]);
        }
        if (count % 2 == 1)
            merged.push_back(runs[count]);
        runs = std::move(merged);
    }
    return m_order;
}

QString FileText(std::string_view bytes) {
    QString s(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(cp1256::kToUnicode[static_cast<unsigned char>(bytes[i])]);
    return s;
}

void DrugTable::prepareSearches() const {
    listOrder();
    arabic(0);
}

void DrugTable::foldArabicNames() const {
    const ByteFolds& folds = byteFolds();
    m_arabic.resize(m_entries.size());
    m_arabicPool.reserve(m_pool.size() / 4);
    for (std::size_t n = 0; n < m_entries.size(); ++n) {
        const Text& t = m_entries[n].arabic;
        if (n > 0 && t.at == m_entries[n - 1].arabic.at && t.length == m_entries[n - 1].arabic.length) {
            m_arabic[n] = m_arabic[n - 1];
            continue;
        }
        // One pass, without branches on the letters: the folded name, and the skeleton without the
        // long vowels and with a letter written twice in a row written once.
        const std::string_view name = trimmed(t);
        char folded[drugfile::kTextWidth];
        char skeleton[drugfile::kTextWidth];
        int length = 0, skeletonLength = 0;
        unsigned char last = 0;
        for (const char byte : name) {
            const unsigned char c = folds.arabic[static_cast<unsigned char>(byte)];
            folded[length] = static_cast<char>(c);
            length += c != 0;
            const bool drop = c == 0 || folds.vowel[c] || (c == last && !folds.digit[c]);
            skeleton[skeletonLength] = static_cast<char>(c);
            skeletonLength += !drop;
            last = drop ? last : c;
        }
        int from = 0;
        while (from < skeletonLength && skeleton[from] == ' ')
            ++from;
        while (skeletonLength > from && skeleton[skeletonLength - 1] == ' ')
            --skeletonLength;
        Arabic& a = m_arabic[n];
        a.at = static_cast<std::uint32_t>(m_arabicPool.size());
        a.length = static_cast<std::uint8_t>(length);
        a.skeleton = static_cast<std::uint8_t>(skeletonLength - from);
        m_arabicPool.append(folded, length);
        m_arabicPool.append(skeleton + from, skeletonLength - from);
    }
}

std::size_t DrugTable::memoryBytes() const {
    return sizeof(*this) + m_entries.capacity() * sizeof(Entry) + m_order.capacity() * sizeof(qint16) +
           m_pool.capacity() + m_arabic.capacity() * sizeof(Arabic) + m_arabicPool.capacity();
}

const DrugTable& DrugTableData() {
    return *tableSlot();
}

DrugRecord Drugs(int n) {
    DrugRecord r;
    const DrugTable& t = DrugTableData();
    if (n < 0 || n >= t.size())
        return r;
    r.TradeName = t.tradeName(n);
    r.GenericName = t.genericName(n);
    r.Company = t.company(n);
    r.Price = t.price(n);
    r.ForValue = t.forValue(n);
    r.TabCap = t.tabCap(n);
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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const qint64 records = std::min<qint64>(file.size() / drugfile::kRecordSize, drugfile::kMaxRecords);
    DrugTable::Loader loader(static_cast<int>(records));
    QString reason;
    if (!loader.read(file, &reason))
        return fail(reason);
    tableSlot() = std::make_unique<DrugTable>(loader.finish());
    return true;
}

bool LoadDrugFile(QString* error) {
    // The prices are adjusted as they are read; a second load would only repeat the work.
    if (loadedFromProgramFolder)
        return true;
    if (!LoadDrugFileFrom(DrugFilePath(), error))
        return false;
    // A file cut short, empty or blank reads without a fault and leaves nothing to look up: the
    // pharmacist is told as for a missing file, not left with searches that find nothing.
    const DrugTable& table = DrugTableData();
    bool named = false;
    for (int n = 1; n <= table.searchable() && !named; ++n)
        named = !table.tradeNameBytes(n).empty();
    if (!named) {
        ResetDrugTable();
        if (error)
            *error = QStringLiteral("ملف الادوية '%1' لا يحتوي على اي دواء: ضع ملف الادوية الكامل مكانه او "
                                    "اتصل بنا\nThe drug file '%1' holds no drug record")
                         .arg(QFileInfo(DrugFilePath()).absoluteFilePath());
        return false;
    }
    loadedFromProgramFolder = true;
    return true;
}

void ResetDrugTable() {
    tableSlot() = std::make_unique<DrugTable>();
    loadedFromProgramFolder = false;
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

QString ArabicSkeleton(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : FoldArabic(text)) {
        const char16_t u = c.unicode();
        if (isSkeletonVowel(u))
            continue;
        if (!out.isEmpty() && out.back() == c && !(u >= u'0' && u <= u'9'))
            continue;
        out += c;
    }
    return trimBlanks(out).toString();
}

std::string FileBytes(QStringView text, bool fold) {
    const unsigned char* caseFold = byteFolds().caseFold;
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        int b = -1;
        if (fold)
            b = cp1256::fromUnicode(QChar::toCaseFolded(c));
        if (b < 0)
            b = cp1256::fromUnicode(c);
        if (b <= 0) {
            out.push_back('\0');
            continue;
        }
        out.push_back(static_cast<char>(fold ? caseFold[b] : b));
    }
    return out;
}

bool ContainsFolded(std::string_view text, std::string_view folded) {
    if (folded.empty())
        return true;
    if (folded.size() > text.size())
        return false;
    const unsigned char* fold = byteFolds().caseFold;
    static const FoldedFrom from(fold);
    const auto first = static_cast<unsigned char>(folded[0]);
    const std::size_t last = text.size() - folded.size();
    auto matchesAt = [&](std::size_t i) {
        for (std::size_t k = 1; k < folded.size(); ++k)
            if (fold[static_cast<unsigned char>(text[i + k])] != static_cast<unsigned char>(folded[k]))
                return false;
        return true;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen places at a time, those that hold a byte folding to the first one looked at closer.
    const int kinds = from.count[first];
    if (kinds == 0)
        return false;
    __m128i wanted[4];
    for (int k = 0; k < 4; ++k)
        wanted[k] = _mm_set1_epi8(static_cast<char>(from.bytes[first][k < kinds ? k : 0]));
    for (; i + 16 <= text.size() && i <= last; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        __m128i hit = _mm_cmpeq_epi8(v, wanted[0]);
        for (int k = 1; k < kinds; ++k)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, wanted[k]));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
            if (at > last)
                return false;
            if (matchesAt(at))
                return true;
        }
    }
#endif
    for (; i <= last; ++i)
        if (fold[static_cast<unsigned char>(text[i])] == first && matchesAt(i))
            return true;
    return false;
}

QString DrugTradeNameField(int n) {
    const DrugTable& t = DrugTableData();
    if (n < 0 || n >= t.size())
        return QString(drugfile::kTextWidth, QLatin1Char(' '));
    QString field = t.tradeNameStored(n);
    field.resize(drugfile::kTextWidth, QLatin1Char(' '));
    return field;
}

float DrugPrice(int n) {
    const DrugTable& t = DrugTableData();
    if (n < 0 || n >= t.size())
        return 0;
    return t.price(n);
}

qint64 PriceCents(double price) {
    if (!std::isfinite(price) || std::abs(price) > 1e15)
        return std::numeric_limits<qint64>::min();
    // A hair towards the larger magnitude, so that a typed 4.415 (441.49999... in binary) is 4.42
    // as the list means it.
    return std::llround(price * 100.0 + (price < 0 ? -1e-6 : 1e-6));
}

QString DrugPriceText(float price) {
    if (!std::isfinite(price))
        return QString::number(static_cast<double>(price));
    const qint64 cents = PriceCents(price);
    QString text = QString::number(std::llabs(cents) / 100);
    const qint64 fraction = std::llabs(cents) % 100;
    if (fraction != 0)
        text += fraction % 10 == 0 ? QStringLiteral(".%1").arg(fraction / 10)
                                   : QStringLiteral(".%1").arg(fraction, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}

} // namespace darvel
