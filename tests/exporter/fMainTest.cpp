/*
 * Drives the exporter's main window, fMain, through an installed copy of the program whose
 * database a callback builds and whose clock can be fixed. It checks the start-up state, the two
 * ways a start can fail, and the period and payment-place checks. Each test constructs the
 * program, calls Show(), then reads the form's controls. Message boxes are captured in Boxes
 * instead of being shown, so a test counts them and compares their text, caption and icon.
 */
#include "InstalledProgram.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/MaskEdit.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>

using namespace tp;

namespace {

// The program installed with or without its ini file, on a "902" database with
// sample rows, on an injected date.
class Program : public tptest::InstalledProgram {
public:
    // withIni decides whether the ini file is installed beside the program; now is the instant the
    // program's clock reports, so the default period depends only on the date passed in.
    Program(bool withIni, const QDateTime &now)
        : InstalledProgram(
              [](const QString &path) {
                  // The callback receives the database path from InstalledProgram and builds the
                  // suite's "902" database into it.
                  tptest::BuildSuite(path, suitedb::Options{"902", true, true});
              },
              withIni, false)
    {
        // The lambda holds now by value, so every clock read returns the same instant for the life
        // of this object.
        SetClock([now] { return now; });
    }
};

} // namespace

TEST(fMain, ShowsThePreviousMonthAndTheCompany)
{
    // Previous-month defaults: a mid-March clock in a leap year gives February 1 to 29, and New
    // Year's Day rolls back over the year boundary to the whole previous December.
    struct Case { QDate today; const char *from; const char *to; } cases[] = {
        {QDate(2024, 3, 15), "2024.02.01.", "2024.02.29."},
        {QDate(2025, 1, 1), "2024.12.01.", "2024.12.31."},
    };
    for (const Case &c : cases) {
        Program p(true, QDateTime(c.today, QTime(9, 30)));
        p.Show();
        EXPECT_EQ(p.Form->eTol->Text(), c.from);
        EXPECT_EQ(p.Form->eIg->Text(), c.to);
        EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy.mm.dd.");
        EXPECT_EQ(p.Form->Caption(), "Morvane számla exportáló (v1.0.0.1)");
        EXPECT_EQ(p.Form->lCegnev->Caption(), "Napfény Wellness Szálloda Kft.");
        EXPECT_EQ(p.Form->lSablon->Caption(), p.FDir.File("Sablon.xml"));
        // A successful start shows three pages: the conversion page is active, the pre-selection
        // page tsKonv is hidden and the settings page tsAlapadat is shown.
        EXPECT_EQ(p.Form->PG->PageCount(), 3);
        EXPECT_EQ(p.Form->PG->ActivePage(), p.Form->tsKonvertalas);
        EXPECT_FALSE(p.Form->tsKonv->TabVisible());
        EXPECT_TRUE(p.Form->tsAlapadat->TabVisible());
        EXPECT_TRUE(p.Form->cbEloleg->Checked());
        EXPECT_FALSE(p.Form->cbValogatas->Checked());
        EXPECT_FALSE(p.Form->cbKerekit->Visible());
        EXPECT_FALSE(p.Form->cbNegativ->Visible());
        EXPECT_TRUE(p.Form->isVisible());
        // A normal start records no message box at all.
        EXPECT_EQ(p.Boxes.Count(), 0);
        // The data module prepared the database before the frames.
        EXPECT_EQ(DM()->Fver(), "902");
        EXPECT_TRUE(p.Form->Started());
        EXPECT_TRUE(p.Form->bKonvertalas->isEnabled());
    }
}

// Without the ini the form has Kilep set already after construction, before Show(); two boxes are
// recorded, the missing ini and the failed connection.
TEST(fMain, WithoutIniTheWindowClosesAtItsFirstShow)
{
    Program p(false, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    EXPECT_TRUE(p.Form->Kilep);
    p.Show();
    // Lets anything the first show queued run before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.Form->isVisible());
    ASSERT_EQ(p.Boxes.Count(), 2);
    EXPECT_EQ(p.Boxes.Texts()[0], "Hiányzó ini file!");
    EXPECT_TRUE(p.Boxes.Texts()[1].startsWith("A program nem tudott kapcsolódni az adatbázishoz!\r\n\r\n"));
    // The from edit still shows its empty mask: the period was never filled in.
    EXPECT_EQ(p.Form->eTol->Text(), "____.__.__.");
    EXPECT_FALSE(p.Form->Started());
}

namespace {

// Makes the database read-only, as a copy on read-only media is.
void MakeReadOnly(const QString &path)
{
    QProcess gfix;
    // Output channels are merged so that, on failure, the assertion below prints everything the
    // tool wrote.
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {"-mode", "read_only", "-user", "SYSDBA", path});
    ASSERT_TRUE(gfix.waitForFinished());
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
}

} // namespace

// Two databases that fail the start in different ways. Each must end in one error box naming its
// reason and a visible window with only the exit button enabled. Clicking that button must then
// hide the window.
TEST(fMain, AFailedStartLeavesOnlyTheExitButton)
{
    struct Case { std::function<void(const QString &)> database; const char *reason; } cases[] = {
        // None of the suite's tables.
        {[](const QString &path) { tptest::CreateSuiteDatabase(path); }, "HOTSYS"},
        // The catering invoice-number format is missing and cannot be written.
        {[](const QString &path) {
             tptest::BuildSuite(path, suitedb::Options{"902", true, true});
             MakeReadOnly(path);
         },
         "read-only"},
    };
    for (const Case &c : cases) {
        // InstalledProgram is used directly, so the case's own database callback runs and no clock
        // is injected.
        tptest::InstalledProgram p(c.database, true, false);
        // The ini is present, so the failure comes from the database and not from the missing-ini
        // path above.
        ASSERT_FALSE(p.Form->Kilep);
        p.Show();
        // The error reaches the default error display and the window stays.
        ASSERT_EQ(p.Boxes.Count(), 1);
        EXPECT_TRUE(p.Boxes.Texts()[0].contains(QLatin1String(c.reason))) << p.Boxes.Texts()[0].toStdString();
        EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
        EXPECT_TRUE(p.Form->isVisible());
        EXPECT_FALSE(p.Form->Started());
        // Neither the settings nor a pre-selection page, no export to start.
        TPageControl *pages = p.Form->PG;
        EXPECT_EQ(pages->ActivePage(), p.Form->tsKonvertalas);
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(p.Form->tsAlapadat)));
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(p.Form->tsKonv)));
        EXPECT_FALSE(p.Form->bKonvertalas->isEnabled());
        EXPECT_TRUE(p.Form->KilepBTN->isEnabled());
        p.Form->KilepBTN->click();
        EXPECT_FALSE(p.Form->isVisible());
        EXPECT_FALSE(p.Form->Started());
    }
}

// A whole month passes without the partial flag, and part of one month needs it. A range crossing
// months or running backwards fails either way, as does an incomplete mask. A whole month from
// 2014 is refused while one from 2015 passes.
TEST(fMain, CheckPeriod)
{
    struct Case { const char *from; const char *to; bool partial; bool valid; } cases[] = {
        {"2024.02.01.", "2024.02.29.", false, true},
        {"2024.02.01.", "2024.02.28.", false, false},
        {"2024.02.01.", "2024.02.28.", true, true},
        {"2024.02.10.", "2024.02.20.", false, false},
        {"2024.02.10.", "2024.02.20.", true, true},
        {"2024.01.31.", "2024.02.01.", true, false},
        {"2024.01.31.", "2024.02.01.", false, false},
        {"2014.12.01.", "2014.12.31.", false, false},
        {"2024.02.20.", "2024.02.10.", true, false},
        {"2024.02.01.", "2025.02.28.", true, false},
        {"2024.02.__.", "2024.02.29.", true, false},
        {"2015.01.01.", "2015.01.31.", false, true},
    };
    // One program serves all cases; the edits and the checkbox are rewritten and Boxes cleared
    // before each, so a case's count is its own.
    Program p(true, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    p.Show();
    for (const Case &c : cases) {
        p.Boxes.Clear();
        p.Form->eTol->SetText(QString::fromLatin1(c.from));
        p.Form->eIg->SetText(QString::fromLatin1(c.to));
        p.Form->cbTortIdoszak->SetChecked(c.partial);
        EXPECT_EQ(p.Form->CheckPeriod(), c.valid) << c.from << " " << c.to << " " << c.partial;
        if (c.valid) {
            EXPECT_EQ(p.Boxes.Count(), 0);
        } else {
            ASSERT_EQ(p.Boxes.Count(), 1);
            EXPECT_EQ(p.Boxes.Shown()[0].Text, "Hibás időszak megadás!");
            EXPECT_EQ(p.Boxes.Shown()[0].Caption, "Morvane számla exportáló (v1.0.0.1)");
            EXPECT_EQ(p.Boxes.Shown()[0].Icon, TMessageIcon::Error);
        }
    }
}

namespace {

// One payment-place row: module code, konver flag, town, street and door, where a null door
// becomes SQL null.
struct Place {
    const char *module;
    const char *konver;
    const char *town;
    const char *street;
    const char *door;
};

// Inserts a hotpah row through the data module; name, postcode, street type and house number are
// fixed, so two rows differ only in the fields of Place.
void AddPlace(const Place &p)
{
    DM()->IBQueryExec(QStringLiteral("insert into hotpah(alrend, konver, pahnev, pahira, pahvar, pahutc, pahktr, pahhsz, pahajt) "
                                     "values ('%1', '%2', 'Hely', '8230', '%3', '%4', 'utca', '12', %5)")
                          .arg(QString::fromLatin1(p.module), QString::fromLatin1(p.konver), QString::fromUtf8(p.town),
                               QString::fromUtf8(p.street),
                               p.door ? QStringLiteral("'%1'").arg(QString::fromLatin1(p.door)) : QStringLiteral("null")));
}

} // namespace

// CheckPlaces returns true with no box when addresses are distinct, and false with one box
// otherwise. No place at all gives the not-set message. Two places whose address fields all match,
// null doors included, give the duplicate message whatever their modules and konver flags.
TEST(fMain, CheckPlaces)
{
    const QString duplicate = QStringLiteral("Pénzátvételi helyek címei nem lehetnek azonosak!\n\r"
                                             "Különböztesse meg őket! pl.: Ajtó: 1,2,3...");
    struct Case { std::vector<Place> places; QString message; } cases[] = {
        {{}, QStringLiteral("A beállításoknál a pénzátvélei hely nincs meghatározva!")},
        {{{"FRO", "I", "Balatonfüred", "Fő", nullptr}}, QString()},
        // Only the door differs: two addresses.
        {{{"FRO", "I", "Balatonfüred", "Fő", "1"}, {"SPA", "I", "Balatonfüred", "Fő", "2"}}, QString()},
        // All eight fields equal: refused whatever the modules and export flags.
        {{{"FRO", "I", "Balatonfüred", "Fő", "1"}, {"SPA", "N", "Balatonfüred", "Fő", "1"}}, duplicate},
        {{{"FRO", "N", "Tihany", "Fő", nullptr}, {"FOK", "N", "Tihany", "Fő", nullptr}}, duplicate},
        // One key contained in a longer one is still another address.
        {{{"FRO", "I", "Balatonfüred", "Fő", nullptr}, {"SPA", "I", "Balatonfüred", "Fő", "1"}}, QString()},
    };
    for (const Case &c : cases) {
        // A fresh database per case, so places from one case do not reach the next.
        Program p(true, QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        p.Show();
        for (const Place &place : c.places)
            AddPlace(place);
        // Cleared after the start and the inserts, so only boxes from CheckPlaces are compared.
        p.Boxes.Clear();
        EXPECT_EQ(p.Form->CheckPlaces(), c.message.isEmpty()) << c.places.size();
        // An empty expected message stands for no box at all.
        EXPECT_EQ(p.Boxes.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}
