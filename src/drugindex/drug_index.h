#pragma once
// The local drug index: the records of the drug data file held in memory.

#include "core/text.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace darvel {

// The file's bytes (Windows-1256) as text.
QString FileText(std::string_view bytes);

// One entry of the table with its texts trimmed, as every reader but the generic-name and company
// searches sees it.
struct DrugRecord {
    QString TradeName;
    QString GenericName;
    QString Company;
    float Price = 0; // adjusted: the price the program shows
    qint16 ForValue = 0;
    QString TabCap;
};

// The loaded table. Texts are kept as the file holds them (one byte a character, Windows-1256) in
// one pool: the trade names, and the generic names, companies, pack texts and Arabic names, each once
// for a run of records that share it. The Arabic names are
// searched as folded (FoldArabic) and as their spelling skeleton (ArabicSkeleton). So a search
// keystroke is a plain scan of bytes, and the table stays small however many records the file has.
class DrugTable {
  public:
    // A blank table: entries 0 .. 12000, as before any file was read.
    DrugTable();

    // Entries 0 .. size() - 1 (at least 0 .. 12000; entry 0 and entries past the end of a short file
    // are blank).
    int size() const { return static_cast<int>(m_entries.size()); }
    // Whole records read from the file.
    int records() const { return m_records; }
    // Entries 1 .. searchable() can be found, listed and picked: every record of a file longer than
    // 12000 records, otherwise the first 10000.
    int searchable() const { return m_searchable; }
    // Entries 1 .. searchable() in the order lists show them: by trade name in a file longer than
    // 12000 records (whose parts are each in trade-name order), in entry order otherwise. Worked out
    // when first asked for (prepareSearches), not at start-up.
    const std::vector<qint16>& listOrder() const;
    // Works out what the searches scan besides the texts (the list order, the Arabic names' forms),
    // so that a window can have it ready before the first keystroke. The program reads and searches
    // the table on its one thread.
    void prepareSearches() const;

    // Trimmed texts.
    QString tradeName(int n) const { return decode(trimmed(m_entries[n].trade)); }
    QString genericName(int n) const { return decode(trimmed(m_entries[n].generic)); }
    QString company(int n) const { return decode(trimmed(m_entries[n].company)); }
    QString tabCap(int n) const { return decode(trimmed(m_entries[n].tabCap)); }
    // The trade name as stored, leading blanks kept, without the trailing padding.
    QString tradeNameStored(int n) const { return decode(stored(m_entries[n].trade)); }
    float price(int n) const { return m_entries[n].price; }
    qint16 forValue(int n) const { return m_entries[n].forValue; }
    // The Arabic name as the file holds it, trimmed; "" when it has none.
    QString arabicName(int n) const { return decode(trimmed(m_entries[n].arabic)); }
    // What the file says of the product (drugfile::kMedicine, kNotMedicine, the form in kFormBits); 0
    // when it says nothing.
    int kind(int n) const { return m_entries[n].kind; }

    // The bytes the searches scan (with ContainsFolded). "Stored" texts keep their leading blanks (the
    // padding up to the field's width is implied), the others are trimmed.
    std::string_view tradeNameBytes(int n) const { return trimmed(m_entries[n].trade); }
    std::string_view genericNameBytes(int n) const { return trimmed(m_entries[n].generic); }
    std::string_view genericNameStoredBytes(int n) const { return stored(m_entries[n].generic); }
    std::string_view companyStoredBytes(int n) const { return stored(m_entries[n].company); }
    // The makers as the list writes them, where the company field writes them otherwise; "" when not.
    std::string_view listedCompanyStoredBytes(int n) const { return stored(m_entries[n].listedCompany); }
    // The Arabic name, trimmed and folded by FoldArabic, and its skeleton (ArabicSkeleton), worked
    // out for every entry when first asked for (prepareSearches), not at start-up.
    std::string_view foldedArabicName(int n) const {
        const Arabic& a = arabic(n);
        return std::string_view(m_arabicPool.data() + a.at, a.length);
    }
    std::string_view arabicSkeleton(int n) const {
        const Arabic& a = arabic(n);
        return std::string_view(m_arabicPool.data() + a.at + a.length, a.skeleton);
    }

    // Bytes held by the table's own structures.
    std::size_t memoryBytes() const;

    class Loader;

  private:
#pragma pack(push, 2)
    // Six bytes, so that an entry takes 44.
    struct Text {
        std::uint32_t at = 0;    // into the pool
        std::uint8_t length = 0; // stored length without the trailing blanks
        std::uint8_t lead = 0;   // leading blanks
    };
#pragma pack(pop)
    struct Arabic {
        std::uint32_t at = 0; // the folded name, then its skeleton
        std::uint8_t length = 0;
        std::uint8_t skeleton = 0;
    };
    struct Entry {
        Text trade, generic, company, tabCap, arabic, listedCompany;
        qint16 forValue = 0;
        std::uint8_t kind = 0;
        float price = 0;
    };
    const Arabic& arabic(int n) const {
        if (m_arabic.empty())
            foldArabicNames();
        return m_arabic[n];
    }
    void foldArabicNames() const;
    std::string_view stored(const Text& t) const {
        return t.length == 0 ? std::string_view() : std::string_view(m_pool.data() + t.at, t.length);
    }
    std::string_view trimmed(const Text& t) const {
        return stored(t).substr(t.lead);
    }
    static QString decode(std::string_view bytes) {
        return FileText(bytes);
    }
    // A table with no entries yet, for the loader to fill.
    struct Unfilled {};
    explicit DrugTable(Unfilled) {}

    // The texts, one after another; room is kept at the end for the copying of a field sixteen bytes
    // at a time.
    class Pool {
      public:
        const char* data() const { return m_bytes.get(); }
        std::size_t size() const { return m_size; }
        std::size_t capacity() const { return m_capacity; }
        // Where the next n bytes go, with `room` (at least n) bytes writable there.
        char* extend(std::size_t n, std::size_t room);
        void reserve(std::size_t capacity);
        // Gives back the room left over when it is much.
        void fit();

      private:
        void resize(std::size_t capacity);
        std::unique_ptr<char[]> m_bytes;
        std::size_t m_size = 0;
        std::size_t m_capacity = 0;
    };

    std::vector<Entry> m_entries;
    mutable std::vector<qint16> m_order;
    Pool m_pool;
    mutable std::vector<Arabic> m_arabic;
    mutable std::string m_arabicPool;
    int m_records = 0;
    int m_searchable = 0;
};

// The table as loaded at start-up (blank until then).
const DrugTable& DrugTableData();
// Entry n with trimmed texts; a blank record outside the table.
DrugRecord Drugs(int n);

// Reads the drug data file "KVB.Dll" of the current folder into the table, once per run (a second
// call keeps the table). Returns false, with a text to show in `error`, when the file cannot be read.
bool LoadDrugFile(QString* error = nullptr);
// Reads the given file into the table, replacing what was there. The file is read a few records at
// a time, so the memory the reading takes does not grow with the file.
bool LoadDrugFileFrom(const QString& path, QString* error = nullptr);
// Empties the table and forgets that it was loaded; SelectedDrug back to 0. For tests.
void ResetDrugTable();

// Whether the text holds an Arabic letter.
bool HasArabicLetters(QStringView text);
// The spelling skeleton of an Arabic name: FoldArabic (core/text.h), then the long vowels ا و ي left out, a
// letter written twice in a row written once, and the blanks around it trimmed. Names transliterated letter
// by letter ("بانادول", "أوجمينتين") and as pharmacists write them ("بنادول", "اوجمنتين") share it.
QString ArabicSkeleton(QStringView text);
// A text as the file's bytes (Windows-1256), case-folded when `fold` is set. A character the code page
// lacks becomes a NUL byte, which no text of the table holds, so that it matches nothing.
std::string FileBytes(QStringView text, bool fold);
// Whether `text` (the file's bytes) holds `folded` (FileBytes with `fold` set) in any letter case.
bool ContainsFolded(std::string_view text, std::string_view folded);

// The trade name field of entry n as stored: 100 characters, padded with blanks.
QString DrugTradeNameField(int n);
// The adjusted price of entry n.
float DrugPrice(int n);
// A price in piastres (hundredths of a pound), rounded to the nearest: how prices are compared, so
// that a price typed as the list shows it finds the pack whatever single-precision value holds it.
qint64 PriceCents(double price);
// A price as the program shows and posts it: to the piastre, without trailing zeros (9.95, 12.5, 12).
QString DrugPriceText(float price);

} // namespace darvel
