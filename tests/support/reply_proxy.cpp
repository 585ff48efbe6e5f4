/*
 * A single background thread relays TCP connections from a free loopback port to the database
 * server, reading the client's bytes packet by packet to spot the statement armed by dropReplyTo.
 * That statement, a text query or a prepare followed by its next execute on the same connection,
 * is still forwarded. After that, server bytes for that connection are thrown away and both
 * sockets close 200 ms after the first reply, or 300 ms after sending when the cut is to come
 * while the statement runs. The test thread and the relay thread share the pattern and flags under
 * a mutex or as atomics, and a pipe wakes the poll loop for setDown and the destructor.
 */
#include "support/reply_proxy.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace darvel::test {

namespace {

// Client commands of the server protocol that carry a statement, or run a prepared one.
constexpr unsigned char kQuery = 0x03;
constexpr unsigned char kPrepare = 0x16;
constexpr unsigned char kExecute = 0x17;

// send may write fewer bytes than asked, so it loops; MSG_NOSIGNAL turns a write to a closed peer
// into an error return rather than a SIGPIPE that would end the test program.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

struct Relay {
    // -1 marks a closed side; relays whose client is -1 are erased at the end of each pass.
    int client = -1;
    int server = -1;
    QByteArray fromClient;     // bytes of a packet not read whole yet
    bool executeArmed = false; // the armed statement was prepared: its next execution is the one
    bool dropping = false;     // the armed statement went to the server: its answer is not passed on
    // The moment, once cutPending is set, at which both sockets are closed.
    std::chrono::steady_clock::time_point cutAt{};
    bool cutPending = false;

    void close() {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
        client = server = -1;
    }
};

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        // Gives -1 on failure so that the caller closes the accepted client at once.
        return -1;
    }
    return fd;
}

} // namespace

ReplyDroppingProxy::ReplyDroppingProxy(int serverPort) : m_serverPort(serverPort) {
    // Binds port 0 on loopback so the system picks a free port, read back through getsockname; the
    // wake pipe exists before the thread starts, because the thread polls it.
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0 || ::pipe(m_wake) != 0)
        throw std::runtime_error("the relay cannot listen");
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { run(); });
}

ReplyDroppingProxy::~ReplyDroppingProxy() {
    // m_stop is set before the wake byte, so the loop sees it as soon as poll returns; the join
    // comes before closing, so the thread never polls a closed descriptor.
    m_stop = true;
    (void)!::write(m_wake[1], "x", 1);
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void ReplyDroppingProxy::dropReplyTo(const QByteArray& pattern, bool thenDown, bool whileRunning) {
    // Re-arming replaces an earlier pattern not yet matched and clears m_dropped, so dropped()
    // reports on this arming only.
    std::lock_guard lock(m_mutex);
    m_pattern = pattern;
    m_downAfterDrop = thenDown;
    m_cutWhileRunning = whileRunning;
    m_dropped = false;
}

void ReplyDroppingProxy::setDown(bool down) {
    m_down = down;
    (void)!::write(m_wake[1], "x", 1);
}

void ReplyDroppingProxy::run() {
    std::vector<Relay> relays;
    // Whether a statement packet is the armed one; disarms it when it is.
    bool cutWhileRunning = false; // of the statement last armed
    // Clearing the pattern on a match makes an arming fire once, so a later statement with the
    // same text is relayed normally.
    const auto isArmed = [this, &cutWhileRunning](const QByteArray& statement) {
        std::lock_guard lock(m_mutex);
        if (m_pattern.isEmpty() || !statement.contains(m_pattern))
            return false;
        m_pattern.clear();
        cutWhileRunning = m_cutWhileRunning;
        return true;
    };
    while (!m_stop) {
        // Index 0 is the listener and 1 the wake pipe; relay i has its client at 2+2i and its
        // server at 3+2i, an order the loop below relies on.
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (const Relay& r : relays) {
            fds.push_back({r.client, POLLIN, 0});
            fds.push_back({r.server, POLLIN, 0});
        }
        ::poll(fds.data(), fds.size(), 50);
        if (fds[1].revents & POLLIN) {
            char buf[64];
            (void)!::read(m_wake[0], buf, sizeof buf);
        }
        // While down, each pass drops every relay, and clients accepted below are closed at once.
        if (m_down) {
            for (Relay& r : relays)
                r.close();
            relays.clear();
        }
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            const int server = client < 0 || m_down ? -1 : connectTo(m_serverPort);
            if (server < 0) {
                if (client >= 0)
                    ::close(client);
            } else {
                relays.push_back(Relay{client, server, {}, false, false, {}, false});
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // Relays accepted in this pass have no poll entries yet, so the size check stops before
        // them; they are polled from the next pass on.
        for (size_t i = 0; i < relays.size() && fds.size() > 2 + 2 * i; ++i) {
            Relay& r = relays[i];
            bool ok = true;
            char buf[65536];
            if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(r.client, buf, sizeof buf);
                ok = n > 0;
                if (ok)
                    r.fromClient.append(buf, n);
                // Whole packets are passed on one by one: a 3-byte length, a sequence number, the payload,
                // whose first byte is the command when the sequence number is 0.
                while (ok && r.fromClient.size() >= 4) {
                    const auto* p = reinterpret_cast<const unsigned char*>(r.fromClient.constData());
                    // The payload length is little-endian over three bytes; for example, bytes 05
                    // 00 00 00 give a 9-byte packet of 4 header bytes plus 5 payload bytes, and a
                    // shorter buffer waits for the next read.
                    const qsizetype size = 4 + (p[0] | (p[1] << 8) | (p[2] << 16));
                    if (r.fromClient.size() < size)
                        break;
                    const QByteArray packet = r.fromClient.left(size);
                    r.fromClient.remove(0, size);
                    // Only sequence 0 starts a command; later packets and empty payloads pass
                    // without inspection.
                    if (p[3] == 0 && size > 4) {
                        const unsigned char command = p[4];
                        bool sent = false;
                        // An armed query is dropped at once, while an armed prepare marks only
                        // this connection's next execute, and the prepare's own reply passes
                        // through.
                        if ((command == kQuery || command == kPrepare) && isArmed(packet.mid(5))) {
                            if (command == kQuery)
                                sent = true;
                            else
                                r.executeArmed = true;
                        } else if (command == kExecute && r.executeArmed) {
                            r.executeArmed = false;
                            sent = true;
                        }
                        if (sent) {
                            r.dropping = true;
                            // The 300 ms deadline is set at send time, so the cut comes even if
                            // the server never answers, and a later reply does not move it.
                            if (cutWhileRunning) {
                                r.cutPending = true;
                                r.cutAt = now + std::chrono::milliseconds(300);
                            }
                        }
                    }
                    // Armed packets are forwarded too, so the statement does reach and run on the
                    // server.
                    ok = writeAll(r.server, packet.constData(), size_t(packet.size()));
                }
            }
            if (ok && (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::read(r.server, buf, sizeof buf);
                ok = n > 0;
                if (ok && r.dropping) {
                    // The server has answered: the statement ran. Its answer is lost, and a moment later
                    // the connection.
                    if (!r.cutPending) {
                        r.cutPending = true;
                        r.cutAt = now + std::chrono::milliseconds(200);
                    }
                } else if (ok) {
                    ok = writeAll(r.client, buf, size_t(n));
                }
            }
            // At the deadline the relay closes and m_dropped is set; with thenDown, the next pass
            // cuts every other relay and refuses new ones.
            if (r.cutPending && now >= r.cutAt) {
                ok = false;
                std::lock_guard lock(m_mutex);
                if (m_downAfterDrop)
                    m_down = true;
                m_dropped = true;
            }
            if (!ok)
                r.close();
        }
        std::erase_if(relays, [](const Relay& r) { return r.client < 0; });
    }
    // Listener and pipe stay open here; the destructor closes them after the join.
    for (Relay& r : relays)
        r.close();
}

} // namespace darvel::test
