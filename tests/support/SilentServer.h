#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tptest {

// A server on 127.0.0.1 that accepts every connection and never answers, as a
// hung server does: a client's connect succeeds and then waits for the first
// answer. Runs on a thread of its own. Given `answer`, it writes it to each
// connection at once, then says nothing more.
class SilentServer {
public:
    explicit SilentServer(QByteArray answer = QByteArray());
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    // 0 when it could not listen.
    int Port() const { return FPort; }
    // "127.0.0.1/PORT", as a database name's server part reads.
    QString Address() const;
    // The clients that have connected so far.
    int Clients() const { return FClients; }
    // Waits (half a minute at most) until `count` clients have connected.
    bool WaitForClients(int count = 1) const;

private:
    void Run();

    QByteArray FAnswer;
    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::atomic<int> FClients{0};
    std::vector<int> FSockets;
    std::thread FThread;
};

} // namespace tptest
