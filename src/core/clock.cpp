/*
 * Gives the current moment: the system clock, unless a valid fixed moment has been set.
 */
#include "core/clock.h"

namespace darvel {

namespace {
QDateTime& fixedNow() {
    static QDateTime now;
    return now;
}
} // namespace

QDateTime currentDateTime() {
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

void setFixedNow(const QDateTime& now) {
    fixedNow() = now;
}

} // namespace darvel
