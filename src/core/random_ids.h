#pragma once
// Numbers drawn at random: the ids of new records and the printed check numbers.

namespace darvel {

// A whole number from 0 to 39 999 999 996: the sum of four draws of 0 .. 9 999 999 999.
double NewRandomId();
// A whole number 0 .. 10^digits - 1, for the printed check numbers of the sign-in windows.
double RandomDigits(int digits);

} // namespace darvel
