#include "core/random_ids.h"

#include <QtGlobal>
#include <cmath>
#include <random>

namespace darvel {

namespace {
std::mt19937_64& generator() {
    // Seeded once: seeding again before each draw from a coarse timer would repeat the draws.
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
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

} // namespace darvel
