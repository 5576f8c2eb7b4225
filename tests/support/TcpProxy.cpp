#include "support/TcpProxy.h"

#include "support/LoopbackListener.h"

#include <QStringList>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <set>

namespace tptest {

namespace {

// Relays what one side sent to the other; false when the side is gone.
bool Relay(int from, int to)
{
    char buffer[16384];
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        // A side that has gone (a connection the program ended) is no signal that ends the program.
        const ssize_t n = ::send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

TcpProxy::TcpProxy(const QString &server)
{
    const QStringList parts = server.split(QLatin1Char('/'));
    FHost = parts.value(0);
    FServerPort = parts.value(1, QStringLiteral("3050")).toInt();
    FListener = ListenOnLoopback(FPort);
    if (FListener < 0)
        return;
    FThread = std::thread([this] { Run(); });
}

TcpProxy::~TcpProxy()
{
    FStop = true;
    Cut();
    if (FThread.joinable())
        FThread.join();
    if (FListener >= 0)
        ::close(FListener);
}

QString TcpProxy::Address() const
{
    return QStringLiteral("127.0.0.1/%1").arg(FPort);
}

int TcpProxy::Connected() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return static_cast<int>(FSockets.size() / 2);
}

void TcpProxy::Cut()
{
    FCut = true;
    const std::lock_guard<std::mutex> lock(FLock);
    for (int fd : FSockets)
        ::shutdown(fd, SHUT_RDWR);
}

void TcpProxy::Run()
{
    // Each socket with its peer; the sockets to the server; those of them
    // made after StallNew, and those that gave their first answer since.
    std::map<int, int> peers;
    std::set<int> toServer;
    std::set<int> stalling;
    std::set<int> stalled;
    const auto drop = [this, &peers, &toServer, &stalling, &stalled](int fd) {
        const int peer = peers.at(fd);
        const std::lock_guard<std::mutex> lock(FLock);
        for (int gone : {fd, peer}) {
            ::close(gone);
            peers.erase(gone);
            toServer.erase(gone);
            stalling.erase(gone);
            stalled.erase(gone);
            std::erase(FSockets, gone);
        }
    };
    while (!FStop) {
        std::vector<pollfd> watched{{FListener, POLLIN, 0}};
        for (const auto &[fd, peer] : peers)
            if ((!FHold || !toServer.count(fd)) && !stalled.count(fd))
                watched.push_back({fd, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), 20) <= 0)
            continue;
        for (const pollfd &entry : watched) {
            if (entry.revents == 0)
                continue;
            if (entry.fd == FListener) {
                const int client = ::accept(FListener, nullptr, nullptr);
                const int server = FCut ? -1 : ConnectTo(FHost, FServerPort);
                if (server < 0) {
                    ::close(client);
                    continue;
                }
                peers[client] = server;
                peers[server] = client;
                toServer.insert(server);
                if (FStallNew)
                    stalling.insert(server);
                ++FClients;
                const std::lock_guard<std::mutex> lock(FLock);
                FSockets.push_back(client);
                FSockets.push_back(server);
            } else if (peers.count(entry.fd) && !Relay(entry.fd, peers.at(entry.fd))) {
                drop(entry.fd);
            } else if (stalling.count(entry.fd)) {
                stalled.insert(entry.fd);
            }
        }
    }
    const std::lock_guard<std::mutex> lock(FLock);
    for (int fd : FSockets)
        ::close(fd);
    FSockets.clear();
}

} // namespace tptest
