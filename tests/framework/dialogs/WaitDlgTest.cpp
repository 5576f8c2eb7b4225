#include "tallyport/framework/dialogs/WaitDlg.h"

#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/graphics/SystemIcons.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StaticText.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Screen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace tp;

TEST(WaitDlg, ShowsTheWarningIconAndTheCallersTextWhileWorkRuns)
{
    TForm main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    Application().SetMainForm(&main);

    std::unique_ptr<TWaitDlg> wait(TForm::Create<TWaitDlg>());
    EXPECT_EQ(wait->Caption(), "Információ");
    EXPECT_EQ(wait->Info->Caption(), "?");
    EXPECT_TRUE(wait->Info->FontBold());
    EXPECT_EQ(wait->Img1->Picture(), LoadSystemIcon(IDI_EXCLAMATION));
    EXPECT_TRUE(wait->Panel1->Lowered());
    EXPECT_FALSE(wait->SystemMenu());
    // The panel, the picture and the text lie inside one another.
    EXPECT_TRUE(wait->rect().contains(wait->Panel1->geometry()));
    EXPECT_TRUE(wait->Panel1->rect().contains(wait->Info->geometry()));
    EXPECT_TRUE(wait->Panel1->rect().contains(wait->Img1->geometry()));
    EXPECT_FALSE(wait->Img1->geometry().intersects(wait->Info->geometry()));

    wait->Info->SetCaption("Számlák exportja folyamatban...");
    wait->show();
    Application().ProcessMessages();
    EXPECT_TRUE(wait->isVisible());
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(wait->pos(), QPoint(frame.left() + (frame.width() - wait->width()) / 2,
                                  frame.top() + (frame.height() - wait->height()) / 2));
    wait->Close();
    EXPECT_FALSE(wait->isVisible());
    Application().RestoreStartupState();
}

TEST(WaitDlg, CanBeCreatedByItsClassName)
{
    const TFormClass *waitClass = FindFormClass("twaitdlg");
    ASSERT_NE(waitClass, nullptr);
    EXPECT_EQ(FormClassName(*waitClass->MetaObject), "TWaitDlg");
    EXPECT_STREQ(waitClass->MetaObject->superClass()->className(), "tp::TForm");
    std::unique_ptr<TForm> form(waitClass->Create());
    auto *wait = qobject_cast<TWaitDlg *>(form.get());
    ASSERT_NE(wait, nullptr);
    // Created through the create handler: the icon is in.
    EXPECT_FALSE(wait->Img1->Picture().isNull());
    EXPECT_EQ(FindFormClass("TNoSuchDlg"), nullptr);
}

// The work runs on a thread of its own: the windows' timers and painting go
// on meanwhile, the hourglass shows, and the wait dialog with the text once
// the work takes more than a moment. The work here ends only when the test
// has seen the dialog from the windows' own thread.
TEST(WaitDlg, LongWorkShowsTheWaitWhileTheWindowsGoOn)
{
    TForm main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    Application().SetMainForm(&main);
    std::atomic<bool> seen = false;
    TCursor cursor = crDefault;
    QString shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        cursor = Screen().Cursor();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TWaitDlg *>(window); wait && wait->isVisible()) {
                shown = wait->Info->Caption();
                EXPECT_TRUE(wait->isModal());
                seen = true;
            }
    });
    look.start(20);
    RunWithWait(QStringLiteral("A dokumentum megnyitása folyamatban..."), [&seen] {
        const QDeadlineTimer deadline(20000);
        while (!seen && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    look.stop();
    EXPECT_TRUE(seen) << "the windows stood still, or no dialog showed";
    EXPECT_EQ(shown, "A dokumentum megnyitása folyamatban...");
    EXPECT_EQ(cursor, crHourGlass);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TWaitDlg *>(window), nullptr) << "the dialog is gone";

    // Short work shows no dialog; what the work raises reaches the caller.
    seen = false;
    look.start(1);
    EXPECT_THROW(RunWithWait(QStringLiteral("x"), [] { throw Exception(QStringLiteral("nem sikerült")); }), Exception);
    look.stop();
    EXPECT_FALSE(seen);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    Application().RestoreStartupState();
}
