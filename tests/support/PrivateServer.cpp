#include "support/PrivateServer.h"

#include "support/Server.h"

#include "tallyport/platform/sys/TerminationSignals.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tptest {

namespace {

// Runs scripts/fbserver with the state folder; its standard output.
QString RunScript(const QString &state, const QString &command)
{
    QProcess script;
    // The server it starts must end on the signals the test program holds back.
    tp::StartWithDefaultTerminationSignals(script);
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
    // Away from the shared server's ports, and each test's own: while this one is
    // stopped, another test's server does not take its port.
    QFile port(FState.File(QStringLiteral("port")));
    EXPECT_TRUE(port.open(QIODevice::WriteOnly));
    port.write(QByteArray::number(31000 + QRandomGenerator::global()->bounded(8000)));
    port.close();
    Start();
}

PrivateServer::~PrivateServer()
{
    Stop();
}

void PrivateServer::Start()
{
    const QString earlier = FAddress;
    const QString lines = RunScript(FState.Path(), QStringLiteral("start"));
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (line.startsWith(QLatin1String("TP_FB_SERVER=")))
            FAddress = value;
        else if (line.startsWith(QLatin1String("TP_FB_SYSDBA_PASSWORD=")))
            FPassword = value;
    }
    EXPECT_FALSE(FAddress.isEmpty()) << lines.toStdString();
    // The test's connections name the address it had.
    if (!earlier.isEmpty()) {
        EXPECT_EQ(FAddress, earlier);
    }
}

void PrivateServer::Stop()
{
    RunScript(FState.Path(), QStringLiteral("stop"));
}

} // namespace tptest
