/*
 * Finds and watches the database driver's socket on Linux by scanning the process's open
 * descriptors under /proc/self/fd. A descriptor counts as the driver's when it is a socket, its
 * local port matches and it has a connected peer. A non-blocking poll then tells whether the
 * server has sent anything or hung up.
 */
#include "core/connection_socket.h"

#include <QDir>
#include <QStringList>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace darvel::db {

quint16 LocalPortOfSocket(int socket) {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return 0;
}

int FindConnectedSocket(quint16 localPort) {
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        struct stat st {};
        // Skipped: non-numeric entries, descriptors closed since the listing, non-sockets and
        // sockets on another port.
        if (!ok || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode) || LocalPortOfSocket(fd) != localPort)
            continue;
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0)
            return fd;
    }
    return -1;
}

bool SocketHasClosed(int socket) {
    // A zero timeout makes poll return at once, so an idle socket with nothing pending reads as
    // still open.
    pollfd p{socket, POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

} // namespace darvel::db
