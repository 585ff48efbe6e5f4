/*
 * Hashes and checks account passwords in libsodium's Argon2id string format, initialising the
 * library once on first use. HashPassword makes a self-describing string that carries its own salt
 * and costs. VerifyPassword first requires what IsPasswordHash accepts, then lets libsodium
 * compare. Each UTF-8 copy of a clear password is held by a WipedOnExit guard.
 */
#include "accounts/password.h"

#include "core/secret_text.h"

#include <QByteArray>
#include <cstring>
#include <sodium.h>

namespace darvel {

namespace {

bool sodiumReady() {
    // A function-local static runs sodium_init once, even with several threads. If it fails,
    // hashing returns a null string and the checks return false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString HashPassword(const QString& password) {
    if (!sodiumReady())
        return QString();
    QByteArray clear = password.toUtf8();
    const WipedOnExit wipe(clear);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, clear.constData(), quint64(clear.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) {
    if (!stored.startsWith(QLatin1String("$argon2id$")) && !stored.startsWith(QLatin1String("$argon2i$")))
        return false;
    const QByteArray hash = stored.toLatin1();
    // The length bound leaves room for the terminating NUL the C API reads up to. An embedded NUL
    // would make it read a shorter string than the one stored.
    if (!sodiumReady() || hash.size() >= qsizetype(crypto_pwhash_STRBYTES) || hash.contains('\0'))
        return false;
    // The library answers -1 for a string that is not a hash it could verify.
    return crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

bool IsDamagedPasswordHash(const QString& stored) {
    // A string with an argon2 prefix that fails the full check (cut short, say) is damaged. Any
    // other text is simply not a hash.
    return stored.startsWith(QLatin1String("$argon2")) && !IsPasswordHash(stored);
}

bool VerifyPassword(const QString& stored, const QString& password) {
    if (!sodiumReady() || !IsPasswordHash(stored))
        return false;
    const QByteArray hash = stored.toLatin1();
    // The library reads the hash as a C string of bounded size.
    if (hash.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    // Zero-filled, so the copied hash always ends in a NUL.
    char buffer[crypto_pwhash_STRBYTES] = {};
    memcpy(buffer, hash.constData(), size_t(hash.size()));
    QByteArray clear = password.toUtf8();
    const WipedOnExit wipe(clear);
    return crypto_pwhash_str_verify(buffer, clear.constData(), quint64(clear.size())) == 0;
}

} // namespace darvel
