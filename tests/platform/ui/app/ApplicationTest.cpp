/*
 * Tests the library's application object and forms on Qt: which form becomes the main one, and how
 * Run ends on Terminate, on the main form closing, on a close or error in the show handler, or on
 * a termination signal. It also tests how such a signal ends message boxes and modal windows, and
 * then form geometry and border flags, ownership apart from parentage, the screen cursor, key
 * preview, zoom, the clipboard and system icons. TearDown puts the application back in its startup
 * state after each test. RunWithGuard runs the loop under a five-second timer and reports how long
 * Run took.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/graphics/SystemIcons.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace tp;

namespace {

// Records its handlers; can close itself from the show handler (as a window
// whose connection failed does) or fail there.
class ProbeForm : public TForm {
public:
    QStringList Events;
    bool CloseOnShow = false;
    bool FailOnShow = false;
    // Starts true, so the check that it is false fails unless FormCreate really ran while the form
    // was hidden.
    bool VisibleAtCreate = true;

protected:
    void FormCreate() override
    {
        VisibleAtCreate = isVisible();
        Events << "create";
    }
    void FormShow() override
    {
        Events << "show";
        // The throw comes before the close, so a show handler that fails never closes its window.
        if (FailOnShow)
            throw EDatabaseError("Table unknown");
        if (CloseOnShow)
            Close();
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after every test. Tests that end the loop or set a main form leave the application
        // terminated. The next test's first CreateForm and its loops need the startup state back.
        Application().RestoreStartupState();
        // ScreenCursorOverridesEveryWindow expects no override cursor at its start, so one left by
        // an earlier test would fail it.
        Screen().SetCursor(crDefault);
    }
    // A guard so that a broken loop fails the test instead of hanging it.
    static void RunWithGuard(qint64 &elapsed)
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            // Run ends with the guard's exit, and elapsed is then at least 5000. A guarded run
            // therefore also fails every elapsed < 4000 check.
            ADD_FAILURE() << "message loop did not end";
            QApplication::exit(1);
        });
        guard.start(5000);
        QElapsedTimer clock;
        clock.start();
        Application().Run();
        elapsed = clock.elapsed();
    }
};

} // namespace

TEST_F(ApplicationTest, FirstCreatedFormIsTheMainFormAndCreateRunsOnce)
{
    auto *main = Application().CreateForm<ProbeForm>();
    auto *other = Application().CreateForm<ProbeForm>();
    // Only the first CreateForm sets the main form. The second leaves it as it was.
    EXPECT_EQ(Application().MainForm(), main);
    EXPECT_EQ(main->Events, QStringList({"create"}));
    EXPECT_FALSE(main->VisibleAtCreate);
    delete other;
    delete main;
}

TEST_F(ApplicationTest, TerminateBeforeTheLoopRunsEndsRunAtOnce)
{
    auto *main = Application().CreateForm<ProbeForm>();
    // Terminate comes before Run. Run still shows the main form once, as the "show" event proves,
    // and then returns.
    Application().Terminate();
    qint64 elapsed = 0;
    RunWithGuard(elapsed);
    EXPECT_LT(elapsed, 4000);
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(main->Events, QStringList({"create", "show"}));
    delete main;
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsTheLoop)
{
    auto *main = Application().CreateForm<ProbeForm>();
    // The close is queued with main as its context, so it is dropped if main is deleted first.
    QTimer::singleShot(50, main, [main] { main->Close(); });
    qint64 elapsed = 0;
    RunWithGuard(elapsed);
    EXPECT_LT(elapsed, 4000);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(Application().Terminated());
    delete main;
}

TEST_F(ApplicationTest, CloseFromTheShowHandlerEndsTheProgram)
{
    auto *main = Application().CreateForm<ProbeForm>();
    // The close happens inside FormShow, before the loop has begun waiting, and Run must still
    // end.
    main->CloseOnShow = true;
    qint64 elapsed = 0;
    RunWithGuard(elapsed);
    EXPECT_LT(elapsed, 4000);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->Events, QStringList({"create", "show"}));
    delete main;
}

TEST_F(ApplicationTest, ErrorOfTheShowHandlerGoesToTheErrorDisplayAndTheWindowStays)
{
    tptest::MessageBoxRecorder boxes;
    Application().SetTitle("Title");
    auto *form = TForm::Create<ProbeForm>();
    form->FailOnShow = true;
    form->show();
    EXPECT_TRUE(form->isVisible());
    // The error display adds a full stop to the exception's message and takes its caption from the
    // application title.
    EXPECT_EQ(boxes.Texts(), QStringList({"Table unknown."}));
    EXPECT_EQ(boxes.Shown()[0].Caption, "Title");
    delete form;
}

namespace {

// Records its closing.
class ClosingProbe : public ProbeForm {
protected:
    void closeEvent(QCloseEvent *event) override
    {
        Events << "close";
        ProbeForm::closeEvent(event);
    }
};

} // namespace

TEST_F(ApplicationTest, ATerminationSignalClosesTheMainWindowAndEndsTheLoop)
{
    for (int signal : {SIGTERM, SIGINT}) {
        auto *main = Application().CreateForm<ClosingProbe>();
        // Sent to the program itself 50 ms into the running loop. Each signal must make the main
        // form's closeEvent run, which "close" records.
        QTimer::singleShot(50, [signal] { ::kill(::getpid(), signal); });
        qint64 elapsed = 0;
        RunWithGuard(elapsed);
        EXPECT_LT(elapsed, 4000) << signal;
        EXPECT_EQ(main->Events, QStringList({"create", "show", "close"})) << signal;
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(Application().Terminated());
        delete main;
        // Without this, the second pass would find the application already terminated and Qt's
        // exit pending from the first signal.
        Application().RestoreStartupState();
    }
}

TEST_F(ApplicationTest, ATerminationSignalEndsAMessageBoxAndNoOtherShows)
{
    auto *main = Application().CreateForm<ClosingProbe>();
    int answer = 0;
    qint64 asked = -1;
    QTimer::singleShot(50, main, [&] {
        // The timer fires about 100 ms later, while the first box's own loop waits.
        QTimer::singleShot(100, [] { ::kill(::getpid(), SIGTERM); });
        // A real box, waiting for a user who does not come.
        answer = MessageBox(QStringLiteral("Biztos?"), QStringLiteral("Próba"), MB_YESNO | MB_ICONQUESTION);
        QElapsedTimer clock;
        clock.start();
        // Once termination is requested, a later box returns at once without waiting. asked stays
        // below 1000 ms, and RunWithGuard would fail the test if the box waited.
        MessageBox(QStringLiteral("Kész."), QStringLiteral("Próba"), MB_OK);
        asked = clock.elapsed();
    });
    qint64 elapsed = 0;
    RunWithGuard(elapsed);
    EXPECT_LT(elapsed, 4000);
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_GE(asked, 0);
    EXPECT_LT(asked, 1000) << "a box after the signal waits for nobody";
    EXPECT_EQ(main->Events, QStringList({"create", "show", "close"}));
    delete main;
}

TEST_F(ApplicationTest, ATerminationSignalBeforeTheLoopEndsAModalWindowAndTheProgram)
{
    auto *main = Application().CreateForm<ClosingProbe>();
    // A modal window of the start-up, as a login dialog is.
    auto *dialog = TForm::Create<ProbeForm>();
    // Sent while ShowModal runs, before Run was ever called.
    QTimer::singleShot(100, [] { ::kill(::getpid(), SIGINT); });
    QElapsedTimer clock;
    clock.start();
    // The signal ends the modal window with mrCancel and marks the application terminated. Run
    // then returns at once.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(Application().Terminated());
    qint64 elapsed = 0;
    RunWithGuard(elapsed);
    EXPECT_LT(elapsed, 4000);
    delete dialog;
    delete main;
}

TEST_F(ApplicationTest, AfterTheStartUpStateIsRestoredEventLoopsRunAgain)
{
    // A signal while no loop runs leaves Qt's exit pending: a later loop
    // would return at once and a modal window would spin.
    auto *dialog = TForm::Create<ProbeForm>();
    QTimer::singleShot(100, [] { ::kill(::getpid(), SIGTERM); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    delete dialog;
    // Undoes the pending exit. Without it, the loop below would return immediately.
    Application().RestoreStartupState();
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    loop.exec();
    // The 200 ms timer ends the loop. At least 150 ms elapsed proves the loop really waited, with
    // some slack for timer jitter.
    EXPECT_GE(clock.elapsed(), 150);
}

TEST_F(ApplicationTest, FixedSizeCentredForm)
{
    TForm form;
    form.SetBorderStyle(TBorderStyle::Single);
    form.SetClientSize(800, 641);
    form.SetPosition(TPosition::ScreenCenter);
    form.SetCaption("Main");
    form.show();
    EXPECT_EQ(form.ClientWidth(), 800);
    EXPECT_EQ(form.ClientHeight(), 641);
    // A Single border makes the size fixed, so the minimum and maximum sizes are equal.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // ScreenCenter places the client area by its size. For example, on a 1920-wide screen x =
    // (1920 - 800) / 2 = 560.
    EXPECT_EQ(form.x(), (Screen().Width() - 800) / 2);
    EXPECT_EQ(form.y(), (Screen().Height() - 641) / 2);
    EXPECT_EQ(form.Caption(), "Main");
}

TEST_F(ApplicationTest, ControlsHaveAnOwnerApartFromTheirParent)
{
    TForm form;
    auto *panel = new TPanel(&form);
    // The parent (the panel) and the owner (the form) are set apart. The label is owned by the
    // form though its parent is the panel.
    panel->SetOwner(&form);
    panel->SetName("pBottom");
    auto *label = new TLabel(panel);
    label->SetOwner(&form);
    label->SetName("lSablon");
    label->SetTag(9);
    EXPECT_EQ(label->parentWidget(), panel);
    EXPECT_EQ(label->Owner(), &form);
    // The lookup ignores case: "LSABLON" finds the label named "lSablon".
    EXPECT_EQ(ComponentModel::FindComponent(&form, "LSABLON"), label);
    // The components come in the order SetOwner was called, and the form is not among them.
    EXPECT_EQ(ComponentModel::Components(&form), QList<QObject *>({panel, label}));
    EXPECT_EQ(label->Tag(), 9);
    EXPECT_TRUE(label->inherits("QLabel"));
    EXPECT_STREQ(label->metaObject()->className(), "tp::TLabel");
}

TEST_F(ApplicationTest, ScreenCursorOverridesEveryWindow)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // crSQLWait shows as Qt's wait cursor.
    Screen().SetCursor(crSQLWait);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(Screen().Cursor(), crSQLWait);
    Screen().SetCursor(crHourGlass);
    // Two cursors set in a row and then crDefault must leave no override behind. The test expects
    // none, so calls must not stack the way raw QApplication overrides do.
    Screen().SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_GT(Screen().Width(), 0);
    EXPECT_GT(Screen().Height(), 0);
}

TEST_F(ApplicationTest, ADialogIsCentredOnTheMainWindowOrElseOnTheScreen)
{
    TForm main;
    main.setGeometry(100, 80, 600, 400);
    main.show();
    TForm dialog;
    dialog.SetBorderStyle(TBorderStyle::Dialog);
    dialog.SetClientSize(200, 100);
    dialog.SetPosition(TPosition::MainFormCenter);

    // Without a main window: the screen.
    dialog.show();
    // With no main form, MainFormCenter falls back to the screen. On 1920x1080, for example, that
    // is ((1920 - 200) / 2, (1080 - 100) / 2) = (860, 490).
    EXPECT_EQ(dialog.pos(), QPoint((Screen().Width() - 200) / 2, (Screen().Height() - 100) / 2));
    dialog.hide();

    Application().SetMainForm(&main);
    dialog.show();
    const QRect frame = main.frameGeometry();
    // Centred on the main window's frame, title bar included, not on its client area.
    EXPECT_EQ(dialog.pos(), QPoint(frame.left() + (frame.width() - 200) / 2, frame.top() + (frame.height() - 100) / 2));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(ApplicationTest, BorderIconsAndStayOnTop)
{
    TForm form;
    form.SetBorderStyle(TBorderStyle::Dialog);
    // Turning the system menu off removes the close button and system menu hints but keeps the
    // title.
    form.SetSystemMenu(false);
    form.SetStayOnTop(true);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    form.SetStayOnTop(false);
    form.SetSystemMenu(true);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(ApplicationTest, KeyPreviewSeesEachKeyOnceBeforeTheFocusedControl)
{
    // Takes the letter x; every key it sees is counted.
    class PreviewForm : public TForm {
    public:
        int Previewed = 0;

    protected:
        bool PreviewKeyPress(QKeyEvent *event) override
        {
            ++Previewed;
            return event->key() == Qt::Key_X;
        }
    };
    PreviewForm form;
    auto *edit = new TEdit(&form);
    form.show();
    edit->setFocus();
    form.SetKeyPreview(true);
    // The preview returns true for x, so the edit never gets it. It returns false for y, so y
    // reaches the edit, and the text becomes "y".
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_Y);
    // F5 is not an edit's key: it goes on to the form, still previewed once.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(edit->Text(), "y");
    EXPECT_EQ(form.Previewed, 3);

    // With preview off, x reaches the edit and the count stays at 3.
    form.SetKeyPreview(false);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->Text(), "yx");
    EXPECT_EQ(form.Previewed, 3);
}

TEST_F(ApplicationTest, TheZoomIsTheMainWindowsNagyitasWhenItHasOne)
{
    // With no main form, the zoom is the screen's pixels per inch. The same holds for a main form
    // without the property, or with one that is not a number. Only the integer 120 takes effect.
    EXPECT_EQ(MainFormZoom(), Screen().PixelsPerInch());
    TForm main;
    Application().SetMainForm(&main);
    EXPECT_EQ(MainFormZoom(), Screen().PixelsPerInch());
    main.setProperty("Nagyitas", "large");
    EXPECT_EQ(MainFormZoom(), Screen().PixelsPerInch());
    main.setProperty("Nagyitas", 120);
    EXPECT_EQ(MainFormZoom(), 120);
}

TEST_F(ApplicationTest, ClipboardTextAndSystemIcons)
{
    Clipboard().SetAsText("one\r\ntwo");
    // Line endings come back as they were put in, with "\r\n" kept.
    EXPECT_EQ(Clipboard().AsText(), "one\r\ntwo");
    for (int id : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        const QImage icon = LoadSystemIcon(id);
        // Each of the four standard ids gives a 32x32 image.
        EXPECT_EQ(icon.size(), QSize(32, 32)) << id;
    }
    EXPECT_NE(LoadSystemIcon(IDI_HAND), LoadSystemIcon(IDI_QUESTION));
    // An id other than the four above gives a null image.
    EXPECT_TRUE(LoadSystemIcon(32512).isNull());
}
