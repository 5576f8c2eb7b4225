#include "support/ChildProcess.h"
#include "support/SuiteDatabases.h"
#include "support/TempDir.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(SuiteHostProgram, ATerminationSignalEndsTheProgramWaitingAtItsLogin)
{
    for (int signal : {SIGTERM, SIGINT}) {
        tptest::TempDir dir;
        const QString database = dir.File(QStringLiteral("suite.fdb"));
        tptest::BuildSuiteDemo(database);
        QFile ini(dir.File(QStringLiteral("morvane.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DBPATH]\r\nPATH=" + database.toUtf8() + "\r\n[SET]\r\nUSECLIENTNAME=YES\r\n");
        ini.close();
        const QString program = dir.File(QStringLiteral("tp-suite-host"));
        ASSERT_TRUE(tptest::PlaceProgram(QStringLiteral(TP_SUITE_HOST_PROGRAM), program));
        // The login dialog connects as the workstation's name: SYSDBA, the database's owner.
        tptest::RunningProgram started({program}, {QStringLiteral("CLIENTNAME=SYSDBA")});
        ASSERT_TRUE(started.WaitForEngine());
        // Connected, the login dialog waits for a user who does not come.
        QThread::msleep(1000);
        started.Signal(signal);
        // As a cancelled login ends it.
        EXPECT_EQ(started.Ended(), 1) << signal;
    }
}

} // namespace
