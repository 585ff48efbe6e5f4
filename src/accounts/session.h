#pragma once
// The signed-in pharmacist. Filled by a successful sign-in, cleared by sign-out.

#include <QString>

namespace darvel {

inline double SessionId = 0; // membership number; above 0 means signed in
// The membership number exactly as stored ("012345", "10002x"): the key of the account's own row.
inline QString SessionIdText;
inline QString SessionName;
inline QString SessionPw; // what the pharmacist typed at sign-in; never shown, logged or stored
inline QString SessionTel;
inline QString SessionEmail;
inline QString SessionAdress;
inline qint16 SessionAuth = 0;

inline void ClearSession() {
    SessionAdress.clear();
    SessionTel.clear();
    SessionEmail.clear();
    SessionName.clear();
    SessionPw.clear();
    SessionId = 0;
    SessionIdText.clear();
    SessionAuth = 0;
}

} // namespace darvel
