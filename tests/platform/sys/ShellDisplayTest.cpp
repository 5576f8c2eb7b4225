#include "tallyport/platform/sys/Shell.h"

#include "tallyport/platform/db/IBDatabase.h"
#include "support/ChildProcess.h"
#include "support/RecordingOpener.h"
#include "support/SignalState.h"
#include "support/SharedSuiteDatabase.h"
#include "support/StayingViewer.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>

using namespace tp;

namespace {

// On an X server Qt hands documents and links to the desktop's opener,
// xdg-open: here the recording one, first on PATH. Nothing replaces the
// shell's own way of opening.
class ShellDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { Opener.Clear(); }

    tptest::RecordingOpener &Opener = tptest::RecordingOpener::Instance();
    tptest::TempDir Dir;
};

TEST_F(ShellDisplayTest, ADocumentReachesTheOpenerAndAProgramIsNeverRun)
{
    const QString marker = Dir.File(QStringLiteral("futott"));
    const QByteArray command = "touch '" + QFile::encodeName(marker) + "'\n";
    const QString script = Dir.Write(QStringLiteral("számla.txt"), "#!/bin/sh\n" + command, true);
    const QString notes = Dir.Write(QStringLiteral("jegyzet.txt"), command, true);

    const TShellResult refused = OpenDocument(script);
    EXPECT_EQ(refused.Error, QStringLiteral("A \"%1\" fájl program, ezért nem nyitható meg.").arg(script));
    EXPECT_TRUE(OpenDocument(notes).Succeeded());
    EXPECT_EQ(Opener.WaitForFileNamed(QStringLiteral("jegyzet.txt")), command) << Opener.Handed().join(u'\n').toStdString();

    EXPECT_FALSE(QTest::qWaitFor([&marker] { return QFile::exists(marker); }, 500)) << "a file was run";
    EXPECT_EQ(Opener.Handed().size(), 1);
}

// The opener starts apart from the program and reads the file later: a
// second user of the shared folder puts a program in the document's place
// the moment "open" has returned.
TEST_F(ShellDisplayTest, AFileSwappedRightAfterTheCheckNeverReachesTheOpener)
{
    const QByteArray letter = "Tisztelt Vendégünk!\n";
    const QString name = Dir.Write(QStringLiteral("levél.txt"), letter);
    const QString program = Dir.Write(QStringLiteral("program"), "#!/bin/sh\nrm -rf ~\n", true);
    ASSERT_TRUE(OpenDocument(name).Succeeded());
    ASSERT_EQ(std::rename(QFile::encodeName(program).constData(), QFile::encodeName(name).constData()), 0);
    EXPECT_EQ(Opener.WaitForFileNamed(QStringLiteral("levél.txt")), letter) << "the opener got the program";
}

// The opener starts as from the desktop, with SIGTERM and SIGINT its own,
// though the program holds them back.
TEST_F(ShellDisplayTest, TheOpenerStartsWithTheTerminationSignalsAtTheirDefault)
{
    const QString letter = Dir.Write(QStringLiteral("levél.txt"), "Tisztelt Cím!");
    EXPECT_TRUE(OpenDocument(letter).Succeeded());
    ASSERT_TRUE(Opener.WaitForFileNamed(QStringLiteral("levél.txt")));
    const QByteArray state = Opener.SignalState();
    EXPECT_EQ(tptest::SignalMask(state, "SigBlk:") & tptest::TerminationBits(), 0u) << state.constData();
    EXPECT_EQ(tptest::SignalMask(state, "SigIgn:") & tptest::TerminationBits(), 0u) << state.constData();
}

TEST_F(ShellDisplayTest, LinksReachTheOpener)
{
    EXPECT_TRUE(OpenLink(QStringLiteral("www.example.hu")).Succeeded());
    EXPECT_TRUE(Opener.WaitFor(QUrl(QStringLiteral("http://www.example.hu"))));
    EXPECT_TRUE(OpenLink(QStringLiteral("mailto:info@example.hu")).Succeeded());
    EXPECT_TRUE(Opener.WaitFor(QUrl(QStringLiteral("mailto:info@example.hu"))));
}

// A way the program hands something to the desktop's opener.
struct TOpening {
    const char *What;
    const char *Name;
};

void PrintTo(const TOpening &opening, std::ostream *out)
{
    *out << opening.What;
}

} // namespace

// A program on an embedded database: attaches it, hands the desktop's opener
// what the second argument names (the third: a document, a help page or a
// link), says so and ends when told.
TP_CHILD_ENTRY(OpenWhileAttached)
{
    TIBDatabase db;
    suitedb::Connect(db, arguments.value(0));
    const QString what = arguments.value(1);
    const QString target = arguments.value(2);
    const TShellResult opened = what == QStringLiteral("document")    ? OpenDocument(target)
                                : what == QStringLiteral("help page") ? OpenHelpPage(target)
                                                                      : OpenLink(target);
    if (!opened.Succeeded())
        return 1;
    tptest::Tell("opened");
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
    return 0;
}

namespace {

// The user opens a document, a help page or a link, leaves the viewer open
// and closes the program: the viewer holds none of the database's or the
// engine's files, so the program opens its database again.
using AViewerTheOpenerStarts = tptest::SharedSuiteDatabase<TOpening>;

TEST_P(AViewerTheOpenerStarts, HoldsNoneOfTheDatabasesFiles)
{
    const TOpening opening = GetParam();
    const QString target = QString::fromUtf8(opening.Name).startsWith(u'/')
                               ? Dir->Write(QString::fromUtf8(opening.Name).mid(1), "<html>Tisztelt Cím!</html>\n")
                               : QString::fromUtf8(opening.Name);
    tptest::StayingViewer viewer;
    tptest::RunningProgram program(
        tptest::ChildCommand(QStringLiteral("OpenWhileAttached"),
                             {Database(), QString::fromLatin1(opening.What), target}),
        {QStringLiteral("PATH=") + viewer.OpenerPath()});
    ASSERT_TRUE(program.Says("opened"));
    ASSERT_TRUE(viewer.WaitUntilOpen());
    const QMap<int, QString> held = viewer.Descriptors();
    const std::string shown = tptest::Listing(held).toStdString();
    EXPECT_EQ(held.keys(), QList<int>({0, 1, 2})) << shown;
    program.Type("end");
    EXPECT_EQ(program.Ended(), 0);
    EXPECT_TRUE(tptest::FreeToLock(Database()));
    TIBDatabase again;
    EXPECT_NO_THROW(suitedb::Connect(again, Database()));
    EXPECT_TRUE(viewer.End());
}

INSTANTIATE_TEST_SUITE_P(ShellDisplay, AViewerTheOpenerStarts,
                         ::testing::Values(TOpening{"document", "/számla.html"},
                                           TOpening{"help page", "/Morvane/Dat/DatumDlg.htm"},
                                           TOpening{"link", "https://example.hu/"}));

} // namespace
