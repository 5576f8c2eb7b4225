#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "support/TempDir.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString Source = QStringLiteral(TP_SOURCE_DIR);

void Exec(const QString &path, const QString &statement)
{
    tp::TIBDatabase db;
    suitedb::Connect(db, path);
    suitedb::RunScript(db, statement + QStringLiteral("!!\n"));
}

// The number the statement selects.
int Count(const QString &path, const QString &statement)
{
    tp::TIBDatabase db;
    suitedb::Connect(db, path);
    return suitedb::SelectValue(db, statement).AsInteger();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Front office 62, restaurant 45, drink bar 12, spa 30.
constexpr int DemoInvoices = 149;

} // namespace

TEST(ExporterDemo, TheProposedPeriodIsTheMonthBefore)
{
    const suitedb::Period march = suitedb::PreviousMonth(QDate(2024, 3, 15));
    EXPECT_EQ(march.First, QDate(2024, 2, 1));
    EXPECT_EQ(march.Last, QDate(2024, 2, 29));
    const suitedb::Period january = suitedb::PreviousMonth(QDate(2024, 1, 1));
    EXPECT_EQ(january.First, QDate(2023, 12, 1));
    EXPECT_EQ(january.Last, QDate(2023, 12, 31));
}

TEST(ExporterDemo, MadeTodayItHoldsLastMonthsInvoicesAndIsKeptWhileItDoes)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("demo.fdb"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(suitedb::MakeExporterDemo(path, Source, today), suitedb::DemoMade::Made);
    EXPECT_EQ(suitedb::InvoicesIn(path, suitedb::PreviousMonth(today)), DemoInvoices);
    EXPECT_EQ(suitedb::InvoicesIn(path, suitedb::PreviousMonth(today.addMonths(-1))), 0);

    // What the user changed stays while the invoices are of the proposed period.
    Exec(path, QStringLiteral("update HOTPAH set PAHAJT = '7'"));
    EXPECT_EQ(suitedb::MakeExporterDemo(path, Source, today), suitedb::DemoMade::Kept);
    EXPECT_EQ(Count(path, QStringLiteral("select count(*) from HOTPAH where PAHAJT = '7'")), 4);
}

TEST(ExporterDemo, ADatabaseOfAnEarlierMonthIsMadeAgain)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("demo.fdb"));
    const QDate today = QDate::currentDate();
    suitedb::BuildExporterDemo(path, Source);
    // As if it had been made two months ago and its places changed since.
    for (const char *statement : {"update FROSZA set NAPDAT = dateadd(-2 month to NAPDAT)",
                                  "update FOKVSZ set DATUMA = dateadd(-2 month to DATUMA)",
                                  "update GYOSZA set NAPDAT = dateadd(-2 month to NAPDAT)",
                                  "update HOTPAH set PAHAJT = '7'"})
        Exec(path, QString::fromLatin1(statement));
    ASSERT_EQ(suitedb::InvoicesIn(path, suitedb::PreviousMonth(today)), 0);

    EXPECT_EQ(suitedb::MakeExporterDemo(path, Source, today), suitedb::DemoMade::MadeAgain);
    EXPECT_EQ(suitedb::InvoicesIn(path, suitedb::PreviousMonth(today)), DemoInvoices);
    EXPECT_EQ(Count(path, QStringLiteral("select count(*) from HOTPAH where PAHAJT = '7'")), 0);
}

TEST(ExporterDemo, AFileItCannotReadIsLeftAlone)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("demo.fdb"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    EXPECT_THROW(suitedb::MakeExporterDemo(path, Source, QDate::currentDate()), tp::Exception);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a database");
}

// Made under another name and renamed when complete: a run that fails, or one
// stopped before it (its file left), leaves nothing that passes for the demo.
TEST(ExporterDemo, ARunThatFailsLeavesNoFileAndAStoppedRunsFileIsNotKept)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("demo.fdb"));
    dir.Write(QStringLiteral("demo.fdb.making"), "left by a stopped run");
    ASSERT_EQ(suitedb::MakingName(path), dir.File(QStringLiteral("demo.fdb.making")));
    EXPECT_THROW(suitedb::MakeExporterDemo(path, dir.Path(), QDate::currentDate()), tp::Exception);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    dir.Write(QStringLiteral("demo.fdb.making"), "left by a stopped run");
    EXPECT_EQ(suitedb::MakeExporterDemo(path, Source, QDate::currentDate()), suitedb::DemoMade::Made);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"demo.fdb"});
    EXPECT_EQ(suitedb::DemoDefect(path, suitedb::ExporterDemoTables()), QString());
}

TEST(ExporterDemo, ADatabaseThatCannotBeOpenedOrLacksAPartIsNoDemo)
{
    tptest::TempDir dir;
    const QString empty = dir.Write(QStringLiteral("empty.fdb"), QByteArray());
    // Stopped before the exporter's part and the catering module were made.
    const QString halfMade = dir.File(QStringLiteral("half.fdb"));
    suitedb::Build(halfMade, QStringLiteral(TP_FIXTURE_DIR), suitedb::Options{QStringLiteral("902"), false, false, false});
    const struct {
        QString Path;
        QString Defect;
    } cases[] = {
        {empty, QStringLiteral("File size is less than expected")},
        {halfMade, QStringLiteral("tables missing: FOKVSZ, HOTPAH")},
        {dir.File(QStringLiteral("missing.fdb")), QStringLiteral("No such file")},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(suitedb::DemoDefect(c.Path, suitedb::ExporterDemoTables()).contains(c.Defect))
            << suitedb::DemoDefect(c.Path, suitedb::ExporterDemoTables()).toStdString();
}

TEST(ExporterDemo, TheTemplateNamesTheCompanyOfTheDatabase)
{
    tptest::TempDir dir;
    const QString path = dir.File(QStringLiteral("demo.fdb"));
    suitedb::BuildExporterDemo(path, Source, false);
    const QString sablon = dir.File(QStringLiteral("Sablon.xml"));
    EXPECT_EQ(suitedb::MakeExporterDemoTemplate(sablon, Source), suitedb::DemoMade::Made);
    tp::TIBDatabase db;
    suitedb::Connect(db, path);
    // The company the exporter's window shows.
    const QString company =
        suitedb::SelectValue(db, QStringLiteral("select ERTEKE from HOTSYS where ALREND = 'HOT' and SYSKOD = 'FA_NEV'"))
            .AsString();
    ASSERT_FALSE(company.isEmpty());
    EXPECT_EQ(suitedb::Taxpayer(ReadAll(sablon)).toStdString(), company.toStdString());
}

TEST(ExporterDemo, ATemplateOfAnotherCompanyIsReplacedAndOneOfTheDemosCompanyKept)
{
    const QByteArray demo = ReadAll(Source + QStringLiteral("/tests/fixtures/demo_Sablon.xml"));
    ASSERT_FALSE(demo.isEmpty());
    const QByteArray edited = QByteArray(demo).replace("24581736", "11111111");
    const struct {
        const char *Name;
        std::optional<QByteArray> Before;
        suitedb::DemoMade Made;
        QByteArray After;
    } cases[] = {
        {"none", std::nullopt, suitedb::DemoMade::Made, demo},
        {"an older demo's, of another company", ReadAll(Source + QStringLiteral("/tests/fixtures/Sablon.xml")),
         suitedb::DemoMade::MadeAgain, demo},
        {"no XML", QByteArray("not a template"), suitedb::DemoMade::MadeAgain, demo},
        {"the demo's, changed by the user", edited, suitedb::DemoMade::Kept, edited},
    };
    for (const auto &c : cases) {
        tptest::TempDir dir;
        const QString sablon = dir.File(QStringLiteral("Sablon.xml"));
        if (c.Before)
            dir.Write(QStringLiteral("Sablon.xml"), *c.Before);
        EXPECT_EQ(suitedb::MakeExporterDemoTemplate(sablon, Source), c.Made) << c.Name;
        EXPECT_EQ(ReadAll(sablon), c.After) << c.Name;
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sablon.xml"}) << c.Name;
    }
}
