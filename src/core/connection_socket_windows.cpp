#include "core/connection_socket.h"

namespace darvel::db {

// Windows gives a process no list of its sockets to find the driver's among, so none is found: a
// connection the server closed shows as lost on the next statement, which the connection then opens
// again as it does for any lost connection.
int FindConnectedSocket(quint16) {
    return -1;
}

quint16 LocalPortOfSocket(int) {
    return 0;
}

bool SocketHasClosed(int) {
    return false;
}

} // namespace darvel::db
