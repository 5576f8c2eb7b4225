#include "support/SilentServer.h"

#include "support/LoopbackListener.h"

#include <QDeadlineTimer>
#include <QThread>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tptest {

SilentServer::SilentServer(QByteArray answer) : FAnswer(std::move(answer))
{
    FListener = ListenOnLoopback(FPort);
    if (FListener < 0)
        return;
    FThread = std::thread([this] { Run(); });
}

SilentServer::~SilentServer()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    for (int fd : FSockets)
        ::close(fd);
    if (FListener >= 0)
        ::close(FListener);
}

QString SilentServer::Address() const
{
    return QStringLiteral("127.0.0.1/%1").arg(FPort);
}

bool SilentServer::WaitForClients(int count) const
{
    const QDeadlineTimer deadline(30000);
    while (FClients < count && !deadline.hasExpired())
        QThread::msleep(10);
    return FClients >= count;
}

void SilentServer::Run()
{
    while (!FStop) {
        pollfd listener{FListener, POLLIN, 0};
        if (::poll(&listener, 1, 20) <= 0)
            continue;
        const int client = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Kept open and never read; written to once at most.
        if (!FAnswer.isEmpty()) {
            [[maybe_unused]] const ssize_t written = ::write(client, FAnswer.constData(), FAnswer.size());
        }
        FSockets.push_back(client);
        ++FClients;
    }
}

} // namespace tptest
