/*
 * Tests the process-wide session and the helpers around it. StartFrameworkSession creates the THot
 * data module and the open-window list, and ResetSession clears them. Other tests cover the
 * workstation name, runtime parameters in HOTPRM, and helpers for images, fonts, colours and
 * pictures. Session state is global, so most tests call ResetSession at the start and many again
 * at the end. The WorkstationName fixture runs in a temp folder holding morvane.ini and clears
 * CLIENTNAME afterwards. The RuntimeParams tests run against a FrameworkDatabase and check HOTPRM
 * directly.
 */
#include "FrameworkDatabase.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(Session, StartUpSetsTheHostValuesOnce)
{
    ResetSession();
    // After a reset there is no user, login is required, translation is off, and there is no data
    // module, database or window list.
    EXPECT_EQ(Session().UserId, 0);
    EXPECT_TRUE(Session().LoginRequired);
    EXPECT_FALSE(Session().TranslateOn);
    EXPECT_TRUE(Hot().isNull());
    EXPECT_TRUE(NativeDatabase().isNull());
    EXPECT_FALSE(OpenWindows());

    QObject application;
    TFrameworkHostValues values;
    values.SystemCode = QStringLiteral("FRO");
    values.WorkstationId = 4;
    values.LoginRequired = false;
    values.SystemTitle = QStringLiteral("Recepció");
    // The data module is parented to the given object, which then owns it.
    THot *hot = StartFrameworkSession(values, &application);
    ASSERT_TRUE(hot);
    EXPECT_EQ(Hot().data(), hot);
    EXPECT_EQ(hot->parent(), &application);
    EXPECT_EQ(NativeDatabase().data(), hot->NativeDB);
    // The native database's default transaction is the module's own NativeTr.
    EXPECT_EQ(hot->NativeDB->DefaultTransaction(), hot->NativeTr);
    // The system timer runs on a one-minute interval.
    EXPECT_EQ(hot->SystemTimer->interval(), 60000);
    ASSERT_TRUE(OpenWindows());
    EXPECT_EQ(Session().SystemCode, "FRO");
    EXPECT_EQ(Session().WorkstationId, 4);
    EXPECT_FALSE(Session().LoginRequired);
    EXPECT_EQ(Session().SystemTitle, "Recepció");

    // A second start keeps the data module and the window list.
    QWidget window;
    AddOpenWindow(QStringLiteral("HOT001"), &window);
    values.SystemCode = QStringLiteral("HOT");
    // The same module is returned, yet the new host values are taken.
    EXPECT_EQ(StartFrameworkSession(values, &application), hot);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("HOT001")), &window);
    EXPECT_EQ(Session().SystemCode, "HOT");

    Session().UserId = 7;
    // The reset clears session values, the module and the window list.
    ResetSession();
    EXPECT_EQ(Session().UserId, 0);
    EXPECT_EQ(Session().SystemCode, "");
    EXPECT_TRUE(Hot().isNull());
    EXPECT_FALSE(OpenWindows());
}

TEST(Session, OpenWindowListFindsByNameAndForgetsGoneWindows)
{
    ResetSession();
    QWidget a;
    // Without the list nothing is recorded and nothing found.
    AddOpenWindow(QStringLiteral("A"), &a);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("A")), nullptr);
    RemoveOpenWindow(QStringLiteral("A"));

    QObject application;
    // Starting the session creates the list, so the next adds are recorded.
    StartFrameworkSession({}, &application);
    auto *b = new QWidget;
    QWidget b2;
    AddOpenWindow(QStringLiteral("A"), &a);
    AddOpenWindow(QStringLiteral("B"), b);
    AddOpenWindow(QStringLiteral("B"), &b2);
    // A call without a window adds no entry.
    AddOpenWindow(QStringLiteral("C"), nullptr);
    // Three entries: A and both B windows, with nothing added for C.
    EXPECT_EQ(OpenWindows()->Count(), 3);
    // Names are matched without regard to letter case.
    EXPECT_EQ(FindOpenWindow(QStringLiteral("a")), &a);
    // With two B entries, the one added first answers.
    EXPECT_EQ(FindOpenWindow(QStringLiteral("B")), b);
    EXPECT_EQ(FindOpenWindow(QStringLiteral("C")), nullptr);
    delete b;
    // A deleted window is reported as not found, but its entry stays until it is removed.
    EXPECT_EQ(FindOpenWindow(QStringLiteral("B")), nullptr);
    // Removes only the first B entry, the one whose window is gone, so b2 answers next.
    RemoveOpenWindow(QStringLiteral("b"));
    EXPECT_EQ(FindOpenWindow(QStringLiteral("B")), &b2);
    // An unknown name removes nothing.
    RemoveOpenWindow(QStringLiteral("X"));
    EXPECT_EQ(OpenWindows()->Count(), 2);
    ResetSession();
}

TEST(Session, RestartActivityTimerStartsTheMinuteAnew)
{
    ResetSession();
    // With no session started, this must do nothing.
    RestartActivityTimer();

    QObject application;
    THot *hot = StartFrameworkSession({}, &application);
    // A short interval, so the test can wait out part of it.
    hot->SystemTimer->setInterval(300);
    hot->SystemTimer->start();
    QThread::msleep(150);
    // Half of the interval has passed, so under 200 ms remain.
    ASSERT_LT(hot->SystemTimer->remainingTime(), 200);
    RestartActivityTimer();
    EXPECT_TRUE(hot->SystemTimer->isActive());
    // More than 250 of the 300 ms remain, so the countdown started over.
    EXPECT_GT(hot->SystemTimer->remainingTime(), 250);
    hot->SystemTimer->stop();
    // A stopped timer is started again.
    RestartActivityTimer();
    EXPECT_TRUE(hot->SystemTimer->isActive());
    ResetSession();
}

class WorkstationName : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSavedFolder = QDir::currentPath();
        // The temp folder becomes the current folder, so the ini written there is the one found.
        QDir::setCurrent(FDir.Path());
        ResetSession();
    }
    void TearDown() override
    {
        QDir::setCurrent(FSavedFolder);
        qunsetenv("CLIENTNAME");
        ResetSession();
    }
    void WriteIni(const QByteArray &content)
    {
        QFile ini(FDir.File(QStringLiteral("morvane.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(content);
    }

    tptest::TempDir FDir;
    QString FSavedFolder;
};

TEST_F(WorkstationName, ClientNameOnlyWithTheExactSwitch)
{
    // The expected fallback is the computer name cut to 15 characters and upper-cased.
    const QString computer = ComputerName().left(15).toUpper();
    ASSERT_FALSE(computer.isEmpty());
    EXPECT_EQ(GetLocalComputerName(), computer);
    // The client name is used only when USECLIENTNAME is YES in upper case, spaces around key and
    // value allowed, and CLIENTNAME holds more than blanks. It is then trimmed but keeps its case.
    // Otherwise the computer name is used.
    struct Case { const char *ini; const char *clientName; QString expected; } cases[] = {
        {"[SET]\r\nUSECLIENTNAME=YES\r\n", "  TS01 ", QStringLiteral("TS01")},
        {"[SET]\r\nUSECLIENTNAME = YES \r\n", "ts02", QStringLiteral("ts02")},
        {"[SET]\r\nUSECLIENTNAME=yes\r\n", "TS01", computer},
        {"[SET]\r\nUSECLIENTNAME=YES\r\n", "  ", computer},
        {"[SET]\r\nUSECLIENTNAME=YES\r\n", nullptr, computer},
        {"[SET]\r\nUSECLIENTNAME=NO\r\n", "TS01", computer},
        {"", "TS01", computer},
    };
    for (const Case &c : cases) {
        // The name is kept once worked out, so each case needs a reset.
        ResetSession();
        WriteIni(c.ini);
        if (c.clientName)
            qputenv("CLIENTNAME", c.clientName);
        else
            qunsetenv("CLIENTNAME");
        EXPECT_EQ(GetWorkstationName(), c.expected) << c.ini << (c.clientName ? c.clientName : "<unset>");
    }
}

TEST_F(WorkstationName, IsWorkedOutOncePerRun)
{
    WriteIni("[SET]\r\nUSECLIENTNAME=YES\r\n");
    qputenv("CLIENTNAME", "TS01");
    EXPECT_EQ(GetWorkstationName(), "TS01");
    qputenv("CLIENTNAME", "TS02");
    WriteIni("[SET]\r\nUSECLIENTNAME=NO\r\n");
    // Kept from the first call: neither the new environment value nor the new ini has any effect.
    EXPECT_EQ(GetWorkstationName(), "TS01");
}

TEST(Session, FindIntInSortedListBisects)
{
    TStringList list;
    for (const char *line : {"1", "3", "5"})
        list.Add(QString::fromLatin1(line));
    // The range runs from lo up to but not including hi, and the result is an index or -1: 5 in
    // 0..2 misses index 2, 1 in 1..3 misses index 0, and 1..1 is empty.
    struct Case { int value; int lo; int hi; int expected; } cases[] = {
        {5, 0, 3, 2}, {4, 0, 3, -1}, {1, 0, 3, 0}, {3, 0, 3, 1}, {0, 0, 3, -1}, {6, 0, 3, -1},
        {1, 1, 3, -1}, {5, 0, 2, -1}, {3, 1, 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindIntInSortedList(list, c.value, c.lo, c.hi), c.expected) << c.value << " " << c.lo << ".." << c.hi;

    TStringList empty;
    // An empty list with an empty range finds nothing.
    EXPECT_EQ(FindIntInSortedList(empty, 1, 0, 0), -1);
    TStringList bad;
    bad.Add(QStringLiteral("1"));
    bad.Add(QStringLiteral("x"));
    bad.Add(QStringLiteral("9"));
    // A line that is not a number raises EConvertError once the search reads it; here it is the
    // middle line.
    EXPECT_THROW(FindIntInSortedList(bad, 2, 0, 3), EConvertError);
}

TEST(Session, ScaleImageToDpiStretchesToTheResolution)
{
    // Sizes scale by dpi over 96 with rounding: at 100 dpi, 32×16 becomes 33×17 (33.3 and 16.7).
    // At 96 nothing changes and AutoSize stays on; at any other dpi the image is stretched and
    // AutoSize is turned off.
    struct Case { int dpi; int width; int height; bool stretched; } cases[] = {
        {144, 48, 24, true}, {120, 40, 20, true}, {96, 32, 16, false}, {72, 24, 12, true}, {100, 33, 17, true},
    };
    for (const Case &c : cases) {
        TImage image;
        image.SetAutoSize(true);
        image.SetPicture(QImage(32, 16, QImage::Format_RGB32));
        ASSERT_EQ(image.Width(), 32);
        ScaleImageToDpi(image, c.dpi);
        EXPECT_EQ(image.Width(), c.width) << c.dpi;
        EXPECT_EQ(image.Height(), c.height) << c.dpi;
        EXPECT_EQ(image.Stretch(), c.stretched) << c.dpi;
        EXPECT_EQ(image.AutoSize(), !c.stretched) << c.dpi;
    }
}

TEST(Session, AntialiasedFontKeepsItsDescription)
{
    // Starts from the default, from no antialiasing, and from no antialiasing combined with
    // quality.
    for (const QFont::StyleStrategy before : {QFont::PreferDefault, QFont::NoAntialias,
                                              static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::PreferQuality)}) {
        QFont font(QStringLiteral("DejaVu Sans"), 11, QFont::Bold, true);
        font.setStyleStrategy(before);
        // Turns antialiasing on and clears NoAntialias, while PreferQuality and the family, size,
        // weight and italic stay.
        SetFontAntialiased(font);
        EXPECT_TRUE(font.styleStrategy() & QFont::PreferAntialias) << before;
        EXPECT_FALSE(font.styleStrategy() & QFont::NoAntialias) << before;
        EXPECT_EQ(bool(font.styleStrategy() & QFont::PreferQuality), bool(before & QFont::PreferQuality)) << before;
        EXPECT_EQ(font.family(), "DejaVu Sans");
        EXPECT_EQ(font.pointSize(), 11);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.italic());
    }
}

TEST(Session, WindowColoursAreBlueGreenRedValues)
{
    // Each named constant is checked against the RGB colour it converts to.
    EXPECT_EQ(ColorToQColor(FocusColor), QColor(0xC0, 0xF0, 0xB0));
    EXPECT_EQ(ColorToQColor(DisabledBkgColor), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(ColorToQColor(HighlightBkgColor), QColor(0xFF, 0xFF, 0xE1));
}

TEST(Session, PicturesComeFromTheProgramResources)
{
    const QImage png = LoadPngResource(QStringLiteral("test_picture_png"));
    EXPECT_EQ(png.size(), QSize(3, 2));
    const QImage gif = LoadGifResource(QStringLiteral("TEST_PICTURE_GIF"));
    EXPECT_EQ(gif.size(), QSize(5, 4));
    // A missing name gives a null image rather than an error.
    EXPECT_TRUE(LoadPngResource(QStringLiteral("NO_SUCH_PICTURE")).isNull());
    // A resource of the other kind is no picture of this one.
    EXPECT_TRUE(LoadGifResource(QStringLiteral("TEST_PICTURE_PNG")).isNull());
}

TEST(Session, PicturesFollowTheStartScreensZoom)
{
    // Size follows the main form's Nagyitas property over 96: at 120, 100×48 becomes 125×60.
    struct Case { int zoom; QSize size; } cases[] = {{120, {125, 60}}, {96, {100, 48}}, {72, {75, 36}}};
    for (const Case &c : cases) {
        TForm main;
        main.setProperty("Nagyitas", c.zoom);
        // The scaling reads the property from the application's main form.
        Application().SetMainForm(&main);
        TImage image;
        image.SetAutoSize(true);
        image.SetPicture(QImage(100, 48, QImage::Format_RGB32));
        ScaleImageToZoom(image);
        EXPECT_EQ(image.size(), c.size) << c.zoom;
    }
    // Another main window: the screen's resolution.
    TForm other;
    Application().SetMainForm(&other);
    TImage image;
    image.SetAutoSize(true);
    LoadPngIntoImage(QStringLiteral("test_picture_png"), image);
    // Without that property, the screen's pixels per inch over 96 scales the 3×2 picture.
    EXPECT_EQ(image.size(), QSize(MulDiv(3, Screen().PixelsPerInch(), 96), MulDiv(2, Screen().PixelsPerInch(), 96)));
    // Only the shown size changes; the picture keeps its 3×2 pixels.
    EXPECT_EQ(image.Picture().size(), QSize(3, 2));
    // Undo the main form change for later tests.
    Application().RestoreStartupState();
}

TEST(Session, OpenWindowsAreAnnounced)
{
    TOpenWindowList list;
    QStringList heard;
    // Both signals carry the name and the window, which is null once the window has been deleted.
    QObject::connect(&list, &TOpenWindowList::WindowAdded, [&heard](const QString &name, QWidget *window) {
        heard << QStringLiteral("+") + name + (window ? QString() : QStringLiteral(" (gone)"));
    });
    QObject::connect(&list, &TOpenWindowList::WindowRemoved, [&heard](const QString &name, QWidget *window) {
        heard << QStringLiteral("-") + name + (window ? QString() : QStringLiteral(" (gone)"));
    });
    QWidget kept;
    auto *gone = new QWidget;
    list.Add(QStringLiteral("HOT101"), &kept);
    list.Add(QStringLiteral("HOT102"), gone);
    delete gone;
    // Deleting by index still announces an entry whose window was freed, marked as gone.
    list.Delete(1);
    list.Delete(0);
    EXPECT_EQ(heard, QStringList({"+HOT101", "+HOT102", "-HOT102 (gone)", "-HOT101"}));
}

TEST(RuntimeParams, MissingRowIsCreatedOnceWithTheDefault)
{
    tptest::FrameworkDatabase fdb;
    // A missing row is inserted with the default and numbered from the sequence, giving PRMNUM 1.
    EXPECT_EQ(GetRuntimeParam(QStringLiteral("HOTX26"), QStringLiteral("SysPar"), QStringLiteral("Limit"),
                              QStringLiteral("5"), nullptr),
              "5");
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from HOTPRM")), "1");
    EXPECT_EQ(fdb.Value(QStringLiteral("select PRMNUM || ':' || COMVAL from HOTPRM where WINDOW = 'HOTX26' and "
                                       "PARNAM = 'SysPar' and COMNAM = 'Limit'")),
              "1:5");
    // The stored 5 comes back instead of the new default, and no second row is added.
    EXPECT_EQ(GetRuntimeParam(QStringLiteral("HOTX26"), QStringLiteral("SysPar"), QStringLiteral("Limit"),
                              QStringLiteral("9"), nullptr),
              "5");
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from HOTPRM")), "1");
}

TEST(RuntimeParams, StoredValuesComeBackAsStored)
{
    tptest::FrameworkDatabase fdb;
    struct Case { const char *window; const char *parName; const char *comName; const char *value; } cases[] = {
        {"HOTX26", "SysPar", "Folder", "C:\\Export"},
        {"HOTX26", "SysPar", "Quote", "it's 'quoted'"},
        {"O'NEIL", "Par'Name", "Com'Name", "x"},
        {"HOTX26", "SysPar", "Empty", ""},
        {"HOTX26", "SysPar", "Percent", "100 %s %d"},
        {"HOTX26", "SysPar", "Ékezet", "árvíztűrő"},
    };
    for (const Case &c : cases) {
        const QString window = QString::fromUtf8(c.window);
        const QString parName = QString::fromUtf8(c.parName);
        const QString comName = QString::fromUtf8(c.comName);
        // Backslashes, apostrophes, percent signs, accents and an empty string must all come back
        // unchanged.
        SetRuntimeParam(window, parName, comName, QString::fromUtf8(c.value), nullptr);
        // A stored value, even an empty one, wins over the default.
        EXPECT_EQ(GetRuntimeParam(window, parName, comName, QStringLiteral("default"), nullptr),
                  QString::fromUtf8(c.value))
            << c.comName;
    }
    // One row per case, so no two cases collided.
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from HOTPRM")), QString::number(std::size(cases)));
    // Names are compared exactly: the apostrophe is part of them.
    EXPECT_EQ(fdb.Value(QStringLiteral("select COMVAL from HOTPRM where WINDOW = 'O''NEIL'")), "x");
}

TEST(RuntimeParams, SetUpdatesAnExistingRowWithoutInserting)
{
    tptest::FrameworkDatabase fdb;
    SetRuntimeParam(QStringLiteral("W"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("1"), nullptr);
    SetRuntimeParam(QStringLiteral("W"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("2"), nullptr);
    SetRuntimeParam(QStringLiteral("W"), QStringLiteral("P"), QStringLiteral("D"), QStringLiteral("3"), nullptr);
    EXPECT_EQ(fdb.Value(QStringLiteral("select list(COMNAM || '=' || COMVAL, ',') from (select * from HOTPRM "
                                       "order by COMNAM)")),
              "C=2,D=3");
    // The generator moved twice, once for each new row; the update of C did not use a number.
    EXPECT_EQ(fdb.Value(QStringLiteral("select gen_id(HOTPRM_PRMNUM_G, 0) from RDB$DATABASE")), "2");
}

TEST(RuntimeParams, CallersTransactionDecidesTheFateOfSet)
{
    tptest::FrameworkDatabase fdb;
    TIBTransaction tr;
    tr.SetDefaultDatabase(&fdb.Db());
    tr.StartTransaction();
    // Both calls use the caller's transaction and leave it open, so rolling it back drops the new
    // row.
    SetRuntimeParam(QStringLiteral("W"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("1"), &tr);
    EXPECT_EQ(GetRuntimeParam(QStringLiteral("W"), QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("d"), &tr),
              "1");
    EXPECT_TRUE(tr.Active());
    tr.Rollback();
    EXPECT_EQ(fdb.Value(QStringLiteral("select count(*) from HOTPRM")), "0");
}

} // namespace
