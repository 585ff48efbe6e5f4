#pragma once
// The program's notion of "now". Tests fix it to a given moment.

#include <QDateTime>

namespace darvel {

QDateTime currentDateTime();
// A valid moment makes currentDateTime() return it; an invalid one returns to the system clock.
void setFixedNow(const QDateTime& now);

} // namespace darvel
