/*
 * Drives the attachments window THOT470 through its setters, buttons, drops and shell hook. It
 * checks the rows of HOT470b's FilesT data set and the files in the record folder under a
 * temporary directory. Make builds each window with group, folder ID and grant, and routes the
 * folder's Ask questions through Asked and Answers, so a test queues its answers before the click
 * that asks. Tests show each window and send it a WindowActivate before checking its list and
 * buttons. Drop tests go through a TMVForm drop target that opens the window modally;
 * WhenTheDocumentsShow inspects it and closes it from a zero-delay timer.
 */
#include "tallyport/framework/attachments/HOT470.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/attachments/AttachmentFolder.h"
#include "tallyport/framework/attachments/HOT470b.h"
#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/framework/forms/MVDropTarget.h"
#include "framework/support/FileDrops.h"
#include "framework/support/AttachmentsSession.h"
#include "framework/support/LoginDatabase.h"
#include "framework/support/MessageDialogAnswerer.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/QtLanguage.h"
#include "tallyport/platform/ui/graphics/Color.h"
#include "tallyport/platform/ui/grids/DataSetModel.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// ASSERT_TRUE in a void helper returns only from this helper on failure; the calling test goes on,
// and its later checks report the missing file.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Sends the activation synchronously instead of waiting for the window system, then flushes events
// posted to the window so work the activation posts has run before the caller checks.
void Activate(QWidget *window)
{
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    QCoreApplication::sendPostedEvents(window);
}

// The rows of the window's list: the fields' texts joined.
QStringList RowsOf(THOT470 &window, const char *field, const char *second = nullptr)
{
    // Walks FilesT from First to Eof, which moves the data set's current row. With `second`, each
    // row is the two field texts joined with no separator; the expected rows such as "a.txt" in
    // the tests are these joins.
    QStringList rows;
    TMemDataSet *table = window.HOT470b->FilesT;
    for (table->First(); !table->Eof(); table->Next())
        rows << table->FieldByName(QString::fromLatin1(field))->AsString()
                    + (second ? table->FieldByName(QString::fromLatin1(second))->AsString() : QString());
    return rows;
}

// A shown framework window whose drops open the documents window.
std::unique_ptr<TMVForm> DropOpener()
{
    // Tests using this owner flush its posted events after a drop, and that is when the documents
    // window comes up. Activating the target last turns it on with both options already set.
    std::unique_ptr<TMVForm> owner(TForm::Create<TMVForm>());
    owner->show();
    TMVDropTarget *target = owner->MvDropTarget();
    target->SetPostDroppedMessage(true);
    target->SetAutoOpenDroppedFilesForm(true);
    target->SetActive(true);
    return owner;
}

// Once a documents window shows modally, `look` sees it activated, and then
// it is closed.
void WhenTheDocumentsShow(const std::function<void(THOT470 &)> &look)
{
    // The zero-delay timer fires inside the modal loop that the drop starts, so by then the window
    // is the active modal widget. A window still waiting for its first activation is activated
    // here so `look` sees its filled list. Setting mrOk ends the modal loop, which lets the drop
    // call return.
    QTimer::singleShot(0, [look] {
        auto *window = qobject_cast<THOT470 *>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "the documents window is not shown";
            return;
        }
        if (window->IsFirstActivate)
            Activate(window);
        look(*window);
        window->SetModalResult(mrOk);
    });
}

// The window of record 12 of group "SZLA", its folder under a temporary one.
class HOT470Test : public ::testing::Test {
protected:
    // Creates src for the source files and keeps the path of folder SZLA/12 with a trailing slash,
    // so tests append file names directly. The folder itself is not created, so tests can check
    // that a window without the grant never makes it.
    void SetUp() override
    {
        QDir().mkpath(Files.File(QStringLiteral("src")));
        Folder = Files.File(QStringLiteral("docs/SZLA/12/"));
    }
    // Checks that no message box was recorded over the whole test, then destroys the window and
    // clears the shell handler some tests replace.
    void TearDown() override
    {
        EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(QStringLiteral("\n")).toStdString();
        Window.reset();
        SetShellHandler({});
    }

    // A new window for the record; its questions are answered from Answers.
    THOT470 &Make(bool grant)
    {
        // Replaces any earlier window, so looping tests get a fresh one per case. An empty Answers
        // queue answers mrCancel, so an unexpected question neither blocks nor agrees. Each
        // question text is kept in Asked.
        Window.reset(TForm::Create<THOT470>());
        Window->SetGroupCode(QStringLiteral("SZLA"));
        Window->SetFolderID(QStringLiteral("12"));
        Window->SetGrant(grant);
        Window->HOT470b->Folder->Ask = [this](const QString &text, TMsgDlgType, TMsgDlgButtons) {
            Asked << text;
            return Answers.isEmpty() ? mrCancel : Answers.dequeue();
        };
        return *Window;
    }
    // Writes a file under src whose content is its own name in UTF-8, and returns the full path
    // for dropping or for AddFiles.
    QString Source(const QString &name)
    {
        const QString path = Files.File(QStringLiteral("src/") + name);
        WriteFile(path, name.toUtf8());
        return path;
    }
    QStringList Rows() { return RowsOf(*Window, "Name", "Ext"); }
    // A button counts only if it is both not hidden and enabled.
    bool Shown(QWidget *button) { return !button->isHidden() && button->isEnabled(); }

    // No error box may show.
    tptest::MessageBoxRecorder Boxes;
    // Provides the login database and the temporary directory. Db and Files are references into
    // it, so Base must stay declared before them, since members initialise in declaration order.
    tptest::AttachmentsSession Base;
    tptest::LoginDatabase &Db = Base.Db;
    tptest::TempDir &Files = Base.Files;
    QString Folder;
    std::unique_ptr<THOT470> Window;
    QStringList Asked;
    QQueue<int> Answers;
};

TEST_F(HOT470Test, TheWindowAndItsList)
{
    THOT470 &window = Make(true);
    EXPECT_EQ(window.Caption(), "Dokumentumok");
    EXPECT_EQ(window.Name(), "HOT470");
    EXPECT_NE(FindFormClass(QStringLiteral("THOT470")), nullptr) << "opened by name";
    EXPECT_EQ(window.CutPanel->Color(), TColor(0xA5C7DE));
    EXPECT_EQ(window.Kil, window.KilepBtn);
    EXPECT_EQ(window.Uj, window.UjBtn);
    EXPECT_EQ(window.Tor, window.TorolBtn);
    // Reads the grid's columns in display order, pairing each title with the FilesT field the
    // column shows.
    const TDataSetModel &model = window.HOT470b->FilesG->Model();
    QStringList titles;
    QStringList fields;
    for (int i = 0; i < model.ColumnCount(); ++i) {
        titles << model.Columns(i)->TitleCaption();
        fields << model.Columns(i)->FieldName();
    }
    EXPECT_EQ(titles, QStringList({"Csatolt dokumentumok", "Típus", "Másolva", "Módosítva", "Innen másolva"}));
    EXPECT_EQ(fields, QStringList({"Name", "Ext", "Creation", "ModifyDate", "FromPath"}));
    EXPECT_TRUE(window.HOT470b->FilesG->ReadOnly());

    // One file already sits in the folder and two come through AddFiles, whose argument is paths
    // joined with CRLF. The folder's file lists first, then the added ones in the order given.
    QDir().mkpath(Folder);
    WriteFile(Folder + "ajánlat.pdf", "pdf");
    window.AddFiles(Source("számla 2024-03.xlsx") + "\r\n" + Source("levél.docx"));
    window.SetTitle(QStringLiteral("A 12. számla dokumentumai"));
    window.show();
    Activate(&window);
    // A title set before the first activation survives it as the caption.
    EXPECT_EQ(window.Caption(), "A 12. számla dokumentumai");
    EXPECT_EQ(Rows(), QStringList({"ajánlat.pdf", "számla 2024-03.xlsx", "levél.docx"}));
    EXPECT_EQ(window.HOT470b->OpenDlgTitle(), "A csatolandó dokumentum kiválasztása");
    // The buttons sit on the panel at the bottom, the list above it.
    EXPECT_EQ(window.CutPanel->geometry().bottom() + 1, window.StatuszSor->y());
    // Each widget's bottom edge plus one is the next one's top, so list, button panel and status
    // bar stack without gaps.
    EXPECT_EQ(window.HOT470b->geometry().bottom() + 1, window.CutPanel->y());
    EXPECT_LT(window.UjBtn->x(), window.TorolBtn->x());
    EXPECT_GT(window.KilepBtn->x(), window.width() / 2);
    tptest::SaveScreenshot(&window, QStringLiteral("hot470.png"));
}

TEST_F(HOT470Test, TheButtonsShowOnlyWithTheGrant)
{
    struct Case {
        bool grant;
        bool withFile;
        bool newShown;
        bool deleteShown;
    };
    // Without the grant neither button shows, even with a file present. With the grant, New always
    // shows and Delete shows only when the folder holds a file.
    const Case cases[] = {
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.grant << c.withFile);
        // Removes the whole docs tree so each case starts with no folder, then writes the file
        // only for the cases that need it.
        QDir(Files.File("docs")).removeRecursively();
        if (c.withFile) {
            QDir().mkpath(Folder);
            WriteFile(Folder + "a.txt", "a");
        }
        THOT470 &window = Make(c.grant);
        window.show();
        Activate(&window);
        EXPECT_EQ(Shown(window.UjBtn), c.newShown);
        EXPECT_EQ(Shown(window.TorolBtn), c.deleteShown);
        // The grant also switches the drop target and Qt's acceptDrops.
        EXPECT_EQ(window.MvDropTarget()->Active(), c.grant);
        EXPECT_EQ(window.acceptDrops(), c.grant);
    }
}

TEST_F(HOT470Test, DeletingTheLastFileHidesTheDeleteButton)
{
    QDir().mkpath(Folder);
    WriteFile(Folder + "a.txt", "a");
    THOT470 &window = Make(true);
    window.show();
    Activate(&window);
    ASSERT_TRUE(Shown(window.TorolBtn));
    // Queues Yes for the delete confirmation that the click asks through the folder's Ask hook.
    Answers << mrYes;
    window.TorolBtn->click();
    EXPECT_EQ(Asked, QStringList({"Biztosan törli a \"a.txt\" dokumentumot?"}));
    EXPECT_FALSE(QFile::exists(Folder + "a.txt"));
    EXPECT_FALSE(Shown(window.TorolBtn));
    // Taking the grant away hides the new button too.
    window.SetGrant(false);
    EXPECT_FALSE(Shown(window.UjBtn));
    EXPECT_FALSE(window.MvDropTarget()->Active());
}

TEST_F(HOT470Test, FilesDroppedOnTheWindowAreAdded)
{
    THOT470 &window = Make(true);
    window.show();
    Activate(&window);
    // DropFiles returns true when the window accepts the drop. The files are copied into the
    // record folder and listed in drop order.
    EXPECT_TRUE(tptest::DropFiles(&window, {Source("a.txt"), Source("b.pdf"), Source("c.doc")}));
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.pdf", "c.doc"}));
    EXPECT_TRUE(QFile::exists(Folder + "b.pdf"));
    EXPECT_TRUE(Shown(window.TorolBtn));

    // An existing one is asked about; No leaves it and goes on.
    Answers << mrNo;
    EXPECT_TRUE(tptest::DropFiles(&window, {Source("d.txt"), Source("a.txt"), Source("e.txt")}));
    EXPECT_EQ(Asked, QStringList({"A \"a.txt\" dokumentum már létezik. Felülírja?"}));
    // a.txt keeps its first place and is not listed twice; the new files follow at the end in drop
    // order.
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.pdf", "c.doc", "d.txt", "e.txt"}));
}

TEST_F(HOT470Test, WithoutTheGrantADropDoesNothing)
{
    THOT470 &window = Make(false);
    window.show();
    Activate(&window);
    // A window without the grant refuses the drop, so no row is added and the record folder is
    // never created.
    EXPECT_FALSE(tptest::DropFiles(&window, {Source("a.txt")}));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(QDir(Folder).exists());
}

TEST_F(HOT470Test, TheNewButtonAddsTheFilesChosenInTheDialog)
{
    // Qt's own dialog speaks the program's language, as in the programs.
    const auto english = qScopeGuard(RemoveQtHungarian);
    // The guard removes the Qt translation at scope exit, even when an assertion returns early.
    InstallQtHungarian();
    THOT470 &window = Make(true);
    window.show();
    Activate(&window);
    const QString chosen = Source("választott.txt");
    // A dialog nobody answers is closed.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the file dialog was not answered";
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    // After 5 seconds the guard reports a failure and rejects whatever dialog is modal, so a stuck
    // dialog cannot hang the test.
    guard.start(5000);
    QString title;
    QStringList buttons;
    QString fileNameLabel;
    // Runs inside the dialog's own modal loop that the click starts. It records what the dialog
    // shows, then accepts with the path typed into the file name edit.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            return;
        }
        title = dialog->windowTitle();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            buttons << button->text();
        fileNameLabel = dialog->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text();
        tptest::SaveScreenshot(dialog, QStringLiteral("hot470-dialog.png"));
        // Typed in, as the user may.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(chosen);
        // The cast to QDialog makes accept callable from here. The call is virtual, so the file
        // dialog's own accept still runs and takes the typed name.
        static_cast<QDialog *>(dialog)->accept();
    });
    window.UjBtn->click();
    EXPECT_EQ(title, "A csatolandó dokumentum kiválasztása");
    EXPECT_TRUE(buttons.contains("Csatol")) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains("Mégse")) << buttons.join('|').toStdString();
    EXPECT_EQ(fileNameLabel, "Fájl &neve:");
    EXPECT_EQ(Rows(), QStringList({"választott.txt"}));
    EXPECT_TRUE(QFile::exists(Folder + "választott.txt"));

    // Cancelling the dialog adds nothing.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    window.UjBtn->click();
    EXPECT_EQ(Rows(), QStringList({"választott.txt"}));
}

TEST_F(HOT470Test, ATitleGivenForTheDialogStays)
{
    THOT470 &window = Make(true);
    window.SetOpenDlgTitle(QStringLiteral("A szerződés kiválasztása"));
    window.SetNameColTitle(QStringLiteral("Szerződések"));
    window.show();
    Activate(&window);
    // Titles set before showing are not replaced by the defaults when the window is first
    // activated.
    EXPECT_EQ(window.OpenDlgTitle(), "A szerződés kiválasztása");
    EXPECT_EQ(window.NameColTitle(), "Szerződések");
}

TEST_F(HOT470Test, ADoubleClickOpensTheFileAndATitleClickSorts)
{
    QList<TShellRequest> requests;
    // Catches shell requests instead of opening anything, and returns an empty TShellResult for
    // each one.
    SetShellHandler([&requests](const TShellRequest &request) {
        requests << request;
        return TShellResult{};
    });
    QDir().mkpath(Folder);
    for (const char *name : {"b.txt", "c.doc"})
        WriteFile(Folder + QString::fromLatin1(name), name);
    WriteFile(Folder + "a.pdf", "%PDF-1.4\n");
    THOT470 &window = Make(false);
    window.show();
    Activate(&window);
    TExDBGrid *grid = window.HOT470b->FilesG;
    // Lets the grid lay out its rows so that visualRect gives the real cell of row 0, which holds
    // a.pdf.
    QCoreApplication::processEvents();
    const QPoint cell = grid->visualRect(grid->Model().index(0, 0)).center();
    // Only the left button double-clicks.
    QTest::mouseDClick(grid->viewport(), Qt::RightButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::MiddleButton, {}, cell);
    EXPECT_TRUE(requests.isEmpty());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(requests.size(), 1);
    // A copy of it, which no one else can change.
    const QString handed = requests[0].Address.toLocalFile();
    EXPECT_EQ(QFileInfo(handed).fileName(), "a.pdf");
    // The copy handed to the shell lies outside the record folder. A slash is appended because
    // Folder ends in one.
    EXPECT_NE(QFileInfo(handed).path() + u'/', Folder);
    QFile copy(handed);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "%PDF-1.4\n");

    // Clicks 5 pixels into the column's header section, both across and down.
    auto clickTitle = [grid](int column) {
        const int x = grid->horizontalHeader()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    // Column 1 is Ext. The first click sorts ascending (c.doc, a.pdf, b.txt) and the second
    // reverses the order.
    clickTitle(1);
    EXPECT_EQ(Rows(), QStringList({"c.doc", "a.pdf", "b.txt"}));
    clickTitle(1);
    EXPECT_EQ(Rows(), QStringList({"b.txt", "a.pdf", "c.doc"}));
}

TEST_F(HOT470Test, AWindowThatOpensItsDropsShowsThemInTheDocumentsWindow)
{
    const std::unique_ptr<TMVForm> owner = DropOpener();
    owner->resize(900, 700);
    // The hook fills the window title and the record's group and folder ID before the window
    // opens; the three unnamed strings stay as given.
    owner->MvDropTarget()->OnBeforeOpenDroppedForm = [](QObject *, QString &title, QString &, QString &,
                                                        QString &group, QString &id) {
        title = QStringLiteral("Behúzott dokumentumok");
        group = QStringLiteral("SZLA");
        id = QStringLiteral("12");
    };
    QStringList rows;
    QString caption;
    bool granted = false;
    bool placed = false;
    WhenTheDocumentsShow([&](THOT470 &window) {
        caption = window.Caption();
        granted = window.Grant();
        // The window's bottom-right corner must match the owner's, which was resized to 900 by 700
        // to leave room for it.
        placed = window.geometry().bottomRight() == owner->geometry().bottomRight();
        rows = RowsOf(window, "Name", "Ext");
        tptest::SaveScreenshot(&window, QStringLiteral("hot470-dropped.png"));
    });
    EXPECT_TRUE(tptest::DropFiles(owner.get(), {Source("a.txt"), Source("b.pdf")}));
    // Delivers the posted drop message, which opens the documents window modally.
    // WhenTheDocumentsShow reads it and closes it before this call returns.
    QCoreApplication::sendPostedEvents(owner.get());
    EXPECT_EQ(caption, "Behúzott dokumentumok");
    EXPECT_TRUE(granted);
    EXPECT_TRUE(placed) << "at the bottom right corner of the window";
    EXPECT_EQ(rows, QStringList({"a.txt", "b.pdf"}));
    EXPECT_TRUE(QFile::exists(Folder + "b.pdf"));
    // Running deferred deletes lets the closed window go, after which no HOT470 window is found
    // open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("HOT470")), nullptr) << "released afterwards";
}

// The documents of record 12 are open already (opened from the menu, not
// modally) when files are dropped for it on another window.
TEST_F(HOT470Test, ADropForTheRecordWhoseDocumentsAreOpenAddsThemThere)
{
    THOT470 &documents = Make(true);
    documents.show();
    Activate(&documents);
    // A QPointer turns null if the window is deleted, so the checks below can tell a released
    // window from a kept one.
    const QPointer<THOT470> open = &documents;
    // group and id are captured by reference, so changing them changes what the hook reports at
    // the next drop.
    QString group = QStringLiteral("SZLA");
    QString id = QStringLiteral("12");
    const std::unique_ptr<TMVForm> owner = DropOpener();
    owner->MvDropTarget()->OnBeforeOpenDroppedForm = [&group, &id](QObject *, QString &, QString &, QString &,
                                                                   QString &AGroupCode, QString &AFolderID) {
        AGroupCode = group;
        AFolderID = id;
    };
    // Each drop flushes the owner's posted message and then deferred deletes, so any window the
    // drop releases is gone before the checks.
    auto drop = [&owner](const QStringList &files) {
        EXPECT_TRUE(tptest::DropFiles(owner.get(), files));
        QCoreApplication::sendPostedEvents(owner.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    drop({Source("a.txt"), Source("b.pdf")});
    ASSERT_FALSE(open.isNull()) << "a window the drop did not open stays";
    EXPECT_TRUE(documents.isVisible());
    EXPECT_EQ(FindOpenWindow(QStringLiteral("HOT470")), &documents);
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.pdf"}));
    EXPECT_TRUE(QFile::exists(Folder + "b.pdf"));
    EXPECT_TRUE(Shown(documents.TorolBtn));

    // For another record, and for none, nothing is attached here; the user
    // is told why.
    id = QStringLiteral("13");
    drop({Source("c.txt")});
    group.clear();
    id.clear();
    drop({Source("d.txt")});
    ASSERT_FALSE(open.isNull());
    // Each refused drop puts one message through the open window's Ask hook. Answers is empty, so
    // each is answered mrCancel.
    EXPECT_EQ(Asked, QStringList({"A fájlok nincsenek csatolva: a \"Dokumentumok\" ablak egy másik tétel "
                                  "dokumentumait mutatja.",
                                  "A fájlok nincsenek csatolva: dokumentumot csak egy tétel \"Dokumentumok\" "
                                  "ablakából lehet csatolni."}));
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.pdf"}));
    // No file is left directly in docs, hidden ones included, and no folder for record 13 is made.
    EXPECT_EQ(QDir(Files.File(QStringLiteral("docs"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QDir(Files.File(QStringLiteral("docs/SZLA/13"))).exists());
}

// Automatic opening without a record: the documents window only lists the
// dropped files, and nothing lands in the base folder where nobody would
// find it.
TEST_F(HOT470Test, ADropOpeningTheDocumentsWithoutARecordCopiesNothing)
{
    const std::unique_ptr<TMVForm> owner = DropOpener();
    // Answers the message dialog this drop shows and keeps its text for the check below.
    tptest::MessageDialogAnswerer answerer;
    QStringList rows;
    bool buttonsHidden = false;
    WhenTheDocumentsShow([&](THOT470 &window) {
        // Without a record the rows carry a FileName field holding the full dropped path, so they
        // equal the source paths.
        rows = RowsOf(window, "FileName");
        buttonsHidden = !Shown(window.UjBtn) && !Shown(window.TorolBtn);
        tptest::SaveScreenshot(&window, QStringLiteral("hot470-norecord.png"));
    });
    const QStringList dropped{Source("a.txt"), Source("b.pdf")};
    EXPECT_TRUE(tptest::DropFiles(owner.get(), dropped));
    QCoreApplication::sendPostedEvents(owner.get());
    EXPECT_EQ(rows, dropped);
    EXPECT_TRUE(buttonsHidden);
    EXPECT_EQ(answerer.Texts(), QStringList({"A fájlok nincsenek csatolva: dokumentumot csak egy tétel "
                                             "\"Dokumentumok\" ablakából lehet csatolni."}));
    EXPECT_FALSE(QDir(Files.File(QStringLiteral("docs"))).exists()) << "nothing copied";
    // The source file stays where it was.
    EXPECT_TRUE(QFile::exists(dropped[0]));
}

TEST_F(HOT470Test, TheDocumentsWindowNeedsAnActiveTargetAndAFrameworkWindow)
{
    // Closes whatever window opens, counting it.
    int opened = 0;
    QTimer closer;
    // Polls every 50 ms, so any documents window shown modally is counted and closed.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *window = qobject_cast<THOT470 *>(QApplication::activeModalWidget())) {
            ++opened;
            window->SetModalResult(mrOk);
        }
    });
    closer.start(50);
    std::unique_ptr<TMVForm> owner(TForm::Create<TMVForm>());
    owner->show();
    // The owner's drop target was never activated, so this call opens nothing.
    owner->MvDropTarget()->OpenDroppedFilesForm(true, true, {}, {}, {}, {}, {}, owner.get());
    EXPECT_EQ(opened, 0) << "the target is off";

    tptest::MessageBoxRecorder boxes;
    QWidget plain;
    // Activating a drop target that sits on a plain QWidget shows a box, and the local recorder
    // records its text.
    TMVDropTarget target(&plain);
    target.SetActive(true);
    EXPECT_EQ(boxes.Texts(), QStringList({"RegisterDragDrop Failed"}));
    // An active target given no framework window opens nothing; given the owner, it opens one
    // window.
    target.OpenDroppedFilesForm(true, true, {}, {}, {}, {}, {}, nullptr);
    EXPECT_EQ(opened, 0) << "no framework window to open it from";
    target.OpenDroppedFilesForm(true, true, {}, {}, {}, {}, {}, owner.get());
    EXPECT_EQ(opened, 1) << "the window given";
}

} // namespace
