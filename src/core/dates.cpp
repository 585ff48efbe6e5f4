#include "core/dates.h"

#include "core/clock.h"
#include "core/text.h"

#include <QStringList>
#include <cmath>
#include <random>

namespace darvel {

namespace {
std::mt19937_64& generator() {
    // Seeded once: seeding again before each draw from a coarse timer would repeat the draws.
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}

// A taken id is drawn again this many times in all.
constexpr int kIdDraws = 5;
} // namespace

double NewRandomId() {
    std::uniform_int_distribution<qint64> part(0, 9'999'999'999LL);
    qint64 sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += part(generator());
    return double(sum);
}

double RandomDigits(int digits) {
    std::uniform_int_distribution<qint64> d(0, qint64(std::pow(10.0, digits)) - 1);
    return double(d(generator()));
}

double TodayNumber() {
    return currentDateTime().date().toString(QStringLiteral("yyyyMMdd")).toDouble();
}

bool IsValidDate(const QString& text, int kind) {
    bool valid = true;
    auto year = [&] { return LeadingNumber(text.left(4)); };
    auto month = [&] { return LeadingNumber(text.mid(4, 2)); };
    if (kind == 2) {
        if (text.size() != 8)
            valid = false;
        if (year() < 2008 || year() > 2040)
            valid = false;
        if (LeadingNumber(text.right(2)) > 31)
            valid = false;
        if (month() > 12)
            valid = false;
    } else if (kind == 1) {
        if (text.size() != 6)
            valid = false;
        if (year() < 2008 || year() > 2040)
            valid = false;
        if (month() > 12)
            valid = false;
    }
    return valid;
}

QString DateWithDashes(const QString& s) {
    return s.left(4) + QLatin1Char('-') + s.mid(4, 2) + QLatin1Char('-') + s.mid(6, 2);
}

qint64 InsertWithNewId(db::Connection& conn, const QString& sql, QVariantList values, int idIndex) {
    for (int draw = 1;; ++draw) {
        values[idIndex] = NumberText(DrawRecordId ? DrawRecordId() : NewRandomId());
        try {
            return conn.exec(sql, values);
        } catch (const db::Error& e) {
            if (!e.isDuplicateKey() || draw >= kIdDraws)
                throw;
        }
    }
}

qint64 InsertNewUnlessExists(db::Connection& conn, const QString& insertHead, const QVariantList& values,
                             int idIndex, const QString& existing, const QVariantList& existingParams) {
    QStringList markers;
    for (qsizetype i = 0; i < values.size(); ++i)
        markers << QStringLiteral("?");
    // Under InnoDB the test takes shared locks on the rows and gaps it reads, so of two such inserts at
    // the same moment one waits or loses a deadlock (retried by the connection) and then finds the row.
    return InsertWithNewId(conn,
                           insertHead + QStringLiteral(" SELECT ") + markers.join(QLatin1Char(',')) +
                               QStringLiteral(" FROM DUAL WHERE NOT EXISTS (") + existing +
                               QStringLiteral(")"),
                           values + existingParams, idIndex);
}

} // namespace darvel
