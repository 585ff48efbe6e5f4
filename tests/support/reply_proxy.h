#pragma once
// A TCP relay between the program and the private test server that can lose a reply: the statement
// reaches the server and runs there, and the connection is cut before its answer comes back, as when a
// network drops or a cluster node dies at that moment. It can also play a server that went away and
// came back.

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

namespace darvel::test {

class ReplyDroppingProxy {
  public:
    // Relays connections on a free local port to 127.0.0.1:`serverPort`.
    explicit ReplyDroppingProxy(int serverPort);
    ~ReplyDroppingProxy();
    ReplyDroppingProxy(const ReplyDroppingProxy&) = delete;
    ReplyDroppingProxy& operator=(const ReplyDroppingProxy&) = delete;

    int port() const { return m_port; }

    // The next statement whose text holds `pattern` (sent as text or prepared and then executed) goes
    // to the server; once the server answers, the connection is cut and the answer is thrown away.
    // `thenDown`: the relay goes down at that moment (setDown), so that the connection cannot be opened
    // again to ask what became of the statement.
    // `whileRunning`: the connection is cut a moment after the statement went, whether or not the server
    // has answered, as when the network drops while the statement waits on a lock there.
    void dropReplyTo(const QByteArray& pattern, bool thenDown = false, bool whileRunning = false);
    // Whether the armed statement's reply was dropped.
    bool dropped() const { return m_dropped; }
    // Down: every relayed connection is cut, and new ones are closed as soon as they arrive. Up again:
    // relayed as before.
    void setDown(bool down);

  private:
    void run();

    int m_serverPort;
    int m_port = 0;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_down{false};
    std::atomic<bool> m_dropped{false};
    std::mutex m_mutex;
    QByteArray m_pattern; // armed while not empty
    bool m_downAfterDrop = false;
    bool m_cutWhileRunning = false;
    std::thread m_thread;
};

} // namespace darvel::test
