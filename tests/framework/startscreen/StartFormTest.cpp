/*
 * Checks the start form's start-up sequence, window placement, wide mode, header layout and
 * smaller behaviours: the title, the window mask, link labels and a key shortcut. RecordSteps
 * swaps each replaceable start-up step in StartFormServices for a lambda that appends the step's
 * name to the shared Steps list, so tests compare the exact order of calls. TSuiteStartForm lets a
 * test choose what CanStart answers and which zoom the form reports. The fixture uses workstation
 * 7, turns favourites on, installs a data module on a login database and sets the application
 * title. TearDown clears the services and the global data module.
 */
#include "framework/support/LoginDatabase.h"
#include "support/Screenshot.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;
using tptest::LoginDatabase;

namespace {

// A function-local static, so the form's overrides and the service lambdas, which capture nothing,
// all write to one list; SetUp clears it.
QStringList &Steps()
{
    static QStringList steps;
    return steps;
}

// A suite's start form: it logs in, and may run at another zoom.
class TSuiteStartForm : public TStartForm {
    Q_OBJECT
public:
    // A zoom of 0 falls back to the base class's zoom; start is what CanStart answers.
    explicit TSuiteStartForm(int zoom = 0, bool start = true) : FZoom(zoom), FStart(start) {}
    bool CanStart() override
    {
        // Records whether favourites were on at the moment CanStart was asked.
        Steps() << (Session().SideMenuShown ? QStringLiteral("CanStart with favourites") : QStringLiteral("CanStart"));
        return FStart;
    }
    int GetNagyitas() const override { return FZoom ? FZoom : TStartForm::GetNagyitas(); }

private:
    int FZoom;
    bool FStart;
};

void RecordSteps(bool versionsOk)
{
    TStartFormServices &services = StartFormServices();
    services.SelfTranslate = [](TStartForm &) { Steps() << QStringLiteral("SelfTranslate"); };
    // The test chooses the version check's answer; false ends the start-up right after it.
    services.CheckVersions = [versionsOk](TStartForm &) {
        Steps() << QStringLiteral("CheckVersions");
        return versionsOk;
    };
    services.CreateMenuPanels = [](TStartForm &) { Steps() << QStringLiteral("CreateMenuPanels"); };
    services.ApplyMenuRights = [](TStartForm &) { Steps() << QStringLiteral("ApplyMenuRights"); };
    services.BuildMenu = [](TStartForm &) { Steps() << QStringLiteral("BuildMenu"); };
    services.InstallShortCuts = [](TStartForm &) { Steps() << QStringLiteral("InstallShortCuts"); };
    services.LoadFavourites = [](TStartForm &) { Steps() << QStringLiteral("LoadFavourites"); };
    services.StoreWorkstationKey = [](TStartForm &) { Steps() << QStringLiteral("StoreWorkstationKey"); };
    services.RunAutoStartFavourites = [](TStartForm &) { Steps() << QStringLiteral("RunAutoStartFavourites"); };
    services.SaveFavourites = [](TStartForm &) { Steps() << QStringLiteral("SaveFavourites"); };
}

void Activate(QWidget &window)
{
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
}

class StartFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Steps().clear();
        Session().WorkstationId = 7;
        Session().SideMenuShown = true;
        // Hot_M() is a global pointer, set to the fixture's data module here and cleared in
        // TearDown before FHot is destroyed with the fixture.
        FHot = std::make_unique<THot_M>(&FDb.Db());
        Hot_M() = FHot.get();
        Application().SetTitle(QStringLiteral("Morvane"));
    }
    void TearDown() override
    {
        StartFormServices() = {};
        Application().RestoreStartupState();
        Hot_M() = nullptr;
    }

    QString Stored(const QString &key)
    {
        // Reads the value stored for workstation 7 with type 'P' under the given key.
        return FDb.Value(QStringLiteral("select ERTEKE from HOTTEN where WSTKOD = 7 and TIPUSA = 'P' and SYSKOD = '") +
                         key + QStringLiteral("'"));
    }

    LoginDatabase FDb;
    std::unique_ptr<THot_M> FHot;
};

} // namespace

TEST_F(StartFormTest, TheBaseClassAloneEndsTheProgram)
{
    RecordSteps(true);
    // A bare TStartForm runs none of the services, ends the program and turns favourites off, yet
    // it still lays out its header.
    std::unique_ptr<TStartForm> form(TForm::Create<TStartForm>());
    EXPECT_TRUE(Application().Terminated());
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_FALSE(Session().SideMenuShown);
    // The header stands all the same.
    EXPECT_EQ(form->Caption(), "Rendszer-indítóképernyő");
    EXPECT_EQ(form->Nagyitas(), Screen().PixelsPerInch());
    // The normal width scales the design width by zoom over 96, so at a zoom of 120 it is the
    // design width times 1.25.
    EXPECT_EQ(StartFormNormalWidth(), MulDiv(StartFormDesignWidth, form->Nagyitas(), 96));
    EXPECT_EQ(form->width(), StartFormNormalWidth());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_GT(Session().StartHeaderHeight, 0);
    EXPECT_EQ(Session().StartLogoWidth, form->BackgroundImage->width());
    EXPECT_EQ(form->BackgroundImage3->x(), form->BackgroundImage2->x() + form->BackgroundImage2->width());
    EXPECT_EQ(form->BackgroundImage2->height(), Session().StartHeaderHeight);
}

TEST_F(StartFormTest, TheStartUpRunsItsStepsInOrder)
{
    RecordSteps(true);
    Session().TranslateOn = true;
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    EXPECT_FALSE(Application().Terminated());
    // CanStart is logged without favourites although SetUp turned them on, so creation turns
    // SideMenuShown off before asking; the other steps follow in this order when the version check
    // passes.
    EXPECT_EQ(Steps(), QStringList({"CanStart", "SelfTranslate", "CheckVersions", "CreateMenuPanels",
                                    "ApplyMenuRights", "BuildMenu", "InstallShortCuts", "LoadFavourites",
                                    "StoreWorkstationKey"}));
    EXPECT_EQ(Session().StartPictureRight, form->BackgroundImage3->x() + form->BackgroundImage3->width());
    EXPECT_TRUE(form->KeyPreview());

    // The first activation only starts the favourites.
    Steps().clear();
    // Two activations run RunAutoStartFavourites once, leaving First false and JustNowActived
    // true.
    Activate(*form);
    Activate(*form);
    EXPECT_EQ(Steps(), QStringList({"RunAutoStartFavourites"}));
    EXPECT_FALSE(form->First);
    EXPECT_TRUE(form->JustNowActived);

    Steps().clear();
    // The posted WM_STARTFORMTRANSLATE, once delivered, runs only SelfTranslate.
    PostMessage(form.get(), WM_STARTFORMTRANSLATE);
    QCoreApplication::sendPostedEvents(form.get());
    EXPECT_EQ(Steps(), QStringList({"SelfTranslate"}));
}

TEST_F(StartFormTest, AVersionCheckMayEndTheStartUp)
{
    RecordSteps(false);
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    EXPECT_TRUE(Application().Terminated());
    // A failed version check ends the program right after it, before the menu panels are made.
    EXPECT_EQ(Steps(), QStringList({"CanStart", "CheckVersions"}));
}

TEST_F(StartFormTest, ThePositionIsKeptPerWorkstation)
{
    {
        std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
        EXPECT_EQ(form->pos(), QPoint(0, 0)) << "nothing stored";
        EXPECT_FALSE(form->IsWide());
        // Closing stores the position and 'N' for not wide, all for this workstation.
        form->move(40, 30);
        form->close();
    }
    EXPECT_EQ(Stored(QStringLiteral("HOTSTARTMAX")), "N");
    EXPECT_EQ(Stored(QStringLiteral("HOTSTARTX")), "40");
    EXPECT_EQ(Stored(QStringLiteral("HOTSTARTY")), "30");

    // A new run finds it in the database.
    FHot = std::make_unique<THot_M>(&FDb.Db());
    Hot_M() = FHot.get();
    {
        std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
        EXPECT_EQ(form->pos(), QPoint(40, 30));
    }

    // A position that is no number is not taken.
    FDb.Exec(QStringLiteral("update HOTTEN set ERTEKE = 'x1' where SYSKOD = 'HOTSTARTX'"));
    FHot = std::make_unique<THot_M>(&FDb.Db());
    Hot_M() = FHot.get();
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    EXPECT_EQ(form->pos(), QPoint(0, 30));
}

TEST_F(StartFormTest, WideModeIsStoredAndToggled)
{
    // 'I' marks wide mode, and in wide mode the stored X of 300 is not applied: the form sits at
    // the origin with WideWidth.
    FDb.Exec(QStringLiteral("insert into HOTTEN (WSTKOD, TIPUSA, SYSKOD, ERTEKE) values (7, 'P', 'HOTSTARTMAX', 'I')"));
    FDb.Exec(QStringLiteral("insert into HOTTEN (WSTKOD, TIPUSA, SYSKOD, ERTEKE) values (7, 'P', 'HOTSTARTX', '300')"));
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    EXPECT_TRUE(form->IsWide());
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(form->width(), form->WideWidth());

    // WideNotWide toggles between the normal and wide widths, and closing stores the mode in
    // force.
    form->WideNotWide(form.get());
    EXPECT_FALSE(form->IsWide());
    EXPECT_EQ(form->width(), StartFormNormalWidth());
    form->WideNotWide(form.get());
    EXPECT_TRUE(form->IsWide());
    form->close();
    EXPECT_EQ(Stored(QStringLiteral("HOTSTARTMAX")), "I");
}

TEST_F(StartFormTest, InWideModeTheHeaderEndsAtTheScreensEdgeAtEveryZoom)
{
    // At each zoom, wide mode puts the third header picture's right edge on the screen's right
    // edge and the second picture's end on the third's start.
    for (int zoom : {96, 120, 144}) {
        SCOPED_TRACE(zoom);
        auto form = std::unique_ptr<TStartForm>(TForm::Create<TSuiteStartForm>(zoom));
        EXPECT_EQ(StartFormNormalWidth(), MulDiv(StartFormDesignWidth, zoom, 96));
        EXPECT_EQ(form->width(), StartFormNormalWidth());
        form->WideNotWide(form.get());
        const QRect cap = form->BackgroundImage3->geometry();
        EXPECT_EQ(cap.x() + cap.width(), Screen().Width());
        EXPECT_EQ(form->BackgroundImage2->x() + form->BackgroundImage2->width(), cap.x());
    }
}

TEST_F(StartFormTest, TheFirstVncArgumentSwitchesThePicturesOff)
{
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    auto *menuPicture = new TImage(form.get());
    menuPicture->SetName(QStringLiteral("MenuPanelImage"));
    menuPicture->SetOwner(form.get());
    // Neither "-x" nor "vncx" sets FVNC or hides anything; a list holding "vnc" sets FVNC to "VNC"
    // and hides the background and the picture named MenuPanelImage.
    form->ApplyVncArgument({QStringLiteral("-x"), QStringLiteral("vncx")});
    EXPECT_EQ(form->FVNC, "");
    EXPECT_FALSE(form->BackgroundImage->isHidden());
    form->ApplyVncArgument({QStringLiteral("vnc"), QStringLiteral("VNC")});
    EXPECT_EQ(form->FVNC, "VNC");
    EXPECT_TRUE(form->BackgroundImage->isHidden());
    EXPECT_TRUE(menuPicture->isHidden());
}

TEST_F(StartFormTest, TheTitleTakesTheSystemsApplicationTitle)
{
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    // The title comes from the APPLICATION_TITLE row, which is read on activation after the row is
    // inserted.
    FDb.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'APPLICATION_TITLE', 'Kék Duna Szálloda ')"));
    Activate(*form);
    Activate(*form);
    EXPECT_EQ(Application().Title(), "Kék Duna SMorvane");
}

TEST_F(StartFormTest, OnlyTheControlsThatShowAreTheWindow)
{
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    form->show();
    QCoreApplication::processEvents();
    // The mask covers only the controls that show: the point (5, 5) and the third header picture
    // are inside, (400, 300) is outside, and (100, 300) comes in once the side menu panel shows.
    const QRegion shape = form->mask();
    EXPECT_TRUE(shape.contains(QPoint(5, 5)));
    EXPECT_TRUE(shape.contains(form->BackgroundImage3->geometry().center()));
    EXPECT_FALSE(shape.contains(QPoint(400, 300)));
    form->SideMenuP->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->mask().contains(QPoint(100, 300)));
    tptest::SaveScreenshot(form.get(), QStringLiteral("StartForm.png"));
}

TEST_F(StartFormTest, ADescendantsLinkLabelsColourOnHoverAndOpenTheMakersAddresses)
{
    QStringList started;
    // Shell requests are recorded rather than carried out; the guard puts back the handler and
    // clears the maker's contact when the test ends.
    SetShellHandler([&started](const TShellRequest &request) {
        started << request.Address.toString();
        return TShellResult{};
    });
    const TScopeGuard restore([] {
        SetShellHandler({});
        MakerContact() = {};
    });
    MakerContact().WebAddress = QStringLiteral("https://pelda.hu");
    MakerContact().Email = QStringLiteral("info@pelda.hu");
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    TLabel *web = MakeLabel(form.get(), form.get(), "MainLabel1", QStringLiteral("pelda.hu"));
    TLabel *mail = MakeLabel(form.get(), form.get(), "MainLabel8", QStringLiteral("info@pelda.hu"));
    form->SetWebLinkLabel(web);
    form->SetMailLinkLabel(mail);
    form->show();
    QCoreApplication::processEvents();

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(web, &enter);
    // Hovering recolours the web link, and leaving sets it to blue.
    EXPECT_EQ(web->FontColor(), 0xFF6600);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(web, &leave);
    EXPECT_EQ(web->FontColor(), 0x0000FF);
    // Left clicks open the web address as given and the email address with a mailto: prefix; the
    // right click opens nothing.
    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::RightButton);
    EXPECT_EQ(started, QStringList({"https://pelda.hu", "mailto:info@pelda.hu"}));

    // Without the maker's addresses the links open nothing.
    MakerContact() = {};
    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_EQ(started.size(), 2);
}

TEST_F(StartFormTest, CtrlAltKMovesTheWindowToTheCorner)
{
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    form->move(200, 100);
    // The shortcut acts on key release and moves the form to (1, 1).
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(form.get(), &release);
    EXPECT_EQ(form->pos(), QPoint(1, 1));
}

TEST_F(StartFormTest, ClosingSavesTheFavouritesWhenTheyAreUsed)
{
    RecordSteps(true);
    std::unique_ptr<TStartForm> form(TForm::Create<TSuiteStartForm>());
    // With favourites in use, closing calls SaveFavourites and no other step.
    Session().SideMenuShown = true;
    Steps().clear();
    form->close();
    EXPECT_EQ(Steps(), QStringList({"SaveFavourites"}));
}

#include "StartFormTest.moc"
