#include "core/failure_text.h"

#include "core/connection.h"

namespace darvel {

QString FailureText(const db::Error& e) {
    // The lost connection first: a statement cut off by it may carry another code too.
    if (e.isConnectionLost())
        return kConnectionLost;
    // A lock wait is a timeout of its own kind: the record is busy, the server is not slow.
    if (e.isLockWait())
        return kRecordBusy;
    if (e.isTimeout())
        return kServerTooSlow;
    if (e.isDeadlock())
        return kWriteConflict;
    if (e.isPacketTooLarge())
        return kTooLargeForServer;
    if (e.isValueTooLong())
        return kTooLongForColumn;
    if (e.isDuplicateKey())
        return kAlreadyStored;
    return kServerRefused;
}

QString WriteFailureText(const db::Error& e) {
    return e.isOutcomeUnknown() ? kWriteUnconfirmed : FailureText(e);
}

} // namespace darvel
