#pragma once
// The signed-in pharmacist: what a successful sign-in leaves. The main window holds it and hands it to
// every window that acts for the pharmacist; sign-out empties it.

#include "accounts/account_store.h"
#include "core/secret_text.h"
#include "core/text.h"

#include <QString>

namespace darvel {

struct Session {
    QString id; // the membership number exactly as stored ("012345", "10002x"): the key of the own row
    QString name;
    QString pw; // what the pharmacist typed at sign-in (a buffer of its own); never shown, logged or stored
    QString tel;
    QString email;
    QString adress;
    qint16 auth = 0;

    // The membership number as a number; above 0 means signed in.
    double SessionId() const { return LeadingNumber(id); }

    // Empties the session (sign-out). The password's buffer is overwritten first, and with it every copy
    // that shares it: no window holds one any more.
    void forget() {
        WipeText(pw);
        *this = Session{};
    }

    // The session a sign-in with this account and password leaves.
    static Session of(const Account& account, const QString& typedPassword) {
        return {account.id,    account.name,   typedPassword, account.tel,
                account.email, account.adress, account.auth};
    }
};

} // namespace darvel
