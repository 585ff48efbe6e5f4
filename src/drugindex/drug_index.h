#pragma once
// The local drug index: the records of the drug data file held in memory.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace darvel {

// The entry picked in the lookup window; 0 means none.
inline qint16 SelectedDrug = 0;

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

// The loaded table, entries 0 .. 12000. Texts live in one pool and are handed out as views; the
// trade, generic and company names also come case-folded, and the Arabic name (kept in the record's
// spare text field) folded by FoldArabic, so that a search keystroke is a plain scan.
class DrugTable {
  public:
    static constexpr int kSize = 12001;

    DrugTable();

    // Trimmed texts.
    QStringView tradeName(int n) const { return view(m_entries[n].trade, true); }
    QStringView genericName(int n) const { return view(m_entries[n].generic, true); }
    QStringView company(int n) const { return view(m_entries[n].company, true); }
    QStringView tabCap(int n) const { return view(m_entries[n].tabCap, true); }
    // The trade name as a shared string, for filling lists without copying.
    const QString& tradeNameString(int n) const { return m_tradeNames[n]; }
    // The stored field without its trailing blanks (leading blanks kept); the blanks up to the
    // 100-character width are implied.
    QStringView tradeNameStored(int n) const { return view(m_entries[n].trade, false); }
    QStringView genericNameStored(int n) const { return view(m_entries[n].generic, false); }
    QStringView companyStored(int n) const { return view(m_entries[n].company, false); }
    // Case-folded forms, of the same lengths as the texts above.
    QStringView foldedTradeName(int n) const { return folded(m_entries[n].trade, true); }
    QStringView foldedGenericNameStored(int n) const { return folded(m_entries[n].generic, false); }
    QStringView foldedCompanyStored(int n) const { return folded(m_entries[n].company, false); }
    // The Arabic name, trimmed and folded by FoldArabic (its length may differ from the stored text's).
    QStringView foldedArabicName(int n) const {
        const Text& t = m_entries[n].arabic;
        return QStringView(m_arabic.data() + t.offset, t.length);
    }

    float price(int n) const { return m_entries[n].price; }
    qint16 forValue(int n) const { return m_entries[n].forValue; }

    // Bytes held by the table's own structures.
    std::size_t memoryBytes() const;

    // Builds a table from the file's bytes: whole records only, at most 12000, prices adjusted.
    static DrugTable fromBytes(const char* data, std::size_t size);

  private:
    struct Text {
        std::uint32_t offset = 0; // into the pools
        std::uint8_t length = 0;  // stored length without trailing blanks
        std::uint8_t lead = 0;    // leading blanks
    };
    struct Entry {
        Text trade, generic, company, tabCap;
        Text arabic; // into m_arabic, folded and trimmed
        float price = 0;
        qint16 forValue = 0;
    };
    QStringView view(const Text& t, bool trimmed) const {
        const qsizetype skip = trimmed ? t.lead : 0;
        return QStringView(m_pool.data() + t.offset + skip, t.length - skip);
    }
    QStringView folded(const Text& t, bool trimmed) const {
        const qsizetype skip = trimmed ? t.lead : 0;
        return QStringView(m_folded.data() + t.offset + skip, t.length - skip);
    }
    Text addText(const unsigned char* field, bool fold);
    Text addArabic(const unsigned char* field);

    std::vector<Entry> m_entries;
    std::vector<QString> m_tradeNames;
    std::u16string m_pool;
    std::u16string m_folded;
    std::u16string m_arabic;
};

// The table as loaded at start-up (blank until then).
const DrugTable& DrugTableData();
// Entry n (0 .. 12000) with trimmed texts; a blank record outside that range.
DrugRecord Drugs(int n);

// Reads the drug data file "KVB.Dll" of the current folder into the table, once per run (a second
// call keeps the table). Returns false, with a text to show in `error`, when the file cannot be read.
bool LoadDrugFile(QString* error = nullptr);
// Reads the given file into the table, replacing what was there.
bool LoadDrugFileFrom(const QString& path, QString* error = nullptr);
// Empties the table and forgets that it was loaded; SelectedDrug back to 0. For tests.
void ResetDrugTable();

// Whether the text holds an Arabic letter.
bool HasArabicLetters(QStringView text);
// Arabic as the lookup compares it, with the spellings people mix up made one: the alef forms
// أ إ آ ٱ become ا, ta marbuta ة becomes ه, alef maqsura ى becomes ي, and the diacritics (tashkeel,
// the superscript alef) and the tatweel are dropped. Other letters are case-folded.
QString FoldArabic(QStringView text);

// The lowest entry 1 .. 10000 whose trimmed trade name equals the trimmed text; 0 when none.
qint16 FindDrug(const QString& text);
// The trade name field of entry n (0 .. 12000) as stored: 100 characters, padded with blanks.
QString DrugTradeNameField(int n);
// The adjusted price of entry n (0 .. 12000).
float DrugPrice(int n);
// A price as the program shows and posts it: decimal, up to 7 significant digits, no trailing zeros
// (the lookup window's price label and the price the posting window takes from a picked drug).
QString DrugPriceText(float price);

} // namespace darvel
