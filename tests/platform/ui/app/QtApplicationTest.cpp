/*
 * Tests that TQtApplication, which the test expects qApp to be, catches errors thrown by event
 * handlers, shows them as error boxes with the application title, and keeps the event loop
 * running. FailingControl throws an Exception with the text in Failing from its key, mouse, wheel,
 * paint, timer and message handlers, and counts what it handled. The fixture shows it, sets the
 * title and records boxes through a MessageBoxRecorder. Further tests cover scroll-area viewports,
 * application-wide filters, paint errors, EAbort, Perform, handlers of other threads and thrown
 * values that are not Exceptions. Each text shown ends with a full stop.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunInLoop.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <chrono>
#include <functional>
#include <future>
#include <utility>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A control whose handlers fail while `Failing` holds a text; it counts what it handled.
class FailingControl : public TControl<QWidget> {
public:
    QString Failing;
    // Runs at the start of each paint.
    std::function<void()> WhilePainting;
    int Keys = 0;
    int Paints = 0;
    int Ticks = 0;

    FailingControl()
    {
        resize(120, 40);
        setFocusPolicy(Qt::StrongFocus);
    }
    void Fail() const
    {
        // Throws only while a text is set, so one control serves both failing and working runs.
        if (!Failing.isEmpty())
            throw Exception(Failing);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == TMessageEvent::EventType()) {
            Fail();
            // Reached only if Fail did not throw, so a Perform that returns normally gets 1.
            static_cast<TMessageEvent *>(event)->SetResult(1);
            return true;
        }
        return TControl<QWidget>::event(event);
    }
    void keyPressEvent(QKeyEvent *) override
    {
        Fail();
        ++Keys;
    }
    void mousePressEvent(QMouseEvent *) override { Fail(); }
    void wheelEvent(QWheelEvent *) override { Fail(); }
    void paintEvent(QPaintEvent *) override
    {
        // The painter is already active when WhilePainting runs and when Fail throws.
        QPainter painter(this);
        if (WhilePainting)
            WhilePainting();
        Fail();
        ++Paints;
    }
    void timerEvent(QTimerEvent *) override
    {
        ++Ticks;
        Fail();
    }
};

class QtApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application().SetTitle(QStringLiteral("Próba"));
        Control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Control));
    }
    void TearDown() override { Application().RestoreStartupState(); }

    // Declared before Control, so the recorder is in place for everything the control triggers and
    // is destroyed after it.
    tptest::MessageBoxRecorder Boxes;
    FailingControl Control;
};

} // namespace

TEST_F(QtApplicationTest, EveryProgramRunsOnTheApplicationThatCatchesHandlerErrors)
{
    EXPECT_NE(qobject_cast<TQtApplication *>(qApp), nullptr);
}

TEST_F(QtApplicationTest, AFailingInputHandlerShowsItsErrorOnceAndTheLoopGoesOn)
{
    const struct {
        const char *Name;
        std::function<void(FailingControl &)> Trigger;
    } cases[] = {
        {"key", [](FailingControl &c) { QTest::keyClick(&c, Qt::Key_A); }},
        {"mouse", [](FailingControl &c) { QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(10, 10)); }},
        {"wheel",
         [](FailingControl &c) {
             // Sent directly rather than simulated, with one notch of downward scroll.
             QWheelEvent wheel(QPointF(10, 10), c.mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(&c, &wheel);
         }},
        {"posted message", [](FailingControl &c) { PostMessage(&c, WM_USER + 1); }},
        {"timer",
         [](FailingControl &c) {
             // A 5 ms timer killed after 40 ms ticks several times, and each tick fails.
             const int id = c.startTimer(5);
             QTimer::singleShot(40, &c, [&c, id] { c.killTimer(id); });
         }},
        {"queued call", [](FailingControl &c) { QTimer::singleShot(0, &c, [&c] { c.Fail(); }); }},
    };
    for (const auto &test : cases) {
        Boxes.Clear();
        // Each case gets its own text, so the checks below can tell which handler's error was
        // shown.
        Control.Failing = QStringLiteral("Nem sikerült: %1").arg(QLatin1String(test.Name));
        // A timer that fails on every tick shows one box per tick, as the ticks come.
        const bool ticking = QLatin1String(test.Name) == QLatin1String("timer");
        const int ticksBefore = Control.Ticks;
        EXPECT_TRUE(tptest::RunInLoop([&] { test.Trigger(Control); })) << test.Name;
        // The timer case shows one box per tick it got; every other trigger fails once and must
        // show exactly one box.
        const qsizetype expected = ticking ? Control.Ticks - ticksBefore : 1;
        // At least one tick must have run, or the timer case proves nothing.
        EXPECT_GE(expected, 1) << test.Name;
        EXPECT_EQ(Boxes.Count(), expected) << test.Name;
        for (const TMessageRequest &box : Boxes.Shown()) {
            // The shown text is Failing plus a full stop, e.g. "Nem sikerült: key.".
            EXPECT_EQ(box.Text, Control.Failing + QLatin1Char('.')) << test.Name;
            EXPECT_EQ(box.Caption, "Próba") << test.Name;
            EXPECT_EQ(box.Icon, TMessageIcon::Error) << test.Name;
        }
    }
    // The program goes on: the same control takes the next key.
    Control.Failing.clear();
    const int keys = Control.Keys;
    EXPECT_TRUE(tptest::RunInLoop([this] { QTest::keyClick(&Control, Qt::Key_B); }));
    EXPECT_EQ(Control.Keys, keys + 1);
}

TEST_F(QtApplicationTest, AScrollAreasViewportHandlersAreCaughtAtTheControl)
{
    class FailingArea : public TControl<QScrollArea> {
    public:
        int Presses = 0;

    protected:
        void mousePressEvent(QMouseEvent *) override
        {
            if (++Presses == 1)
                throw Exception(QStringLiteral("A lista nem olvasható"));
        }
    } area;
    area.resize(120, 80);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Clicks go to the viewport, a child widget, yet the error must be caught at the area and
    // shown once; the second press does not throw.
    const QPoint inside = area.viewport()->rect().center();
    EXPECT_TRUE(tptest::RunInLoop([&] {
        QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, inside);
        QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, inside);
    }));
    EXPECT_EQ(Boxes.Texts(), QStringList({"A lista nem olvasható."}));
    // Both presses reached the handler, so the first failure did not stop the next click.
    EXPECT_EQ(area.Presses, 2);
}

TEST_F(QtApplicationTest, AnApplicationWideFilterThatFailsIsCaughtAsAHandler)
{
    class FailingFilter : public QObject {
    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The filter sees every event of the application and throws on F12 only.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12)
                throw Exception(QStringLiteral("Error reading data from the connection"));
            return false;
        }
    } filter;
    qApp->installEventFilter(&filter);
    EXPECT_TRUE(tptest::RunInLoop([this] {
        QTest::keyClick(&Control, Qt::Key_F12);
        QTest::keyClick(&Control, Qt::Key_A);
    }));
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(Boxes.Texts(), QStringList({"Error reading data from the connection."}));
    // The filter's error took its key; the next key reached the control.
    EXPECT_EQ(Control.Keys, 1);
}

TEST_F(QtApplicationTest, APaintErrorShowsAfterThePaintAndOnceUntilTheControlPaintsAgain)
{
    Control.Failing = QStringLiteral("Nincs kép");
    EXPECT_TRUE(tptest::RunInLoop([this] {
        Control.repaint();
        // Nothing is shown inside the paint.
        EXPECT_EQ(Boxes.Count(), 0);
        // Further failing paints, direct and queued, add no second box while the control keeps
        // failing.
        Control.repaint();
        Control.update();
    }));
    EXPECT_EQ(Boxes.Texts(), QStringList({"Nincs kép."}));

    // A good paint ends it; the next failure shows again.
    Control.Failing.clear();
    const int paints = Control.Paints;
    // A successful paint clears the last paint error, so the next failure shows a new box.
    EXPECT_TRUE(tptest::RunInLoop([this] { Control.repaint(); }));
    EXPECT_GT(Control.Paints, paints);
    Control.Failing = QStringLiteral("Nincs kép");
    EXPECT_TRUE(tptest::RunInLoop([this] { Control.repaint(); }));
    EXPECT_EQ(Boxes.Texts(), QStringList({"Nincs kép.", "Nincs kép."}));
}

TEST_F(QtApplicationTest, AnAbortIsSilentAndAPerformedMessageGivesItsErrorToTheSender)
{
    Control.Failing.clear();
    EXPECT_TRUE(tptest::RunInLoop([] { QTimer::singleShot(0, qApp, [] { throw EAbort(QStringLiteral("csendes")); }); }));
    EXPECT_EQ(Boxes.Count(), 0);

    Control.Failing = QStringLiteral("Közvetlen hívás");
    // Perform runs the handler synchronously, so its Exception reaches the caller instead of the
    // error display.
    EXPECT_THROW(Perform(&Control, WM_USER + 1), Exception);
    EXPECT_EQ(Boxes.Count(), 0);
    // Posted, the same message goes to the error display.
    EXPECT_TRUE(tptest::RunInLoop([this] { PostMessage(&Control, WM_USER + 1); }));
    EXPECT_EQ(Boxes.Texts(), QStringList({"Közvetlen hívás."}));
}

TEST_F(QtApplicationTest, AnErrorOfAnotherThreadsHandlerIsShownOnTheUserInterfaceThread)
{
    QThread worker;
    QObject job;
    // The job object lives on the worker thread, so its queued calls run there.
    job.moveToThread(&worker);
    // Posted before the thread starts: Qt hands a posted call over under a lock
    // of its own, which ThreadSanitizer does not see; the start it sees.
    QMetaObject::invokeMethod(&job, [] { throw Exception(QStringLiteral("Háttérhiba")); }, Qt::QueuedConnection);
    worker.start();
    // Waits up to 3000 ms for the box that the worker's error causes on this thread.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Boxes.Count() > 0; }, 3000));
    worker.quit();
    worker.wait();
    EXPECT_EQ(Boxes.Texts(), QStringList({"Háttérhiba."}));
}

TEST_F(QtApplicationTest, AnotherThreadsEventsLeaveThePaintUnderWayItsError)
{
    // Another thread's event that began before the paint and ends inside it,
    // as a timer of a worker thread may: the paint still fails with its own
    // error, shown once for as long as the control keeps failing the same way.
    using namespace std::chrono_literals;
    std::promise<void> begun, painting, ended;
    QThread worker;
    QObject job;
    job.moveToThread(&worker);
    // The worker's first call signals that it has begun, then blocks until the paint is under way,
    // for at most 5 s.
    QMetaObject::invokeMethod(
        &job,
        [&] {
            begun.set_value();
            painting.get_future().wait_for(5s);
        },
        Qt::QueuedConnection);
    // Queued behind the blocking call, so `ended` is set only after that call returns, which
    // happens inside the paint.
    QMetaObject::invokeMethod(&job, [&] { ended.set_value(); }, Qt::QueuedConnection);
    // Posted before the start, as above.
    worker.start();
    ASSERT_EQ(begun.get_future().wait_for(5s), std::future_status::ready);
    Control.Failing = QStringLiteral("Nincs kép");
    bool waited = false;
    Control.WhilePainting = [&] {
        // std::exchange makes only the first paint wait; later paints go straight on.
        if (std::exchange(waited, true))
            return;
        painting.set_value();
        ended.get_future().wait_for(5s);
    };
    EXPECT_TRUE(tptest::RunInLoop([this] { Control.repaint(); }));
    EXPECT_TRUE(waited);
    worker.quit();
    worker.wait();
    // The worker's event finishing inside the paint did not replace the paint's own error.
    EXPECT_EQ(Boxes.Texts(), QStringList({"Nincs kép."}));
    EXPECT_TRUE(tptest::RunInLoop([this] { Control.repaint(); }));
    // The control still fails the same way, so the second paint adds no box.
    EXPECT_EQ(Boxes.Texts(), QStringList({"Nincs kép."}));
}

TEST_F(QtApplicationTest, AnErrorThatIsNoExceptionOfTheProgramsKindShowsAFixedText)
{
    EXPECT_TRUE(tptest::RunInLoop([] { QTimer::singleShot(0, qApp, [] { throw 42; }); }));
    // A thrown int carries no message, so the fixed text is shown.
    EXPECT_EQ(Boxes.Texts(), QStringList({"Ismeretlen hiba."}));
}
