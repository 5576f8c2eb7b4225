/*
 * Tests the TDatumDlg calendar picker: its start date, year buttons Ev2 to Ev4 and month buttons
 * Ho, step buttons and keys, modal results, placement, first activation, system menu, the base
 * form's keys and holiday colours. Open creates a picker on a start date and waits for its first
 * activation. WhenReady does the same wait from a timer for pickers shown modally later, so it
 * must be armed before ShowModal. TearDown puts back the holiday list, form service hooks, shell
 * and print hooks, translation and session that tests change.
 */
#include "tallyport/framework/datepicker/DatumDlg.h"

#include "tallyport/framework/forms/FormFamily.h"

#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/buttons/MVNavButton.h"
#include "tallyport/controls/dates/MVCalendar.h"
#include "tallyport/core/DateTexts.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Printer.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/panels/StatusBar.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tp;

namespace {

TDateTime D(int year, int month, int day)
{
    return EncodeDate(year, month, day);
}

QDate Shown(const TDatumDlg &dlg)
{
    return dlg.DateGrid->CalendarDate().Date();
}

// Whether the picker's first activation has run and the window takes input again.
bool Ready(const TDatumDlg &dlg)
{
    return !dlg.IsFirstActivate && dlg.isEnabled();
}

// A picker opened on `start`, its first activation run.
class DatumDlgTest : public ::testing::Test {
protected:
    void Open(TDateTime start)
    {
        // Each call makes a fresh picker. StartDate is set before show so the picker opens on that
        // date.
        Dlg.reset(TForm::Create<TDatumDlg>());
        Dlg->StartDate = start;
        Dlg->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Ready(*Dlg); }));
    }

    // Runs `act` once the shown picker takes input.
    void WhenReady(const std::function<void()> &act)
    {
        // The timer is bound to Dlg, so it is dropped if the picker is destroyed. It re-arms every
        // 1 ms until the picker is ready, then runs act once.
        QTimer::singleShot(1, Dlg.get(), [this, act] {
            if (Ready(*Dlg))
                act();
            else
                WhenReady(act);
        });
    }

    void TearDown() override
    {
        // The picker is destroyed first, before the shared state it reads is reset.
        Dlg.reset();
        HolidayList().reset();
        MVFormServices() = FServices;
        SetShellHandler({});
        SetPrintOutputFile({});
        Application().RestoreStartupState();
        ResetGlobalTranslator();
        ResetSession();
    }

    QPoint CellCentre(int col, int row) const
    {
        // CellRect is in the grid's contents coordinates; adding the contents rectangle's corner
        // gives a widget point for mouse events.
        return Dlg->DateGrid->CellRect(col, row).center() + Dlg->DateGrid->contentsRect().topLeft();
    }

    // The cell of a day of the shown month.
    QPoint CellOfDay(int day) const
    {
        // Rows 1 to 6 hold days and row 0 is skipped. The first cell showing the number wins, and
        // (-1, -1) means no cell shows it.
        for (int row = 1; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                if (Dlg->DateGrid->CellText(col, row) == QString::number(day))
                    return QPoint(col, row);
        return {-1, -1};
    }

    std::unique_ptr<TDatumDlg> Dlg;

    // The hooks as the framework set them; tests that replace one put them back.
    const TMVFormServices FServices = MVFormServices();
};

} // namespace

TEST_F(DatumDlgTest, OpensOnTheStartDateWithYearAndMonthButtonsToMatch)
{
    Open(D(2024, 1, 31));
    EXPECT_EQ(Shown(*Dlg), QDate(2024, 1, 31));
    EXPECT_EQ(Dlg->Caption(), "Naptár - 2024. január");
    EXPECT_EQ(Dlg->Ev2->Caption(), "2023");
    EXPECT_EQ(Dlg->Ev3->Caption(), "2024");
    EXPECT_EQ(Dlg->Ev4->Caption(), "2025");
    EXPECT_TRUE(Dlg->Ev3->Down());
    EXPECT_TRUE(Dlg->Ev3->FontBold());
    // Ho is indexed from 0, so month n is Ho[n - 1].
    for (int n = 1; n <= 12; ++n) {
        const TSpeedButton *month = Dlg->Ho[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(month->Caption(), QString::number(n));
        EXPECT_EQ(month->Down(), n == 1) << n;
        EXPECT_EQ(month->FontBold(), n == 1) << n;
    }
    // Every control lies inside the window and the rows do not overlap.
    for (QWidget *child : Dlg->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
            EXPECT_TRUE(Dlg->rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    }
    // The month row lies above the grid, the grid above the year step buttons, and those above OK.
    EXPECT_LE(Dlg->Ho[0]->geometry().bottom(), Dlg->DateGrid->geometry().top());
    EXPECT_LE(Dlg->DateGrid->geometry().bottom(), Dlg->Evvissza->geometry().top());
    EXPECT_LE(Dlg->Evvissza->geometry().bottom(), Dlg->MVNTButton1->geometry().top());
    tptest::SaveScreenshot(Dlg.get(), QStringLiteral("DatumDlg.png"));
}

TEST_F(DatumDlgTest, MonthAndYearButtonsKeepTheDayWhereTheMonthHasIt)
{
    struct Case {
        TDateTime Start;
        const char *Press;
        QDate Expected;
    };
    // A step into a shorter month clamps the day to that month's last day. Jan 31 2024 with Ho2
    // gives Feb 29, and in 2023 it gives Feb 28. Feb 29 2024 moved one year either way gives Feb
    // 28. Ev3, the shown year, keeps the date.
    const Case cases[] = {
        {D(2024, 1, 31), "Ho2", {2024, 2, 29}},
        {D(2023, 1, 31), "Ho2", {2023, 2, 28}},
        {D(2024, 1, 31), "Ho4", {2024, 4, 30}},
        {D(2024, 1, 15), "Ho12", {2024, 12, 15}},
        {D(2024, 2, 29), "Ev2", {2023, 2, 28}},
        {D(2024, 2, 29), "Ev4", {2025, 2, 28}},
        {D(2024, 5, 10), "Ev3", {2024, 5, 10}},
        {D(2024, 1, 31), "HoVissza", {2023, 12, 31}},
        {D(2024, 1, 31), "HoElore", {2024, 2, 29}},
        {D(2024, 1, 31), "Evvissza", {2023, 1, 31}},
        {D(2024, 2, 29), "EvElore", {2025, 2, 28}},
    };
    for (const Case &c : cases) {
        Open(c.Start);
        auto *button = Dlg->findChild<TSpeedButton *>(QString::fromLatin1(c.Press));
        ASSERT_NE(button, nullptr) << c.Press;
        button->Click();
        EXPECT_EQ(Shown(*Dlg), c.Expected) << c.Press;
        const int year = c.Expected.year();
        // The caption follows the shown month, built from the year and GetMonthName.
        EXPECT_EQ(Dlg->Caption(), QStringLiteral("Naptár - %1. ").arg(year) + GetMonthName(c.Expected.month())) << c.Press;
        EXPECT_EQ(Dlg->Ev2->Caption(), QString::number(year - 1)) << c.Press;
        EXPECT_EQ(Dlg->Ev4->Caption(), QString::number(year + 1)) << c.Press;
        EXPECT_TRUE(Dlg->Ev3->Down()) << c.Press;
        for (int n = 1; n <= 12; ++n)
            EXPECT_EQ(Dlg->Ho[static_cast<std::size_t>(n - 1)]->FontBold(), n == c.Expected.month())
                << c.Press << " " << n;
        EXPECT_TRUE(Dlg->Ho[static_cast<std::size_t>(c.Expected.month() - 1)]->Down()) << c.Press;
    }
}

TEST_F(DatumDlgTest, CtrlArrowsAndPageKeysStepMonthsAndYearsOnlyWithCtrlAlone)
{
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        QDate Expected;
    };
    // Ctrl alone with PageUp or PageDown steps a year, and with Left or Right a month. With Shift
    // added, or Shift alone, the window does not step.
    const Case cases[] = {
        {Qt::Key_PageUp, Qt::ControlModifier, {2023, 6, 15}},
        {Qt::Key_PageDown, Qt::ControlModifier, {2025, 6, 15}},
        {Qt::Key_Left, Qt::ControlModifier, {2024, 5, 15}},
        {Qt::Key_Right, Qt::ControlModifier, {2024, 7, 15}},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {2024, 6, 15}},
        {Qt::Key_PageUp, Qt::ShiftModifier, {2024, 6, 15}},
    };
    for (const Case &c : cases) {
        Open(D(2024, 6, 15));
        Dlg->activateWindow();
        Dlg->DateGrid->setFocus();
        QTest::keyClick(Dlg->DateGrid, c.Key, c.Modifiers);
        // Keys the window leaves alone go to the calendar, which may move the day.
        const QDate shown = Shown(*Dlg);
        // Setting the day to 15 before comparing ignores any day the calendar moved, so only year
        // and month are compared.
        EXPECT_EQ(QDate(shown.year(), shown.month(), 15), c.Expected) << c.Key << " " << c.Modifiers.toInt();
        EXPECT_EQ(Dlg->Ev3->Caption(), QString::number(c.Expected.year()));
    }
}

TEST_F(DatumDlgTest, TodayButtonShowsTodayAlsoAfterAMonthStep)
{
    Open(D(2020, 5, 10));
    // Today comes from Date(); a picker opened in 2020 jumps to it.
    const QDate today = Date().Date();
    Dlg->AktDat->Click();
    EXPECT_EQ(Shown(*Dlg), today);
    EXPECT_EQ(Dlg->Ev3->Caption(), QString::number(today.year()));
    // After a month step the button must go back to today, not stay in the stepped month.
    Dlg->HoElore->Click();
    EXPECT_NE(Shown(*Dlg), today);
    Dlg->AktDat->Click();
    EXPECT_EQ(Shown(*Dlg), today);
    EXPECT_TRUE(Dlg->Ho[static_cast<std::size_t>(today.month() - 1)]->FontBold());
}

TEST_F(DatumDlgTest, ModalResultsOfOkCancelAndADoubleClickOnADay)
{
    struct Case {
        const char *What;
        std::function<void(TDatumDlg &)> Act;
        TModalResult Result;
        QDate Date;
    };
    // Each case creates a picker, arms WhenReady, and ShowModal then runs the case from inside its
    // loop.
    const Case cases[] = {
        {"OK button", [](TDatumDlg &d) { d.MVNTButton1->Click(); }, mrOk, {2024, 3, 15}},
        {"Cancel button", [](TDatumDlg &d) { d.MVNTButton2->Click(); }, mrCancel, {2024, 3, 15}},
        {"Enter", [](TDatumDlg &d) { QTest::keyClick(&d, Qt::Key_Return); }, mrOk, {2024, 3, 15}},
        {"Escape", [](TDatumDlg &d) { QTest::keyClick(&d, Qt::Key_Escape); }, mrCancel, {2024, 3, 15}},
        {"double click on the 20th",
         [this](TDatumDlg &d) {
             const QPoint cell = CellOfDay(20);
             // As the system sends it: press, release, double click, release.
             QTest::mouseClick(d.DateGrid, Qt::LeftButton, {}, CellCentre(cell.x(), cell.y()));
             QTest::mouseDClick(d.DateGrid, Qt::LeftButton, {}, CellCentre(cell.x(), cell.y()));
             QTest::mouseRelease(d.DateGrid, Qt::LeftButton, {}, CellCentre(cell.x(), cell.y()));
         },
         mrOk, {2024, 3, 20}},
        // March 2024 begins on a Friday: the first cells of row 1 are empty.
        {"double click on an empty cell",
         [this](TDatumDlg &d) {
             QTest::mouseClick(d.DateGrid, Qt::LeftButton, {}, CellCentre(0, 1));
             QTest::mouseDClick(d.DateGrid, Qt::LeftButton, {}, CellCentre(0, 1));
             QTest::mouseRelease(d.DateGrid, Qt::LeftButton, {}, CellCentre(0, 1));
         },
         mrOk, {2024, 3, 15}},
    };
    for (const Case &c : cases) {
        Dlg.reset(TForm::Create<TDatumDlg>());
        Dlg->StartDate = D(2024, 3, 15);
        // c is captured by reference; it lives through the loop body, which covers the whole
        // ShowModal.
        WhenReady([&] { c.Act(*Dlg); });
        EXPECT_EQ(Dlg->ShowModal(), c.Result) << c.What;
        EXPECT_EQ(Shown(*Dlg), c.Date) << c.What;
    }
}

TEST_F(DatumDlgTest, OpensAsAModalChildCentredInItsWindowsArea)
{
    TForm owner;
    owner.setGeometry(0, 0, 1000, 700);
    owner.show();
    // The family's enabled area, not the owner's geometry, sets the centre. With a 1000 by 700
    // area at (100, 100), the picker sits at 100 + (1000 - width) / 2 across and 100 + (700 -
    // height) / 2 down.
    TFormFamily::Of(owner).EnabledArea = QRect(100, 100, 1000, 700);
    Dlg.reset(TForm::Create<TDatumDlg>());
    Dlg->StartDate = D(2024, 3, 15);
    QPoint shownAt;
    WhenReady([&] {
        // While the picker shows as a modal child its owner is disabled; after it closes the owner
        // is enabled again.
        EXPECT_FALSE(owner.isEnabled());
        shownAt = Dlg->pos();
        Dlg->EvElore->Click();
        Dlg->MVNTButton1->Click();
    });
    EXPECT_EQ(ShowModalChild(owner, *Dlg), mrOk);
    EXPECT_EQ(Shown(*Dlg), QDate(2025, 3, 15));
    EXPECT_EQ(shownAt, QPoint(100 + (1000 - Dlg->width()) / 2, 100 + (700 - Dlg->height()) / 2));
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(DatumDlgTest, AManualPositionIsTakenAtTheFirstActivation)
{
    Dlg.reset(TForm::Create<TDatumDlg>());
    Dlg->StartDate = D(2024, 3, 15);
    // With Manual the picker takes Window_X and Window_Y as its position. ProcessMessages lets the
    // first activation run before the check.
    Dlg->WindowPosition = TWinPos::Manual;
    Dlg->Window_X = 37;
    Dlg->Window_Y = 41;
    Dlg->show();
    Application().ProcessMessages();
    EXPECT_EQ(Dlg->pos(), QPoint(37, 41));
}

TEST_F(DatumDlgTest, FirstActivationRunsOnceAndShowsTheOpenersWindowNameInTheStatusBar)
{
    Open(D(2024, 3, 15));
    EXPECT_EQ(Dlg->StatuszSor->Panel(0).Text, "DATUMDLG") << "no opener: its own name";
    EXPECT_EQ(Dlg->ActState, 2);
    Dlg->HoElore->Click();
    // A second WindowActivate must not reset the date to StartDate.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Dlg.get(), &activate);
    EXPECT_EQ(Shown(*Dlg), QDate(2024, 4, 15)) << "a later activation keeps the month the user chose";

    std::unique_ptr<TMVForm> opener(TForm::Create<TMVForm>());
    opener->show();
    ASSERT_TRUE(QTest::qWaitFor([&opener] { return !opener->IsFirstActivate && opener->isEnabled(); }));
    // The opener's first status panel text appears in the picker shown as its modal child.
    opener->StatuszSor->SetPanelText(0, QStringLiteral("SZAMLA"));
    Dlg.reset(TForm::Create<TDatumDlg>());
    Dlg->StartDate = D(2024, 3, 15);
    QString panel;
    WhenReady([&] {
        panel = Dlg->StatuszSor->Panel(0).Text;
        Dlg->MVNTButton1->Click();
    });
    EXPECT_EQ(ShowModalChild(*opener, *Dlg), mrOk);
    EXPECT_EQ(panel, "SZAMLA");
    EXPECT_EQ(Shown(*Dlg), QDate(2024, 3, 15));
}

TEST_F(DatumDlgTest, SystemMenuCarriesTheTranslationItemOnceAlsoWithoutWindowSetUp)
{
    QList<TMVForm *> opened;
    // Records which form the Lokalizáció item would open instead of opening it.
    MVFormServices().ShowFormLocalization = [&opened](TMVForm &form) { opened << &form; };
    for (const bool skipSetup : {false, true}) {
        // Runs once with form setup and once without; either way the menu holds exactly a
        // separator and that one item.
        Session().SkipFormSetup = skipSetup;
        Open(D(2024, 3, 15));
        QMenu *menu = Dlg->SystemMenuPopup();
        ASSERT_NE(menu, nullptr) << skipSetup;
        ASSERT_EQ(menu->actions().size(), 2) << skipSetup;
        EXPECT_TRUE(menu->actions()[0]->isSeparator());
        EXPECT_EQ(menu->actions()[1]->text(), "Lokalizáció");
        opened.clear();
        menu->actions()[1]->trigger();
        EXPECT_EQ(opened, QList<TMVForm *>({Dlg.get()})) << skipSetup;
    }
}

TEST_F(DatumDlgTest, TheBaseFormsKeysComeFirst)
{
    tptest::TempDir dir;
    // The help topic file for this picker; F1 should start it through the shell hook as a local
    // file URL.
    const QString topic = dir.Write(QStringLiteral("help/Morvane/Dat/DatumDlg.htm"), "<html></html>");
    Session().HelpDir = dir.File(QStringLiteral("help/"));
    Application().SetHelpFile(QStringLiteral("Morvane.chm"));
    QList<QUrl> started;
    SetShellHandler([&started](const TShellRequest &request) {
        started << request.Address;
        return TShellResult{};
    });
    const QString pdf = dir.File(QStringLiteral("picker.pdf"));
    // Printing goes to this PDF file, and Ctrl+F5 should write it.
    SetPrintOutputFile(pdf);
    Open(D(2024, 6, 15));
    Dlg->activateWindow();
    Dlg->DateGrid->setFocus();

    QTest::keyClick(Dlg->DateGrid, Qt::Key_F1);
    EXPECT_EQ(started, QList<QUrl>({QUrl::fromLocalFile(topic)}));
    QTest::keyClick(Dlg->DateGrid, Qt::Key_F5, Qt::ControlModifier);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // The picker's own keys still work after the base passed them on.
    QTest::keyClick(Dlg->DateGrid, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Shown(*Dlg), QDate(2024, 7, 15));
    EXPECT_TRUE(Dlg->isVisible());
}

TEST(DatumDlgHolidays, ColoursOnlyForFroFromAListWithLines)
{
    TStringList holidays;
    // Each entry is the day's serial number as integer text, with its object choosing the colour.
    const int first = static_cast<int>(D(2024, 3, 15).Value());
    const int second = static_cast<int>(D(2024, 4, 1).Value());
    holidays.AddObject(QString::number(first), 1);
    holidays.AddObject(QString::number(second), 0);
    TStringList empty;
    TStringList broken;
    broken.Add(QStringLiteral("x"));
    broken.Add(QStringLiteral("y"));
    struct Case {
        TDateTime Day;
        const char *System;
        const TStringList *List;
        std::optional<TColor> Expected;
    };
    // Colours come only for system FRO with a non-empty list. An object of 1 gives 0x8080FF and 0
    // gives 0xC08080, and a time of day on a listed date still matches. An unlisted day, or a list
    // whose entries are not numbers, gives clInfoBk. Another system, a null list or an empty list
    // gives no colour.
    const Case cases[] = {
        {D(2024, 3, 15), "FRO", &holidays, 0x8080FF},
        {D(2024, 4, 1), "FRO", &holidays, 0xC08080},
        {D(2024, 3, 16), "FRO", &holidays, clInfoBk},
        {TDateTime(D(2024, 3, 15).Value() + 0.75), "FRO", &holidays, 0x8080FF},
        {D(2024, 3, 15), "HOT", &holidays, std::nullopt},
        {D(2024, 3, 15), "FRO", nullptr, std::nullopt},
        {D(2024, 3, 15), "FRO", &empty, std::nullopt},
        {D(2024, 3, 15), "FRO", &broken, clInfoBk},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HolidayCellColor(c.Day, QString::fromLatin1(c.System), c.List), c.Expected)
            << c.Day.Date().toString().toStdString() << " " << c.System;
}

TEST_F(DatumDlgTest, PaintsTheHolidaysOfTheListUnderTheDayNumbers)
{
    // The picker reads the global HolidayList, which TearDown resets.
    HolidayList() = std::make_unique<TStringList>();
    HolidayList()->AddObject(QString::number(static_cast<int>(D(2024, 3, 15).Value())), 1);
    HolidayList()->AddObject(QString::number(static_cast<int>(D(2024, 3, 18).Value())), 0);
    auto colourAt = [this](int day) {
        const QImage picture = Dlg->DateGrid->grab().toImage();
        const QPoint cell = CellOfDay(day);
        const QRect rect = Dlg->DateGrid->CellRect(cell.x(), cell.y());
        // Samples the pixel 2 pixels in from the cell's top-left corner, in widget coordinates.
        return QColorToColor(picture.pixelColor(rect.topLeft() + Dlg->DateGrid->contentsRect().topLeft() + QPoint(2, 2)));
    };
    // Round-trips clInfoBk through QColor so it compares equal to a sampled pixel.
    const TColor infoBk = QColorToColor(ColorToQColor(clInfoBk));
    Session().SystemCode = QStringLiteral("FRO");
    // The selected day keeps the calendar's selection colour: select one that is no holiday.
    Open(D(2024, 3, 5));
    tptest::SaveScreenshot(Dlg.get(), QStringLiteral("DatumDlgHolidays.png"));
    EXPECT_EQ(colourAt(15), 0x8080FF);
    EXPECT_EQ(colourAt(18), 0xC08080);
    EXPECT_EQ(colourAt(19), infoBk);
    // With another system code, the same listed day is painted plain.
    Session().SystemCode = QStringLiteral("HOT");
    Open(D(2024, 3, 5));
    EXPECT_EQ(colourAt(15), infoBk);
}

TEST(DatumDlgClass, CanBeCreatedByItsClassName)
{
    // The form class registry finds the picker by name, and its Create returns a TDatumDlg.
    const TFormClass *found = FindFormClass(QStringLiteral("TDatumDlg"));
    ASSERT_NE(found, nullptr);
    std::unique_ptr<TForm> form(found->Create());
    EXPECT_NE(qobject_cast<TDatumDlg *>(form.get()), nullptr);
}
