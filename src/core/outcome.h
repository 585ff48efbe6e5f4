#pragma once
// What became of a write: the stores and the comment append answer with one of these, and the windows
// decide on it and show OutcomeText (core/failure_text.h), so that no decision hangs on a message's
// wording.

#include "core/db.h"

namespace darvel {

enum class Outcome {
    Done,              // stored
    NoRow,             // no row had the key
    RecordGone,        // the record a comment was for is not on the server any more
    ThreadFull,        // the thread with the comment joined on would be longer than it can be
    ConnectionLost,    // nothing was sent: the connection is gone, or the signed-in account no longer holds
    RecordBusy,        // another session kept the row locked past the server's wait
    ServerTooSlow,     // the statement ran past its time limit
    WriteConflict,     // a deadlock or a cluster's write conflict, every time it was tried
    TooLargeForServer, // larger than the server takes at once
    TooLongForColumn,  // a value longer than its column holds
    AlreadyStored,     // a unique key holds the value already
    ServerRefused,     // any other refusal
    WriteUnconfirmed,  // the connection went before the server confirmed: stored or not, nobody knows
};

// What a failed statement means, the lost connection first: a statement cut off by it may carry another
// code too.
Outcome FailureOutcome(const db::Error& e);
// The same for a write: a connection lost while the statement was on its way leaves its outcome unknown.
Outcome WriteFailureOutcome(const db::Error& e);

} // namespace darvel
