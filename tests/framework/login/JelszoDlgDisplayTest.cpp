#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/framework/login/JelszoDlg.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/sys/IniFile.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "support/ChildProcess.h"
#include "support/CloseRequest.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;

// A program's login whose server never answers: once the connect waits for
// it, the window manager asks the window to close (its close button, Alt+F4).
// The program then ends without processing the dialog's deferred deletion.
TP_CHILD_ENTRY(LoginClosedWhileConnecting)
{
    const QString folder = arguments.value(0);
    // It outlasts the program: the connect let go of still waits for an answer when the program ends.
    const auto *silent = new tptest::SilentServer;
    TIniFile(folder + QStringLiteral("/morvane.ini"))
        .WriteString(QStringLiteral("DBPATH"), QStringLiteral("PATH"),
                     silent->Address() + QStringLiteral(":/nowhere/suite.fdb"));
    qputenv("TP_REGISTRY_ROOT", folder.toUtf8());
    SetProgramPath(folder + QStringLiteral("/prog.exe"));
    TIBDatabase connection;
    NativeDatabase() = &connection;
    QPointer<TJelszoDlg> dialog = TForm::Create<TJelszoDlg>();
    bool requested = false;
    QTimer closer;
    closer.callOnTimeout([&] {
        if (!requested && silent->Clients() > 0 && dialog && dialog->isVisible())
            requested = tptest::RequestClose(dialog);
    });
    closer.start(10);
    const bool loggedIn = dialog->Execute();
    tptest::Tell(requested ? "closed" : "ended without the close request");
    NativeDatabase() = nullptr;
    return loggedIn ? 0 : 1;
}

TEST(JelszoDlgDisplay, TheWindowManagersCloseRequestWhileConnectingLetsTheProgramEndAtOnce)
{
    tptest::TempDir dir;
    tptest::RunningProgram child(tptest::ChildCommand(QStringLiteral("LoginClosedWhileConnecting"), {dir.Path()}));
    ASSERT_TRUE(child.Says("closed")) << child.Output().constData();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(child.Ended(), 1);
    EXPECT_LT(clock.elapsed(), 2000);
}
