#include "platform/sys/Shell.h"

#include <QProcess>
#include <QStringList>
#include <utility>

namespace tp {

namespace {

TShellHandler &Handler()
{
    static TShellHandler handler;
    return handler;
}

} // namespace

bool ShellExecute(const TShellRequest &request)
{
    if (Handler())
        return Handler()(request);
    return QProcess::startDetached(request.Program, QProcess::splitCommand(request.Parameters), request.Directory);
}

TShellHandler SetShellHandler(TShellHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

} // namespace tp
