/*
 * Exercises TAttachmentFolder, which keeps a record's documents in a folder built from the
 * system's setting, a group code and a record id. It lists them in the FilesT dataset and copies,
 * replaces, deletes and opens them. The fixture points the "HOT" system's setting at a temporary
 * docs folder and replaces Ask with a recorder answering from the Answers queue, so tests queue
 * answers first. Opening goes through a substitutable shell handler and Wait callback; signal and
 * crash cases run in child processes started through TP_CHILD_ENTRY.
 */
#include "tallyport/framework/attachments/AttachmentFolder.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/WaitDlg.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/FileCopy.h"
#include "tallyport/platform/sys/FileNames.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/sys/TerminationSignals.h"
#include "tallyport/platform/ui/app/Form.h"
#include "support/ChildProcess.h"
#include "support/FolderWatch.h"
#include "support/SignalDuringWrite.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQueue>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tp;

namespace {

// One recorded call of Ask: the question's text, its dialog type and its buttons.
struct Question {
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // WriteOnly truncates an existing file, so a second write replaces its content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A readable marker instead of an empty array, so a comparison shows plainly when the file is
    // not there.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// The fixture's folder settings, "HOT" pointing into a temporary folder, and
// an attachment folder whose questions the test answers.
class AttachmentFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Base is the folder the "HOT" system's attachment setting points to.
        Base = Files.File(QStringLiteral("docs"));
        Db.AddAttachmentFolders(Base);
        // Global state set here is cleared in TearDown so no later test sees this fixture's
        // objects.
        Hot_M() = &Hot;
        // A blank folder setting is derived from this program path, as the first cases of
        // TheFolderOfARecord show.
        SetProgramPath(QStringLiteral("/opt/morvane/hot.exe"));
        QDir().mkpath(Files.File(QStringLiteral("src")));
        // Every question is recorded; one with no queued answer fails the test and is answered
        // Cancel.
        Folder.Ask = [this](const QString &text, TMsgDlgType type, TMsgDlgButtons buttons) {
            Asked << Question{text, type, buttons};
            if (Answers.isEmpty()) {
                ADD_FAILURE() << "unexpected question: " << text.toStdString();
                return mrCancel;
            }
            return Answers.dequeue();
        };
    }
    void TearDown() override
    {
        Hot_M() = nullptr;
        SetProgramPath({});
        SetShellHandler({});
    }

    // A source file in the temporary "src" folder.
    QString Source(const QString &name, const QByteArray &content)
    {
        const QString path = Files.File(QStringLiteral("src/") + name);
        WriteFile(path, content);
        return path;
    }
    // Each row as Name plus Ext, which gives back the file name; the walk leaves the cursor past
    // the last row.
    QStringList Rows()
    {
        QStringList rows;
        for (Folder.FilesT->First(); !Folder.FilesT->Eof(); Folder.FilesT->Next())
            rows << Field("Name") + Field("Ext");
        return rows;
    }
    QString Field(const char *name) { return Folder.FilesT->FieldByName(QString::fromLatin1(name))->AsString(); }
    // Grants changes, sets the record and lists its files; group and id must be set before
    // LoadFiles, which reads the folder they name.
    void Open(const QString &group, const QString &id)
    {
        Folder.Grant = true;
        Folder.SetGroupCode(group);
        Folder.SetFolderID(id);
        Folder.LoadFiles();
    }

    // Members are built in declaration order: Hot takes Db's database and Folder keeps Texts, so
    // each follows what it uses.
    tptest::LoginDatabase Db;
    THot_M Hot{&Db.Db()};
    tptest::TempDir Files;
    QString Base;
    TQLTranslate Texts;
    TAttachmentFolder Folder{Texts};
    QList<Question> Asked;
    QQueue<int> Answers;
};

// The static ConstructPath reads the current system code from Session(), so each case sets it
// first. FRO and XYZ have a blank setting and fall back to the program folder plus "_Docs"; SPA
// and HOT have configured folders. A part that is empty or only spaces adds no level; otherwise it
// is appended as given, spaces included.
TEST_F(AttachmentFolderTest, TheFolderOfARecord)
{
    struct Case {
        const char *system;
        const char *group;
        const char *id;
        QString path;
    };
    const Case cases[] = {
        // A blank setting: the program's folder, the system code and "_Docs".
        {"FRO", "SZLA", "12", "/opt/morvane/FRO_Docs/SZLA/12/"},
        {"XYZ", "SZLA", "12", "/opt/morvane/XYZ_Docs/SZLA/12/"},
        // The parts are appended as given, blanks and all; blank ones are left out.
        {"SPA", "SZLA", " 12 ", "/srv/morvane/dokumentumok/SZLA/ 12 /"},
        {"SPA", "", "7", "/srv/morvane/dokumentumok/7/"},
        {"SPA", "  ", "  ", "/srv/morvane/dokumentumok/"},
        {"HOT", "FOG", "3", Base + "/FOG/3/"},
    };
    for (const Case &c : cases) {
        Session().SystemCode = QString::fromLatin1(c.system);
        EXPECT_EQ(TAttachmentFolder::ConstructPath(QString::fromLatin1(c.group), QString::fromLatin1(c.id)), c.path)
            << c.system << "/" << c.group << "/" << c.id;
    }
}

// Path() is recomputed as group and id are set but nothing is created; PathValid() creates the
// folder with its missing parents and is false when the path is taken by a file.
TEST_F(AttachmentFolderTest, GroupAndIdMakeThePathWhichIsCreatedOnRequest)
{
    Folder.SetGroupCode(QStringLiteral("SZLA"));
    EXPECT_EQ(Folder.Path(), Base + "/SZLA/");
    Folder.SetFolderID(QStringLiteral("12"));
    EXPECT_EQ(Folder.Path(), Base + "/SZLA/12/");
    EXPECT_FALSE(QDir(Folder.Path()).exists());
    EXPECT_TRUE(Folder.PathValid());
    EXPECT_TRUE(QDir(Base + "/SZLA/12").exists()) << "with its missing parents";

    // A file where the folder should be.
    WriteFile(Base + "/SZLA/13", "x");
    Folder.SetFolderID(QStringLiteral("13"));
    EXPECT_FALSE(Folder.PathValid());
}

TEST_F(AttachmentFolderTest, AFolderThatCannotBeMadeStopsAddingWithAMessage)
{
    // Base itself is a file, so no folder under it can be made; the add shows one OK error naming
    // the folder and copies nothing.
    WriteFile(Base, "not a folder");
    Folder.Grant = true;
    Folder.SetGroupCode(QStringLiteral("SZLA"));
    Folder.LoadFiles();
    Answers << mrOk;
    Folder.AddFilesFromList({Source("a.txt", "a")});
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Az alkönyvtár létrehozása sikertelen. (\"%1/SZLA/\")").arg(Base));
    EXPECT_EQ(Asked[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Asked[0].Buttons, TMsgDlgButtons({TMsgDlgBtn::OK}));
    EXPECT_TRUE(Folder.FilesT->IsEmpty());
}

// Only regular files directly inside the folder are listed, not subfolders or their contents. The
// name is split at its last dot: "levél.minta.docx" gives "levél.minta" and ".docx", and README
// gives an empty Ext.
TEST_F(AttachmentFolderTest, LoadListsTheFilesOfTheFolderOnly)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    EXPECT_TRUE(Folder.FilesT->IsEmpty()) << "a missing folder lists nothing";

    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + "számla.pdf", "pdf");
    WriteFile(Folder.Path() + "levél.minta.docx", "doc");
    WriteFile(Folder.Path() + "README", "r");
    QDir().mkpath(Folder.Path() + "sub");
    WriteFile(Folder.Path() + "sub/deeper.txt", "d");
    Folder.LoadFiles();
    EXPECT_EQ(Rows(), QStringList({"README", "levél.minta.docx", "számla.pdf"}));
    Folder.FilesT->First();
    EXPECT_EQ(Field("Name"), "README");
    EXPECT_EQ(Field("Ext"), "");
    Folder.FilesT->Next();
    EXPECT_EQ(Field("Name"), "levél.minta");
    EXPECT_EQ(Field("Ext"), ".docx");
    EXPECT_EQ(Field("FileName"), Folder.Path() + "levél.minta.docx");
    EXPECT_EQ(Field("FromPath"), "") << "nothing was copied";
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("IsNew"))->AsBoolean());
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("ModifyDate"))->IsNull());
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("Creation"))->IsNull());

    // Loading again lists afresh, on the first row.
    QFile::remove(Folder.Path() + "README");
    Folder.LoadFiles();
    EXPECT_EQ(Rows(), QStringList({"levél.minta.docx", "számla.pdf"}));
    Folder.LoadFiles();
    EXPECT_EQ(Field("Name"), "levél.minta");
}

// Files are copied in the order given and the sources stay. Each new row has IsNew set, a creation
// time, and FromPath holding the source folder with its slash.
TEST_F(AttachmentFolderTest, AddCopiesTheFilesAndListsThem)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    const QString a = Source("a.txt", "alpha");
    const QString b = Source("b.pdf", "beta");
    Folder.AddFilesFromList({a, b});
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(ReadFile(Folder.Path() + "a.txt"), "alpha");
    EXPECT_EQ(ReadFile(Folder.Path() + "b.pdf"), "beta");
    EXPECT_EQ(ReadFile(a), "alpha") << "the source stays";
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.pdf"}));
    Folder.FilesT->Last();
    EXPECT_EQ(Field("FileName"), Folder.Path() + "b.pdf");
    EXPECT_EQ(Field("FromPath"), Files.File("src") + "/");
    EXPECT_TRUE(Folder.FilesT->FieldByName(QStringLiteral("IsNew"))->AsBoolean());
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("Creation"))->IsNull());
}

// The list a, b, c meets an already attached b, so exactly one question is asked, for b. No skips
// b and goes on, Cancel stops before c, and Yes replaces b in its existing row. Rows keep the
// loaded b first and the new ones after it.
TEST_F(AttachmentFolderTest, AnExistingFileIsOverwrittenOnlyWhenTheUserAgrees)
{
    struct Case {
        const char *name;
        int answer;
        QStringList rows;
        QByteArray oldContent;
        bool thirdAdded;
    };
    // The list is a.txt, b.txt (already attached), c.txt.
    const Case cases[] = {
        {"No skips it", mrNo, {"b.txt", "a.txt", "c.txt"}, "old b", true},
        {"Cancel stops the list", mrCancel, {"b.txt", "a.txt"}, "old b", false},
        {"Yes replaces it", mrYes, {"b.txt", "a.txt", "c.txt"}, "new b", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first two letters of the case name ("No", "Ca", "Ye") give each case its own record
        // folder.
        Open(QStringLiteral("CASE"), QString::fromLatin1(c.name).left(2));
        ASSERT_TRUE(Folder.PathValid());
        WriteFile(Folder.Path() + "b.txt", "old b");
        Folder.LoadFiles();
        Asked.clear();
        Answers << c.answer;
        Folder.AddFilesFromList({Source("a.txt", "new a"), Source("b.txt", "new b"), Source("c.txt", "new c")});
        ASSERT_EQ(Asked.size(), 1);
        EXPECT_EQ(Asked[0].Text, "A \"b.txt\" dokumentum már létezik. Felülírja?");
        EXPECT_EQ(Asked[0].Type, TMsgDlgType::Confirmation);
        EXPECT_EQ(Asked[0].Buttons, TMsgDlgButtons({TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}));
        EXPECT_EQ(Rows(), c.rows) << "a replaced file keeps its one row";
        EXPECT_EQ(ReadFile(Folder.Path() + "b.txt"), c.oldContent);
        EXPECT_EQ(ReadFile(Folder.Path() + "a.txt"), "new a");
        EXPECT_EQ(QFile::exists(Folder.Path() + "c.txt"), c.thirdAdded);
        ASSERT_TRUE(Folder.FilesT->Locate(QStringLiteral("Name"), Variant(QStringLiteral("b"))));
        // Only a replaced file counts as new and carries its source folder.
        EXPECT_EQ(Folder.FilesT->FieldByName(QStringLiteral("IsNew"))->AsBoolean(), c.answer == mrYes);
        EXPECT_EQ(Field("FromPath"), c.answer == mrYes ? Files.File("src") + "/" : QString());
        // Hidden entries are counted too, since the temporary files of a copy begin with a dot, as
        // the killed-copy test shows.
        EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden).size(), c.rows.size())
            << "no temporary file is left behind";
    }
}

// A copy that fails over an existing attachment leaves the old one whole.
TEST_F(AttachmentFolderTest, AFailedOverwriteKeepsTheOldFile)
{
    // The source b.txt was never written, so the copy over the existing b fails after the Yes. The
    // exception leaves the old file, adds no row and ends the list before c.txt.
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + "b.txt", "old b");
    Folder.LoadFiles();
    const QString gone = Files.File("src/b.txt");
    Answers << mrYes;
    try {
        Folder.AddFilesFromList({gone, Source("c.txt", "c")});
        ADD_FAILURE() << "the failed copy raised nothing";
    } catch (const Exception &error) {
        // Only a non-empty message is checked, as its text comes from the system.
        EXPECT_FALSE(QString::fromUtf8(error.what()).isEmpty()) << "the system's text";
    }
    EXPECT_EQ(ReadFile(Folder.Path() + "b.txt"), "old b");
    EXPECT_EQ(Rows(), QStringList({"b.txt"}));
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"b.txt"}));
}

// Choosing the attachment itself as the file to add changes nothing.
TEST_F(AttachmentFolderTest, TheAttachmentItselfAsSourceChangesNothing)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + "b.txt", "old b");
    Folder.LoadFiles();
    // Offering the attachment's own path asks nothing and leaves it as it was; the rest of the
    // list is still added.
    Folder.AddFilesFromList({Folder.Path() + "b.txt", Source("c.txt", "c")});
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(ReadFile(Folder.Path() + "b.txt"), "old b");
    EXPECT_EQ(Rows(), QStringList({"b.txt", "c.txt"}));
}

TEST_F(AttachmentFolderTest, WithoutTheGrantNothingIsAddedOrDeleted)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + "b.txt", "b");
    Folder.LoadFiles();
    // With Grant false both calls return silently: no question, no copy, no removal.
    Folder.Grant = false;
    Folder.AddFilesFromList({Source("a.txt", "a")});
    Folder.DeleteSelectedFile();
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Rows(), QStringList({"b.txt"}));
    EXPECT_TRUE(QFile::exists(Folder.Path() + "b.txt"));
    EXPECT_FALSE(QFile::exists(Folder.Path() + "a.txt"));
}

TEST_F(AttachmentFolderTest, DeleteAsksThenRemovesTheFileAndItsRow)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    Folder.AddFilesFromList({Source("a.txt", "a"), Source("b.txt", "b")});
    ASSERT_TRUE(Folder.FilesT->Locate(QStringLiteral("Name"), Variant(QStringLiteral("a"))));
    // The first deletion is answered No and changes nothing; the second gets Yes.
    Answers << mrNo << mrYes;
    Folder.DeleteSelectedFile();
    EXPECT_TRUE(QFile::exists(Folder.Path() + "a.txt"));
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.txt"}));

    ASSERT_TRUE(Folder.FilesT->Locate(QStringLiteral("Name"), Variant(QStringLiteral("a"))));
    Folder.DeleteSelectedFile();
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_EQ(Asked[1].Text, "Biztosan törli a \"a.txt\" dokumentumot?");
    EXPECT_EQ(Asked[1].Buttons, TMsgDlgButtons({TMsgDlgBtn::Yes, TMsgDlgBtn::No}));
    EXPECT_FALSE(QFile::exists(Folder.Path() + "a.txt"));
    EXPECT_TRUE(QFile::exists(Folder.Path() + "b.txt"));
    EXPECT_EQ(Rows(), QStringList({"b.txt"}));

    // An empty list asks nothing.
    Folder.FilesT->First();
    // The Yes deletes b; the second call, on the now empty list, asks nothing, so three questions
    // in all.
    Answers << mrYes;
    Folder.DeleteSelectedFile();
    Folder.DeleteSelectedFile();
    EXPECT_EQ(Asked.size(), 3);
    EXPECT_TRUE(Folder.FilesT->IsEmpty());
}

TEST_F(AttachmentFolderTest, OpenHandsTheCurrentFileToTheDesktopsOpener)
{
    QList<TShellRequest> requests;
    TShellResult answer;
    SetShellHandler([&](const TShellRequest &request) {
        requests << request;
        return answer;
    });
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    // With no row to act on nothing is handed to the shell.
    Folder.OpenSelectedFile();
    EXPECT_TRUE(requests.isEmpty()) << "nothing to open";
    Folder.AddFilesFromList({Source("a.txt", "a")});
    Folder.OpenSelectedFile();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Action, TShellAction::Open);
    // A copy of it that no user of the shared folder can change.
    const QString handed = requests[0].Address.toLocalFile();
    EXPECT_EQ(QFileInfo(handed).fileName(), "a.txt");
    EXPECT_NE(handed, Folder.Path() + "a.txt");
    EXPECT_EQ(ReadFile(handed), "a");
    EXPECT_TRUE(Asked.isEmpty());

    // The desktop's failure is told with its reason.
    answer = {QStringLiteral("nincs hozzá alkalmazás")};
    Answers << mrOk;
    Folder.OpenSelectedFile();
    ASSERT_EQ(Asked.size(), 1);
    // By its name in the list, not the folder of the attachments.
    EXPECT_EQ(Asked[0].Text, QStringLiteral("A \"a.txt\" nem nyitható meg: nincs hozzá alkalmazás"));
    EXPECT_EQ(Asked[0].Type, TMsgDlgType::Error);
    EXPECT_EQ(Asked[0].Buttons, TMsgDlgButtons({TMsgDlgBtn::OK}));
}

// An attachment that is a program is not opened, and the user is told so;
// a damaged document is not opened either, and the user is told that its
// content is not what its name says, not that it is a program. Both are
// named as the list shows them, not by the attachments' folder.
TEST_F(AttachmentFolderTest, AnAttachedProgramOrDamagedDocumentIsNotOpened)
{
    // Counts hand-overs; it must stay zero, since neither file may reach the opener.
    int handed = 0;
    SetShellHandler([&handed](const TShellRequest &) {
        ++handed;
        return TShellResult{};
    });
    struct Case {
        const char *Name;
        QByteArray Content;
        const char *Told;
    };
    // A shell script named as a PDF, and content that does not match its name; each gets its own
    // Error message.
    const Case cases[] = {
        {"szamla.pdf", "#!/bin/sh\nrm -rf ~\n", "A \"szamla.pdf\" fájl program, ezért nem nyitható meg."},
        {"szkennelt számla.pdf", QByteArray("\x13\x9A\xFE\x01\x77\x00\xC3\x88\x10\x42", 10),
         "A \"szkennelt számla.pdf\" fájl tartalma nem az, amire a neve utal, ezért nem nyitható meg."},
    };
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    for (const Case &c : cases) {
        // The added file becomes the current row that OpenSelectedFile acts on.
        Folder.AddFilesFromList({Source(QString::fromUtf8(c.Name), c.Content)});
        Asked.clear();
        Answers << mrOk;
        Folder.OpenSelectedFile();
        ASSERT_EQ(Asked.size(), 1) << c.Name;
        EXPECT_EQ(Asked[0].Text, QString::fromUtf8(c.Told));
        EXPECT_EQ(Asked[0].Type, TMsgDlgType::Error);
    }
    EXPECT_EQ(handed, 0);
}

// The copy takes the source's modification time to the millisecond, and ModifyDate shows it.
// Creation records the copying, no earlier than two seconds before the add.
TEST_F(AttachmentFolderTest, ACopyKeepsTheDocumentsOwnDate)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    const QString source = Source("szerződés.pdf", "pdf");
    const QDateTime written(QDate(2021, 4, 30), QTime(16, 45, 12, 250));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    Folder.AddFilesFromList({source});
    const QString copy = Folder.Path() + "szerződés.pdf";
    EXPECT_EQ(QFileInfo(copy).lastModified(), written);
    EXPECT_EQ(Folder.FilesT->FieldByName(QStringLiteral("ModifyDate"))->AsDateTime(), TDateTime::FromDateTime(written));
    EXPECT_GE(Folder.FilesT->FieldByName(QStringLiteral("Creation"))->AsDateTime().ToDateTime(), before)
        << "copied now";

    // Listed again later, the dates are the same.
    Folder.LoadFiles();
    EXPECT_EQ(Folder.FilesT->FieldByName(QStringLiteral("ModifyDate"))->AsDateTime(), TDateTime::FromDateTime(written));

    // Replacing it takes the new document's date.
    const QDateTime newer(QDate(2023, 1, 2), QTime(8, 0));
    const QString second = Files.File("second");
    QDir().mkpath(second);
    WriteFile(second + "/szerződés.pdf", "new pdf");
    {
        QFile file(second + "/szerződés.pdf");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(newer, QFileDevice::FileModificationTime));
    }
    Answers << mrYes;
    Folder.AddFilesFromList({second + "/szerződés.pdf"});
    EXPECT_EQ(QFileInfo(copy).lastModified(), newer);
    EXPECT_EQ(ReadFile(copy), "new pdf");
}

// A private document replaced stays private; a read-only one is not
// replaced, and the user is told.
TEST_F(AttachmentFolderTest, AReplacedDocumentKeepsItsModeAndAReadOnlyOneIsKept)
{
    // titkos.txt is private to its owner and védett.txt is read-only for everyone. The replaced
    // private file keeps its owner-only mode; Qt also reports ReadUser and WriteUser because the
    // test runs as the owner. The read-only one raises this message and keeps its content.
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + "titkos.txt", "old secret");
    WriteFile(Folder.Path() + "védett.txt", "old kept");
    ASSERT_TRUE(QFile::setPermissions(Folder.Path() + "titkos.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(Folder.Path() + "védett.txt",
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Folder.LoadFiles();
    // One Yes for each overwrite question.
    Answers << mrYes << mrYes;
    Folder.AddFilesFromList({Source("titkos.txt", "new secret")});
    EXPECT_EQ(ReadFile(Folder.Path() + "titkos.txt"), "new secret");
    EXPECT_EQ(QFile::permissions(Folder.Path() + "titkos.txt"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    try {
        Folder.AddFilesFromList({Source("védett.txt", "new")});
        ADD_FAILURE() << "a read-only document was replaced";
    } catch (const Exception &error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("A \"%1védett.txt\" csak olvasható, ezért nem írható felül.").arg(Folder.Path()));
    }
    EXPECT_EQ(ReadFile(Folder.Path() + "védett.txt"), "old kept");
    EXPECT_EQ(Rows(), QStringList({"titkos.txt", "védett.txt"}));
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing left beside them";
}

// A file copied from an old archive, its name in Latin-2: listed with a
// replacement character, asked about when offered again, opened and
// deleted by its own bytes.
TEST_F(AttachmentFolderTest, AFileWhoseNameIsNotUtf8IsListedOpenedAndDeleted)
{
    // The name's last letter is written as a single raw byte, so it is not valid UTF-8. Listing
    // shows U+FFFD in its place, while opening, asking and deleting still reach the file by its
    // bytes.
    QList<TShellRequest> requests;
    SetShellHandler([&requests](const TShellRequest &request) {
        requests << request;
        return TShellResult{};
    });
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    const QByteArray raw = QFile::encodeName(Folder.Path()) + "sz\xE1mla.pdf";
    {
        // POSIX calls take the raw bytes as the name, which the QString-based helpers above could
        // not express.
        const int handle = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(::write(handle, "%PDF-1.4\n", 9), 9);
        ::close(handle);
    }
    WriteFile(Folder.Path() + "b.txt", "b");
    Folder.LoadFiles();
    EXPECT_EQ(Rows(), QStringList({"b.txt", QStringLiteral("sz\uFFFDmla.pdf")}));
    Folder.FilesT->Last();
    EXPECT_EQ(Field("Name"), QStringLiteral("sz\uFFFDmla"));
    EXPECT_EQ(Field("Ext"), ".pdf");
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("ModifyDate"))->IsNull());

    Folder.OpenSelectedFile();
    ASSERT_EQ(requests.size(), 1);
    // The copy handed over has the displayed name and the file's own content.
    EXPECT_EQ(QFileInfo(requests[0].Address.toLocalFile()).fileName(), QStringLiteral("sz\uFFFDmla.pdf"));
    EXPECT_EQ(ReadFile(requests[0].Address.toLocalFile()), "%PDF-1.4\n");

    // The same name offered again is asked about as the list shows it.
    const QByteArray offered = QFile::encodeName(Files.File(QStringLiteral("src"))) + "/sz\xE1mla.pdf";
    {
        const int handle = ::open(offered.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(handle, 0);
        ::close(handle);
    }
    Answers << mrNo;
    // FileNameFromBytes turns the raw path into the string the folder takes.
    Folder.AddFilesFromList({FileNameFromBytes(offered)});
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("A \"sz\uFFFDmla.pdf\" dokumentum már létezik. Felülírja?"));
    Asked.clear();
    struct stat kept {};
    ASSERT_EQ(::stat(raw.constData(), &kept), 0);
    // No was answered, so the nine bytes written above are untouched.
    EXPECT_EQ(kept.st_size, 9) << "the attached document stays as it was";
    EXPECT_EQ(Rows(), QStringList({"b.txt", QStringLiteral("sz\uFFFDmla.pdf")}));

    Folder.FilesT->Last();
    Answers << mrYes;
    Folder.DeleteSelectedFile();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Biztosan törli a \"sz\uFFFDmla.pdf\" dokumentumot?"));
    struct stat status {};
    // lstat fails once no entry of that name remains.
    EXPECT_NE(::lstat(raw.constData(), &status), 0) << "the file is gone";
    EXPECT_EQ(Rows(), QStringList({"b.txt"}));
}

// Copies the file (the first argument) to the target (the second).
TP_CHILD_ENTRY(CopyForAttachment)
{
    // Runs in a child process; "copied" is printed and flushed only after CopyFileReplacing
    // returns.
    CopyFileReplacing(arguments.value(0), arguments.value(1));
    std::printf("copied\n");
    std::fflush(stdout);
    return 0;
}

// A copy killed part-way: while its process runs, its file is not listed
// and stays, whatever date it carries; once the process is gone, reading
// the folder removes it.
TEST_F(AttachmentFolderTest, ACopyKilledPartWayIsNeverListedAndItsFileGoes)
{
    // A 128 MB copy in a child is stopped with SIGSTOP as soon as its temporary ".tp-" file
    // appears. That file's time is set years back so its age decides nothing. While the child
    // lives, listing skips and keeps the file; after SIGKILL and the child's end, the next listing
    // removes it, and the target never appears.
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + "a.txt", "a");
    // Long to write: the copy is stopped the moment its file appears.
    const QString big = Source("nagy.pdf", QByteArray(128 << 20, 'x'));
    tptest::FolderWatch watch(Folder.Path());
    tptest::RunningProgram child(
        tptest::ChildCommand(QStringLiteral("CopyForAttachment"), {big, Folder.Path() + "nagy.pdf"}));
    const QString made = watch.NextMade();
    child.Signal(SIGSTOP);
    ASSERT_TRUE(made.startsWith(QStringLiteral(".tp-"))) << made.toStdString();
    const QString left = Folder.Path() + made;
    // The two utimensat entries: access time left unchanged, modification time set three 365-day
    // years back.
    const timespec yearsAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3 * 365 * 24 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(left).constData(), yearsAgo, 0), 0);

    Folder.LoadFiles();
    EXPECT_EQ(Rows(), QStringList({"a.txt"}));
    EXPECT_TRUE(QFileInfo::exists(left)) << "a copy under way keeps its file";

    child.Signal(SIGKILL);
    child.Ended();
    EXPECT_TRUE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(Folder.Path() + "nagy.pdf"));
    Folder.LoadFiles();
    EXPECT_EQ(Rows(), QStringList({"a.txt"}));
    EXPECT_FALSE(QFileInfo::exists(left)) << "the killed copy's file is removed";
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt"}));
}

// The copy of the document to open is made while the user is shown the
// wait, and handed to the opener after it; a document opened again
// unchanged is not copied again.
TEST_F(AttachmentFolderTest, TheDocumentIsCopiedWhileTheUserIsShownTheWait)
{
    // Wait is replaced by a recorder that runs the work inline, so the order shows the copy
    // finishing before the hand-over. A second opening of the unchanged document shows the same
    // wait and hands over the same copy path.
    QStringList events;
    SetShellHandler([&events](const TShellRequest &request) {
        events << QStringLiteral("handed ") + request.Address.toLocalFile();
        return TShellResult{};
    });
    Folder.Wait = [&events](const QString &text, const std::function<void()> &work) {
        events << QStringLiteral("wait: ") + text;
        work();
        events << QStringLiteral("done");
    };
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    Folder.AddFilesFromList({Source("a.txt", "a")});
    Folder.OpenSelectedFile();
    ASSERT_EQ(events.size(), 3) << events.join(u'\n').toStdString();
    EXPECT_EQ(events[0], "wait: A dokumentum megnyitása folyamatban, kérem, várjon...");
    EXPECT_EQ(events[1], "done");
    ASSERT_TRUE(events[2].startsWith("handed "));
    const QString copy = events[2].mid(7);
    EXPECT_EQ(ReadFile(copy), "a");
    Folder.OpenSelectedFile();
    EXPECT_EQ(events.mid(3), QStringList({events[0], "done", "handed " + copy}));
    EXPECT_TRUE(Asked.isEmpty());
}

// The documents of record 12 of "SZLA" beside a program in the folder (the
// first argument), their document nagy.pdf opened as the documents window
// opens it, with the wait. The program is sent a termination signal
// "during" the copy, which starts once the wait dialog shows, or "after"
// it, before the hand-over. Reports how the opening ended, what the user
// was told, what reached the opener, whether the wait showed when the
// signal came, how many bytes a copy under way had written when it stopped
// (0 for none) and in how many milliseconds after the signal the opening
// ended.
TP_CHILD_ENTRY(OpenAttachmentSignalled)
{
    // The documents lie under HOT_Docs beside the program path given here. Ask and the shell
    // handler are counted, and a 10 ms timer watches for a visible TWaitDlg. For "during" the work
    // waits up to 20 s for that dialog, then arms SignalDuringWrite in the temp folder. For
    // "after" it sends itself SIGTERM once the work returns and waits up to 10 s for
    // TerminationRequested().
    const QString folder = arguments.value(0);
    const bool during = arguments.value(1) == QLatin1String("during");
    SetProgramPath(folder + QStringLiteral("/hot.exe"));
    Session().SystemCode = QStringLiteral("HOT");
    TQLTranslate texts;
    TAttachmentFolder attachments(texts);
    attachments.SetGroupCode(QStringLiteral("SZLA"));
    attachments.SetFolderID(QStringLiteral("12"));
    attachments.LoadFiles();
    QStringList told;
    attachments.Ask = [&told](const QString &text, TMsgDlgType, TMsgDlgButtons) {
        told << text;
        return mrOk;
    };
    int handed = 0;
    SetShellHandler([&handed](const TShellRequest &) {
        ++handed;
        return TShellResult{};
    });
    // Atomic because the timer sets it while the work, running beside the event loop, reads it.
    std::atomic<bool> waitShown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&waitShown] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TWaitDlg *>(window); wait && wait->isVisible())
                waitShown = true;
    });
    look.start(10);
    bool shownAtSignal = false;
    std::optional<tptest::SignalDuringWrite> signal;
    std::chrono::steady_clock::time_point signalled;
    attachments.Wait = [&](const QString &text, const std::function<void()> &work) {
        RunWithWait(text, [&] {
            if (during) {
                const QDeadlineTimer deadline(20000);
                while (!waitShown && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                shownAtSignal = waitShown;
                signal.emplace(QDir::tempPath());
            }
            work();
            if (!during) {
                shownAtSignal = waitShown;
                signalled = std::chrono::steady_clock::now();
                ::kill(::getpid(), SIGTERM);
                // The library's own thread takes the signal.
                const QDeadlineTimer deadline(10000);
                while (!TerminationRequested() && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    };
    QString ended;
    try {
        attachments.OpenSelectedFile();
        ended = QStringLiteral("opened");
    } catch (const EAbort &) {
        ended = QStringLiteral("given up");
    }
    const auto end = std::chrono::steady_clock::now();
    qint64 written = 0;
    if (signal) {
        // Exit code 2 without printing "done" when the signal was never sent, so the parent's
        // check fails.
        if (!signal->Sent())
            return 2;
        signalled = signal->When();
        written = signal->Written();
    }
    // One value per line in the order the parent reads them, then "done".
    std::printf("%s\ntold: %s\nhanded %d\nwait shown %s\nwritten %lld\nms %lld\ndone\n", qUtf8Printable(ended),
                qUtf8Printable(told.join(u' ')), handed, shownAtSignal ? "yes" : "no", static_cast<long long>(written),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - signalled).count()));
    std::fflush(stdout);
    return 0;
}

// A termination signal while the document to open is copied on its thread
// with the wait dialog shown, and one that comes after the copy, before the
// hand-over: the opening is given up at once without a word, the opener gets
// nothing, and the copy goes with its folders (before, the copy ran to its
// end and the document was opened all the same).
TEST(AttachmentFolderSignal, ATerminationSignalWhileADocumentIsOpeningOpensNothing)
{
    struct Case {
        const char *When;
        int Megabytes;
        // The signal came while the wait dialog showed (after a short copy
        // it may not have shown yet).
        bool WhileTheWaitShows;
    };
    // The 512 MB document is long enough to be caught mid-copy; 1 MB finishes before the later
    // signal.
    for (const Case &c : {Case{"during", 512, true}, Case{"after", 1, false}}) {
        tptest::TempDir dir;
        dir.WriteBig(QStringLiteral("HOT_Docs/SZLA/12/nagy.pdf"), "%PDF-1.4\n", c.Megabytes);
        const QString temporary = dir.File(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(temporary));
        // TMPDIR points the child's temporary files into this case's own folder, so what remains
        // there can be inspected afterwards.
        tptest::RunningProgram child(
            tptest::ChildCommand(QStringLiteral("OpenAttachmentSignalled"), {dir.Path(), QString::fromLatin1(c.When)}),
            {QStringLiteral("TMPDIR=") + temporary});
        ASSERT_TRUE(child.Says("done")) << c.When << ": " << child.Output().toStdString();
        const QList<QByteArray> lines = child.Output().split('\n');
        ASSERT_GE(lines.size(), 6) << c.When;
        EXPECT_EQ(lines[0], "given up") << c.When;
        EXPECT_EQ(lines[1], "told: ") << c.When;
        EXPECT_EQ(lines[2], "handed 0") << c.When;
        // Only the during case knows the wait was showing; a short copy may end before the dialog
        // appears.
        if (c.WhileTheWaitShows) {
            EXPECT_EQ(lines[3], "wait shown yes") << c.When;
        }
        ASSERT_TRUE(lines[4].startsWith("written ")) << c.When;
        // Megabytes << 20 is the document's size in bytes (512 gives 536870912); a written count
        // below it shows the copy stopped.
        EXPECT_LT(lines[4].mid(8).toLongLong(), qint64(c.Megabytes) << 20) << c.When << ": the copy ran to its end";
        ASSERT_TRUE(lines[5].startsWith("ms ")) << c.When;
        EXPECT_LT(lines[5].mid(3).toLongLong(), 2000) << c.When << ": the copy went on";
        EXPECT_EQ(child.Ended(), 0) << c.When;
        // Nothing named tp-megnyitott-* may remain in the case's temporary folder.
        EXPECT_EQ(QDir(temporary).entryList({QStringLiteral("tp-megnyitott-*")}, QDir::AllEntries), QStringList())
            << c.When << ": the copy, its folder and the run's folder go";
    }
}

TEST_F(AttachmentFolderTest, FilesWhoseNamesBeginWithADotAreListedToo)
{
    // Names starting with a dot are listed, first here, and deleted like any other.
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    WriteFile(Folder.Path() + ".rejtett", "h");
    WriteFile(Folder.Path() + "b.txt", "b");
    Folder.LoadFiles();
    EXPECT_EQ(Rows(), QStringList({".rejtett", "b.txt"}));
    Answers << mrYes;
    Folder.FilesT->First();
    Folder.DeleteSelectedFile();
    EXPECT_FALSE(QFile::exists(Folder.Path() + ".rejtett"));
}

// A link planted in the shared folder under an attachment's name: replacing
// the attachment replaces the link, and never the file it points to.
TEST_F(AttachmentFolderTest, OverwritingNeverWritesThroughALink)
{
    // normal.txt is a symbolic link to a file outside the folder. Replacing it leaves a non-link
    // entry with the new content and the target unchanged. Deleting a link removes only the link.
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    ASSERT_TRUE(Folder.PathValid());
    const QString outside = Files.File(QStringLiteral("outside.txt"));
    WriteFile(outside, "someone else's file");
    ASSERT_TRUE(QFile::link(outside, Folder.Path() + "normal.txt"));
    Folder.LoadFiles();
    ASSERT_EQ(Rows(), QStringList({"normal.txt"}));

    Answers << mrYes;
    Folder.AddFilesFromList({Source("normal.txt", "attached")});
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(ReadFile(outside), "someone else's file");
    const QFileInfo entry(Folder.Path() + "normal.txt");
    EXPECT_FALSE(entry.isSymLink()) << "the entry itself was replaced";
    EXPECT_EQ(ReadFile(entry.filePath()), "attached");
    EXPECT_EQ(Rows(), QStringList({"normal.txt"}));

    // Deleting a link removes the link alone.
    ASSERT_TRUE(QFile::link(outside, Folder.Path() + "link.txt"));
    Folder.LoadFiles();
    ASSERT_TRUE(Folder.FilesT->Locate(QStringLiteral("Name"), Variant(QStringLiteral("link"))));
    Answers << mrYes;
    Folder.DeleteSelectedFile();
    EXPECT_FALSE(QFileInfo(Folder.Path() + "link.txt").isSymLink());
    EXPECT_EQ(ReadFile(outside), "someone else's file");
}

// Without a group code and a record id the folder is the base of every
// record's folder: nothing is copied there.
TEST_F(AttachmentFolderTest, WithoutARecordTheFilesAreOnlyListed)
{
    // Blank group and id leave no record. Adding then warns once, copies nothing and lists the
    // files where they are, with FileName the source path, IsNew false and no Creation. Deleting
    // such a row leaves the user's file and asks nothing; an empty add says nothing. Either part
    // alone names a record.
    Open(QString(), QStringLiteral("  "));
    EXPECT_FALSE(Folder.HasRecord());
    const QString a = Source("a.txt", "alpha");
    const QString b = Source(".b", "beta");
    Answers << mrOk;
    Folder.AddFilesFromList({a, b});
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0].Text, "A fájlok nincsenek csatolva: dokumentumot csak egy tétel \"Dokumentumok\" ablakából "
                             "lehet csatolni.");
    EXPECT_EQ(Asked[0].Type, TMsgDlgType::Warning);
    EXPECT_FALSE(QDir(Base).exists()) << "nothing copied, no folder made";
    EXPECT_EQ(Rows(), QStringList({"a.txt", ".b"}));
    Folder.FilesT->First();
    EXPECT_EQ(Field("FileName"), a);
    EXPECT_EQ(Field("FromPath"), Files.File("src") + "/");
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("IsNew"))->AsBoolean());
    EXPECT_TRUE(Folder.FilesT->FieldByName(QStringLiteral("Creation"))->IsNull()) << "not copied";
    EXPECT_FALSE(Folder.FilesT->FieldByName(QStringLiteral("ModifyDate"))->IsNull());

    // The user's own files are not attachments to delete.
    Folder.DeleteSelectedFile();
    EXPECT_EQ(ReadFile(a), "alpha");
    EXPECT_EQ(Asked.size(), 1);
    // An empty list says nothing.
    Folder.AddFilesFromList({});
    EXPECT_EQ(Asked.size(), 1);

    // A group code alone, or an id alone, names a record's folder.
    Open(QStringLiteral("SZLA"), QString());
    EXPECT_TRUE(Folder.HasRecord());
    Open(QString(), QStringLiteral("12"));
    EXPECT_TRUE(Folder.HasRecord());
}

TEST_F(AttachmentFolderTest, FilesDroppedForAnotherRecordAreNotAttachedHere)
{
    // Dropped files are attached only when their group and id match the open record. Another id or
    // a blank record each warns once with its own text and copies nothing.
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    Folder.TakeDroppedFiles(QStringLiteral("SZLA"), QStringLiteral("12"), {Source("a.txt", "a")});
    EXPECT_EQ(Rows(), QStringList({"a.txt"}));
    EXPECT_TRUE(Asked.isEmpty());

    Answers << mrOk << mrOk;
    Folder.TakeDroppedFiles(QStringLiteral("SZLA"), QStringLiteral("13"), {Source("b.txt", "b")});
    Folder.TakeDroppedFiles(QString(), QString(), {Source("c.txt", "c")});
    EXPECT_EQ(Rows(), QStringList({"a.txt"}));
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.txt"}));
    ASSERT_EQ(Asked.size(), 2);
    EXPECT_EQ(Asked[0].Text, "A fájlok nincsenek csatolva: a \"Dokumentumok\" ablak egy másik tétel dokumentumait "
                             "mutatja.");
    EXPECT_EQ(Asked[1].Text, "A fájlok nincsenek csatolva: dokumentumot csak egy tétel \"Dokumentumok\" ablakából "
                             "lehet csatolni.");
    EXPECT_FALSE(QFile::exists(Files.File("docs/SZLA/13/b.txt")));
}

TEST_F(AttachmentFolderTest, SortOrdersByTheFieldBothWays)
{
    Open(QStringLiteral("SZLA"), QStringLiteral("12"));
    Folder.AddFilesFromList({Source("b.txt", "b"), Source("c.doc", "c"), Source("a.pdf", "a")});
    Folder.SortFiles(QStringLiteral("Name"), false);
    EXPECT_EQ(Rows(), QStringList({"a.pdf", "b.txt", "c.doc"}));
    // The second argument reverses the order: by Ext it gives .txt, .pdf, .doc.
    Folder.SortFiles(QStringLiteral("Ext"), true);
    EXPECT_EQ(Rows(), QStringList({"b.txt", "a.pdf", "c.doc"}));
}

} // namespace
