#pragma once
// Writes small drug data files in the program's record layout for the tests.

#include "drugindex/cp1256.h"
#include "drugindex/drug_file_layout.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cmath>
#include <cstring>

namespace darvel::test {

struct FixtureDrug {
    int n = 0; // record number
    QString tradeName;
    QString genericName;
    QString company;
    float storedPrice = 0;
    qint16 forValue = 0;
    QString tabCap;
    QString arabicName = QString(); // in the spare text field, where the builder keeps it
    int kind = 0;                   // the number at kKindAt, as the builder writes it (0: not written)
};

inline QByteArray fixtureText(const QString& text, int width = drugfile::kTextWidth) {
    QByteArray out;
    for (const char32_t c : QStringView(text).toUcs4()) {
        const int b = cp1256::fromUnicode(c);
        out.append(b < 0 ? '?' : char(b));
    }
    out = out.left(width);
    out.append(width - out.size(), ' ');
    return out;
}

// A stored price that the loader shows as exactly float(shown) for record n (the nearest single
// to shown + adjustment may land one step off after the subtraction).
inline float storedFor(double shown, int n) {
    const double adjustment = drugfile::PriceAdjustment(n);
    const float wanted = float(shown);
    float up = float(shown + adjustment), down = up;
    for (int step = 0; step < 64; ++step) {
        if (float(double(up) - adjustment) == wanted)
            return up;
        if (float(double(down) - adjustment) == wanted)
            return down;
        up = std::nextafter(up, 1e30f);
        down = std::nextafter(down, -1e30f);
    }
    return float(shown + adjustment);
}

// `records` whole records (blank but for the given drugs), then `extraBytes` bytes of a partial one.
inline QByteArray fixtureFile(const QList<FixtureDrug>& drugs, int records, int extraBytes = 0) {
    QByteArray bytes(qsizetype(records) * drugfile::kRecordSize + extraBytes, ' ');
    for (int n = 1; n <= records; ++n) {
        char* rec = bytes.data() + qsizetype(n - 1) * drugfile::kRecordSize;
        std::memset(rec + drugfile::kPriceAt, 0, 4);
        std::memset(rec + drugfile::kForValueAt, 0, 2);
    }
    for (const FixtureDrug& d : drugs) {
        if (d.n < 1 || d.n > records)
            continue;
        char* rec = bytes.data() + qsizetype(d.n - 1) * drugfile::kRecordSize;
        auto put = [rec](int at, const QByteArray& b) { std::memcpy(rec + at, b.constData(), b.size()); };
        put(drugfile::kTradeNameAt, fixtureText(d.tradeName));
        put(drugfile::kGenericNameAt, fixtureText(d.genericName));
        put(drugfile::kCompanyAt, fixtureText(d.company));
        put(drugfile::kTabCapAt, fixtureText(d.tabCap));
        put(drugfile::kSpareTextAt, fixtureText(d.arabicName));
        std::uint32_t bits;
        std::memcpy(&bits, &d.storedPrice, 4);
        for (int i = 0; i < 4; ++i)
            rec[drugfile::kPriceAt + i] = char((bits >> (8 * i)) & 0xFF);
        rec[drugfile::kForValueAt] = char(std::uint16_t(d.forValue) & 0xFF);
        rec[drugfile::kForValueAt + 1] = char(std::uint16_t(d.forValue) >> 8);
        if (d.kind != 0) {
            rec[drugfile::kKindAt] = char(d.kind & 0xFF);
            rec[drugfile::kKindAt + 1] = char((d.kind >> 8) & 0xFF);
        }
    }
    return bytes;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace darvel::test
