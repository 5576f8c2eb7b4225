#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tptest {

// A TCP relay on 127.0.0.1 to a server: a client that connects to Port()
// talks to the server through it, until Cut() drops every connection and
// refuses new ones, as a network that went away does. Between Hold() and
// Release() the server's answers wait in the relay, as behind a slow network
// path. After StallNew(), a new connection gets the server's first answer and
// nothing more, as from a server that takes a connection and then hangs; the
// connections made before go on. Runs on a thread of its own, so a client may
// block in its calls meanwhile.
class TcpProxy {
public:
    // `server`: "host/port", as the loopback server's address reads.
    explicit TcpProxy(const QString &server);
    ~TcpProxy();
    TcpProxy(const TcpProxy &) = delete;
    TcpProxy &operator=(const TcpProxy &) = delete;

    // 0 when the proxy could not listen.
    int Port() const { return FPort; }
    // The server address through the proxy: "127.0.0.1/port".
    QString Address() const;
    void Cut();
    void Hold() { FHold = true; }
    void Release() { FHold = false; }
    void StallNew() { FStallNew = true; }
    // The clients that have connected so far, and those still connected.
    int Clients() const { return FClients; }
    int Connected() const;

private:
    void Run();

    QString FHost;
    int FServerPort = 0;
    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FCut{false};
    std::atomic<bool> FHold{false};
    std::atomic<bool> FStallNew{false};
    std::atomic<int> FClients{0};
    std::atomic<bool> FStop{false};
    mutable std::mutex FLock;
    std::vector<int> FSockets;
    std::thread FThread;
};

} // namespace tptest
