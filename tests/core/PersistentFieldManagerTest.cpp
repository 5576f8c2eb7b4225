/*
 * Tests how TPersistentFieldManager logs lines and swaps dataset handlers, using a temporary
 * program folder and a fixed clock. The fixture points the program path into a temp folder and
 * freezes the clock, so log file names are predictable. TearDown clears both hooks again. Lines
 * collected with Log are written either by WriteLog or by the destructor. They go to a file beside
 * the program, named after the manager class, the owner class and the clock's time. A failing
 * explicit write throws, while a failing write during destruction shows an error box instead.
 * Freeing the manager also puts back the BeforeOpen handlers it replaced.
 */
#include "tallyport/core/PersistentFieldManager.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tp;

namespace {

class PersistentFieldManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is written beside the program path, so that path must lie in FDir for LogFiles
        // to see the file; prog.exe itself is never created.
        SetProgramPath(FDir.File(QStringLiteral("prog.exe")));
        // The time includes milliseconds, so the expected file name ends in 2020-11-06
        // 14_05_09_123: 14:05:09.123 becomes 14_05_09_123.
        SetClock([] { return QDateTime(QDate(2020, 11, 6), QTime(14, 5, 9, 123)); });
    }
    void TearDown() override
    {
        // Reset both global hooks so later tests use the real path and clock.
        SetProgramPath(QString());
        SetClock(nullptr);
    }
    QStringList LogFiles() const
    {
        // Lists only *.log files directly in the temp folder; used to show whether a file was
        // written or not.
        return QDir(FDir.Path()).entryList({QStringLiteral("*.log")}, QDir::Files);
    }

    tptest::TempDir FDir;
};

TEST_F(PersistentFieldManager, LogGoesBesideTheProgramUnderTheClassNames)
{
    TComponent owner;
    TPersistentFieldManager manager(&owner);
    manager.Log(QStringLiteral("SZLAQ: SZLANUM moved"));
    manager.Log(QStringLiteral("SZLAQ: TOTAL added"));
    const QString written = manager.WriteLog();
    // The name is manager class, a dot, owner class, " - ", then the clock's date and time with
    // underscores between the time parts.
    EXPECT_EQ(written, FDir.File(QStringLiteral("TPersistentFieldManager.TComponent - 2020-11-06 14_05_09_123.log")));
    EXPECT_EQ(LogFiles(), QStringList{"TPersistentFieldManager.TComponent - 2020-11-06 14_05_09_123.log"});
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each logged line is ended with CRLF, in the order it was logged.
    EXPECT_EQ(file.readAll(), "SZLAQ: SZLANUM moved\r\nSZLAQ: TOTAL added\r\n");
    // The log was emptied: a second write has nothing to write.
    EXPECT_EQ(manager.WriteLog(), "");
}

TEST_F(PersistentFieldManager, BlankOrAbsentLogWritesNoFile)
{
    // No lines at all, one empty line, and lines of only whitespace are all treated as a blank
    // log.
    struct Case { QStringList lines; } cases[] = {{{}}, {{""}}, {{"", "   ", "\t"}}};
    for (const Case &c : cases) {
        TComponent owner;
        TPersistentFieldManager manager(&owner);
        for (const QString &line : c.lines)
            manager.Log(line);
        // The joined lines identify which case failed.
        EXPECT_EQ(manager.WriteLog(), "") << c.lines.join('|').toStdString();
    }
    // Checked once after the loop, so none of the three cases may leave a file.
    EXPECT_TRUE(LogFiles().isEmpty());
}

TEST_F(PersistentFieldManager, AFailedWriteIsRaised)
{
    // The folder "missing" does not exist, so creating the log file fails.
    SetProgramPath(FDir.File(QStringLiteral("missing/prog.exe")));
    tptest::MessageBoxRecorder boxes;
    TComponent owner;
    TPersistentFieldManager manager(&owner);
    manager.Log(QStringLiteral("line"));
    EXPECT_THROW(manager.WriteLog(), Exception);
    // An explicit write reports the failure only by throwing; no message box is shown.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PersistentFieldManager, FreeingPutsTheDatasetsOwnHandlersBack)
{
    TComponent owner;
    auto *kept = new TIBQuery(&owner);
    kept->SetName(QStringLiteral("Kept"));
    auto *renamed = new TIBQuery(&owner);
    renamed->SetName(QStringLiteral("Renamed"));
    auto *gone = new TIBQuery(&owner);
    gone->SetName(QStringLiteral("Gone"));
    QStringList calls;
    const auto handler = [&calls](const QString &text) {
        return [&calls, text](TDataSet *) { calls << text; };
    };
    // Only Kept and Renamed have handlers of their own; Gone starts with none.
    kept->BeforeOpen = handler(QStringLiteral("kept own"));
    renamed->BeforeOpen = handler(QStringLiteral("renamed own"));
    {
        TPersistentFieldManager manager(&owner);
        // The managed handler takes over BeforeOpen; the dataset's own handler is restored when
        // the manager is freed.
        manager.ReplaceBeforeOpen(*kept, handler(QStringLiteral("kept managed")));
        manager.ReplaceBeforeOpen(*renamed, handler(QStringLiteral("renamed managed")));
        manager.ReplaceBeforeOpen(*gone, handler(QStringLiteral("gone managed")));
        // Shows the managed handler is in place: this records "kept managed".
        kept->BeforeOpen(kept);
        // After the rename, Renamed's own handler is not put back, so its managed handler stays
        // active past the manager.
        renamed->SetName(QStringLiteral("Other"));
        // The destructor has to cope with a dataset that was freed while the manager still held
        // its handler.
        delete gone;
    }
    // With the manager gone, Kept calls its own handler again.
    kept->BeforeOpen(kept);
    renamed->BeforeOpen(renamed);
    EXPECT_EQ(calls, QStringList({"kept managed", "kept own", "renamed managed"}));
}

TEST_F(PersistentFieldManager, FreeingWritesTheLog)
{
    tptest::MessageBoxRecorder boxes;
    TComponent owner;
    {
        // Freed at the closing brace without a WriteLog call, so the destructor writes the pending
        // line.
        TPersistentFieldManager manager(&owner);
        manager.Log(QStringLiteral("SZLAQ: SZLANUM moved"));
    }
    EXPECT_EQ(LogFiles(), QStringList{"TPersistentFieldManager.TComponent - 2020-11-06 14_05_09_123.log"});
    QFile file(FDir.File(LogFiles().value(0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "SZLAQ: SZLANUM moved\r\n");
    file.close();
    // Removed so that the next blocks start with an empty folder.
    ASSERT_TRUE(file.remove());

    // A log written before, or a blank one, leaves nothing to write when freed.
    {
        TPersistentFieldManager manager(&owner);
        manager.Log(QStringLiteral("written early"));
        ASSERT_FALSE(manager.WriteLog().isEmpty());
        // The early file is removed, so any file found afterwards can only come from a destructor.
        ASSERT_TRUE(QFile::remove(FDir.File(LogFiles().value(0))));
    }
    {
        TPersistentFieldManager manager(&owner);
        // Whitespace only counts as a blank log, so freeing writes nothing.
        manager.Log(QStringLiteral("  "));
    }
    EXPECT_TRUE(LogFiles().isEmpty());
    // Neither the write done while freeing nor the skipped writes show a message box.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PersistentFieldManager, ALogThatCannotBeWrittenWhenFreedIsShownNotThrown)
{
    SetProgramPath(FDir.File(QStringLiteral("missing/prog.exe")));
    // The box caption is expected to be this application title.
    Application().SetTitle(QStringLiteral("Teszt"));
    tptest::MessageBoxRecorder boxes;
    TComponent owner;
    {
        TPersistentFieldManager manager(&owner);
        manager.Log(QStringLiteral("line"));
    }
    // Undo the title change so later tests start from the startup state.
    Application().RestoreStartupState();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Teszt");
    EXPECT_EQ(boxes.Shown()[0].Icon, TMessageIcon::Error);
    // The message names the full path that could not be written, inside the missing folder.
    EXPECT_TRUE(boxes.Shown()[0].Text.contains(
        FDir.File(QStringLiteral("missing/TPersistentFieldManager.TComponent - 2020-11-06 14_05_09_123.log"))))
        << boxes.Shown()[0].Text.toStdString();
    EXPECT_TRUE(LogFiles().isEmpty());
}

} // namespace
