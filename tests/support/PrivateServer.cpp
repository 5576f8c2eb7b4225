#include "support/PrivateServer.h"

#include "support/Server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace tptest {

namespace {

// Runs scripts/fbserver with the state folder; its standard output.
QString RunScript(const QString &state, const QString &command)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TP_FB_STATE"), state);
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral(TP_SOURCE_DIR "/scripts/fbserver"), {command});
    EXPECT_TRUE(script.waitForFinished(60000)) << command.toStdString();
    EXPECT_EQ(script.exitCode(), 0) << command.toStdString() << ": " << script.readAllStandardError().toStdString();
    return QString::fromUtf8(script.readAllStandardOutput());
}

} // namespace

bool PrivateServer::Available()
{
    return !ServerAddress().isEmpty();
}

PrivateServer::PrivateServer()
{
    Start();
}

PrivateServer::~PrivateServer()
{
    Stop();
}

void PrivateServer::Start()
{
    const QString lines = RunScript(FState.Path(), QStringLiteral("start"));
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (line.startsWith(QLatin1String("TP_FB_SERVER=")))
            FAddress = value;
        else if (line.startsWith(QLatin1String("TP_FB_SYSDBA_PASSWORD=")))
            FPassword = value;
    }
    EXPECT_FALSE(FAddress.isEmpty()) << lines.toStdString();
}

void PrivateServer::Stop()
{
    RunScript(FState.Path(), QStringLiteral("stop"));
}

} // namespace tptest
