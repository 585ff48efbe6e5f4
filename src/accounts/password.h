#pragma once
// Account passwords are kept as Argon2id hash strings; the clear text never reaches the database.

#include <QString>

namespace darvel {

// A fresh Argon2id hash string (random salt) for the password; "" only when hashing itself failed
// (out of memory).
QString HashPassword(const QString& password);
// True when the stored value is a well-formed hash string of the kind this program writes.
bool IsPasswordHash(const QString& stored);
// True when the stored value begins like a hash string but is not a whole one (a hash cut short by a
// narrowed column, for one): a damaged password that matches nothing, not even its own text.
bool IsDamagedPasswordHash(const QString& stored);
// True when the stored hash string was made from this password.
bool VerifyPassword(const QString& stored, const QString& password);

} // namespace darvel
