#include "core/outcome.h"

namespace darvel {

Outcome FailureOutcome(const db::Error& e) {
    if (e.isConnectionLost())
        return Outcome::ConnectionLost;
    // A lock wait is a timeout of its own kind: the record is busy, the server is not slow.
    if (e.isLockWait())
        return Outcome::RecordBusy;
    if (e.isTimeout())
        return Outcome::ServerTooSlow;
    if (e.isDeadlock())
        return Outcome::WriteConflict;
    if (e.isPacketTooLarge())
        return Outcome::TooLargeForServer;
    if (e.isValueTooLong())
        return Outcome::TooLongForColumn;
    if (e.isDuplicateKey())
        return Outcome::AlreadyStored;
    return Outcome::ServerRefused;
}

Outcome WriteFailureOutcome(const db::Error& e) {
    return e.isOutcomeUnknown() ? Outcome::WriteUnconfirmed : FailureOutcome(e);
}

} // namespace darvel
