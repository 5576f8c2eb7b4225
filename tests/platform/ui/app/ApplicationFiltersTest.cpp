#include "tallyport/platform/ui/app/ApplicationFilters.h"

#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tp;

namespace {

// Presses `key` as the keyboard does (through the window, to its focused
// control) from inside a running event loop; false when the press, with the
// windows it opened modally, did not end within ten seconds.
bool Press(QWidget *window, Qt::Key key)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop, window, key] {
        QTest::keyClick(window->windowHandle(), key);
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(10000);
    return loop.exec() == 0;
}

// A window that previews keys, its edit focused. It counts the keys it
// previews and runs OnF5 for F5; shown modally, Esc ends it.
class PreviewWindow : public TForm {
public:
    PreviewWindow()
    {
        Edit->setObjectName(QStringLiteral("edit"));
        resize(200, 60);
        SetKeyPreview(true);
        Edit->setFocus();
    }

    TEdit *Edit = new TEdit(this);
    int Previewed = 0;
    std::function<void()> OnF5;

protected:
    bool PreviewKeyPress(QKeyEvent *event) override
    {
        ++Previewed;
        if (event->key() == Qt::Key_F5 && OnF5)
            OnF5();
        if (event->key() == Qt::Key_Escape && Modal()) {
            SetModalResult(mrCancel);
            return true;
        }
        return false;
    }
};

// One of the library's application filters: it logs the key presses it is
// handed ("name:key@receiver", widgets only) and runs OnPress for each.
class KeyLog : public QObject {
public:
    KeyLog(const char *name, QStringList &log) : FName(QString::fromLatin1(name)), FLog(log) {}

    std::function<void()> OnPress;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const QString key = QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString();
        FLog << FName + u':' + key + u'@' + watched->objectName();
        if (OnPress)
            OnPress();
        return false;
    }

private:
    QString FName;
    QStringList &FLog;
};

// Installed through the library's filters while it lives.
class Installed {
public:
    explicit Installed(QObject *filter) : FFilter(filter) { TApplicationFilters::Install(filter); }
    ~Installed() { TApplicationFilters::Remove(FFilter); }
    Installed(const Installed &) = delete;
    Installed &operator=(const Installed &) = delete;

private:
    QObject *FFilter;
};

// A window whose focused edit lets F-keys go on to the window, so that a
// press reaches two receivers.
class ApplicationFiltersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window.setObjectName(QStringLiteral("window"));
        Window.resize(200, 60);
        Window.show();
        Window.Edit->setFocus();
    }

    // The log so far, and then it starts anew.
    std::string Logged()
    {
        const std::string logged = Log.join(u' ').toStdString();
        Log.clear();
        return logged;
    }

    PreviewWindow Window;
    QStringList Log;
};

} // namespace

// A key preview whose handler opens a window that previews keys too: the key
// counts once, and the window opened for it does not see it. (Opening one
// more window each time it is handed the key, the opener would be handed it
// without end where the key came round again; three windows at most.)
TEST_F(ApplicationFiltersTest, AKeyPreviewThatOpensAWindowThatPreviewsKeysSeesEachPressOnce)
{
    struct Opening {
        const char *Name;
        std::function<void(PreviewWindow &)> Open;
        int KeysOfItsOwn;
    };
    const Opening openings[] = {
        {"shown modally, ended by Esc in it",
         [](PreviewWindow &opened) {
             QTimer::singleShot(0, &opened, [&opened] { QTest::keyClick(opened.windowHandle(), Qt::Key_Escape); });
             opened.ShowModal();
         },
         1},
        {"shown", [](PreviewWindow &opened) { opened.show(); }, 0},
    };
    for (const Opening &opening : openings) {
        PreviewWindow opener;
        opener.show();
        std::vector<std::unique_ptr<PreviewWindow>> opened;
        opener.OnF5 = [&opened, &opening] {
            if (opened.size() == 3)
                return;
            opened.push_back(std::make_unique<PreviewWindow>());
            opening.Open(*opened.back());
        };
        ASSERT_TRUE(Press(&opener, Qt::Key_F5)) << opening.Name;
        EXPECT_EQ(opener.Previewed, 1) << opening.Name;
        ASSERT_TRUE(Press(&opener, Qt::Key_F5)) << opening.Name;
        EXPECT_EQ(opener.Previewed, 2) << opening.Name;
        ASSERT_EQ(opened.size(), 2u) << opening.Name;
        for (const std::unique_ptr<PreviewWindow> &window : opened)
            EXPECT_EQ(window->Previewed, opening.KeysOfItsOwn) << opening.Name;
    }
}

// A filter installed while a key is handed round does not see that key, on
// none of the receivers it still goes to (the edit, then the window); the next
// key it sees, after the ones installed before it.
TEST_F(ApplicationFiltersTest, AFilterInstalledMeanwhileFirstSeesTheNextEvent)
{
    KeyLog first("first", Log);
    KeyLog late("late", Log);
    const Installed installedFirst(&first);
    std::optional<Installed> installedLate;
    first.OnPress = [&installedLate, &late] {
        if (!installedLate)
            installedLate.emplace(&late);
    };
    ASSERT_TRUE(Press(&Window, Qt::Key_F5));
    EXPECT_EQ(Logged(), "first:F5@edit first:F5@window");
    ASSERT_TRUE(Press(&Window, Qt::Key_F6));
    EXPECT_EQ(Logged(), "late:F6@edit first:F6@edit late:F6@window first:F6@window");
}

// A key that opens a window while it closes a drop-down: the filter removed
// (or destroyed) by an earlier one is not called for the rest of the event,
// and the one installed meanwhile first sees the next key, before the others.
TEST_F(ApplicationFiltersTest, AFilterRemovedByAnEarlierOneIsNotCalledAgain)
{
    struct Ending {
        const char *Name;
        std::function<void(std::unique_ptr<KeyLog> &)> End;
    };
    const Ending endings[] = {
        {"removed", [](std::unique_ptr<KeyLog> &filter) { TApplicationFilters::Remove(filter.get()); }},
        {"destroyed", [](std::unique_ptr<KeyLog> &filter) { filter.reset(); }},
    };
    for (const Ending &ending : endings) {
        KeyLog opened("opened", Log);
        auto second = std::make_unique<KeyLog>("second", Log);
        TApplicationFilters::Install(second.get());
        KeyLog first("first", Log);
        const Installed installedFirst(&first);
        std::optional<Installed> installedOpened;
        first.OnPress = [&second, &ending, &installedOpened, &opened] {
            if (installedOpened)
                return;
            ending.End(second);
            installedOpened.emplace(&opened);
        };
        ASSERT_TRUE(Press(&Window, Qt::Key_F5)) << ending.Name;
        EXPECT_EQ(Logged(), "first:F5@edit first:F5@window") << ending.Name;
        ASSERT_TRUE(Press(&Window, Qt::Key_F6)) << ending.Name;
        EXPECT_EQ(Logged(), "opened:F6@edit first:F6@edit opened:F6@window first:F6@window") << ending.Name;
    }
}

// A program's own filter, installed on qApp while one of ours runs, works as
// Qt defines it (it sees the event on the next receiver, and the next events
// before ours); ours is not handed the event again for it.
TEST_F(ApplicationFiltersTest, AProgramsOwnFilterInstalledMeanwhileLeavesOursCalledOnce)
{
    KeyLog programs("program", Log);
    const TScopeGuard remove([&programs] { qApp->removeEventFilter(&programs); });
    KeyLog ours("ours", Log);
    const Installed installed(&ours);
    ours.OnPress = [&programs] { qApp->installEventFilter(&programs); };
    ASSERT_TRUE(Press(&Window, Qt::Key_F5));
    EXPECT_EQ(Logged(), "ours:F5@edit program:F5@window ours:F5@window");
    ours.OnPress = nullptr;
    ASSERT_TRUE(Press(&Window, Qt::Key_F6));
    EXPECT_EQ(Logged(), "program:F6@edit ours:F6@edit program:F6@window ours:F6@window");
}
