#pragma once
// The database driver's socket, looked at between statements so that a connection the server has
// closed is known to be lost before a statement runs into it. One implementation per platform:
// connection_socket_linux.cpp finds the socket among the process's open files; where the driver's socket
// cannot be found (connection_socket_windows.cpp), none is found and the statements tell.

#include <QtGlobal>

namespace darvel::db {

// The connected socket of this process whose local end is `localPort`; -1 when none is found.
int FindConnectedSocket(quint16 localPort);
// The local port of the socket; 0 when it is not an IP socket any more.
quint16 LocalPortOfSocket(int socket);
// Whether the server has sent anything on the socket: between statements that is the end of the
// connection or the server's farewell before it.
bool SocketHasClosed(int socket);

} // namespace darvel::db
