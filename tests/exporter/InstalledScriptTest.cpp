#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/InstalledScript.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "SentDefinitions.h"
#include "support/TempDir.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A suite database of one version, started up once by the data module.
struct StartedSuite {
    tptest::TempDir dir;
    QString path = dir.File(QStringLiteral("suite.fdb"));
    TDM dm;

    explicit StartedSuite(const QString &version)
    {
        tptest::BuildSuite(path, suitedb::Options{version, true, true});
        dm.NativeDB->SetDatabaseName(path);
        dm.NativeDB->Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=masterkey");
        dm.NativeDB->Open();
        dm.Init();
    }
    bool Holds(const QString &script) { return TInstalledScript(dm.NativeDB, dm.NativeTr).Holds(script); }
    void Run(const QString &script) { dm.ScriptExecute(dm.IBScript, script); }
    // The script of the resource, run.
    QString Installed(const QString &resource)
    {
        const QString script = TDM::GetRES(resource);
        EXPECT_FALSE(script.isEmpty()) << resource.toStdString();
        Run(script);
        EXPECT_TRUE(Holds(script)) << resource.toStdString();
        return script;
    }
};

QString Resource(const QString &name)
{
    const QString text = TDM::GetRES(name);
    EXPECT_FALSE(text.isEmpty()) << name.toStdString();
    return text;
}

QString Replaced(QString text, const char *from, const char *to)
{
    const QString before = text;
    text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    EXPECT_NE(text, before) << from;
    return text;
}

} // namespace

TEST(InstalledScript, EveryModuleScriptIsHeldOnceItRan)
{
    for (const char *version : {"712", "902"}) {
        StartedSuite suite(QString::fromLatin1(version));
        // The start-up ran the catering helper: its procedure and its column are in place.
        EXPECT_TRUE(suite.Holds(Resource(QStringLiteral("RC_SQL_SEGED_FOK_") + QLatin1String(version)))) << version;
        for (const char *module : {"FRO", "FOK", "SPA"}) {
            const QString script =
                Resource(QStringLiteral("RC_SQL_%1_%2").arg(QLatin1String(module), QLatin1String(version)));
            EXPECT_FALSE(suite.Holds(script)) << module << " " << version << ": not installed yet";
            suite.Run(script);
            EXPECT_TRUE(suite.Holds(script)) << module << " " << version;
        }
    }
}

TEST(InstalledScript, AnyDifferenceFromTheScriptIsNotHeld)
{
    StartedSuite suite(QStringLiteral("902"));
    const QString script = Resource(QStringLiteral("RC_SQL_FRO_902"));
    QString lineFeeds = script;
    lineFeeds.remove(QLatin1Char('\r'));
    ASSERT_NE(lineFeeds, script);
    struct Case {
        const char *what;
        QString installed;
        // The installed text itself reads as held (plain types only).
        bool plain;
    } cases[] = {
        {"a longer text result", Replaced(script, "VEVCIM varchar(90)", "VEVCIM varchar(91)"), true},
        {"a wider integer parameter", Replaced(script, "PHTLNUM integer", "PHTLNUM bigint"), true},
        {"another scale", Replaced(script, "AFAOSZ numeric(15,4)", "AFAOSZ numeric(15,2)"), true},
        {"decimal for numeric", Replaced(script, "BRUOSZ numeric(15,4)", "BRUOSZ decimal(15,4)"), true},
        {"two parameters swapped",
         Replaced(script, "PATUTAL char(1),\r\n  PBELSZA char(1)", "PBELSZA char(1),\r\n  PATUTAL char(1)"), true},
        {"a result more", Replaced(script, "BRUOSZ numeric(15,4))", "BRUOSZ numeric(15,4),\r\n  EXTRA integer)"), true},
        {"a character set of its own",
         Replaced(script, "VALKOD varchar(3),", "VALKOD varchar(3) character set WIN1250,"), false},
        {"a parameter that must not be null", Replaced(script, "PDATTOL date,", "PDATTOL date not null,"), false},
        {"a parameter with a default", Replaced(script, "PNULNLK char(1))", "PNULNLK char(1) = 'N')"), false},
        {"a blank more inside a literal",
         Replaced(script, "coalesce(s.PARIRA, '') || ' ' ||", "coalesce(s.PARIRA, '') || '  ' ||"), true},
        {"a blank more between words", Replaced(script, "for select s.SZASRC", "for  select s.SZASRC"), true},
        {"line feeds without carriage returns", lineFeeds, true},
    };
    for (const Case &c : cases) {
        suite.Run(c.installed);
        EXPECT_FALSE(suite.Holds(script)) << c.what;
        EXPECT_EQ(suite.Holds(c.installed), c.plain) << c.what;
        suite.Run(script);
        EXPECT_TRUE(suite.Holds(script)) << c.what;
    }
    // A missing procedure.
    suite.Run(QStringLiteral("drop procedure NAV_SZLAEXP_SZLA_FRO_902!!"));
    EXPECT_FALSE(suite.Holds(script));
}

TEST(InstalledScript, StatementsItDoesNotFollowAreNeverHeld)
{
    StartedSuite suite(QStringLiteral("902"));
    const QString script = suite.Installed(QStringLiteral("RC_SQL_SPA_902"));
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"a comment in the header",
         Replaced(script, "procedure NAV_SZLAEXP_SZLA_SPA_902", "procedure /* x */ NAV_SZLAEXP_SZLA_SPA_902")},
        {"a quoted name",
         Replaced(script, "procedure NAV_SZLAEXP_SZLA_SPA_902", "procedure \"NAV_SZLAEXP_SZLA_SPA_902\"")},
        {"another statement after it",
         script + QStringLiteral("\r\nupdate HOTSYS set ERTEKE = ERTEKE where 1 = 0!!\r\n")},
        {"a table's definition", QStringLiteral("create table HOTXYZ (A integer)!!\r\n")},
        {"a constraint", QStringLiteral("alter table FOKVSZ add constraint FOKVSZ_X unique (VSZNUM)!!\r\n")},
        {"no statement at all", QString()},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(suite.Holds(c.text)) << c.what;
}

TEST(InstalledScript, TheHelpersColumnCountsOnlyWhileItIsThere)
{
    StartedSuite suite(QStringLiteral("902"));
    const QString helper = Resource(QStringLiteral("RC_SQL_SEGED_FOK_902"));
    ASSERT_TRUE(suite.Holds(helper));
    EXPECT_TRUE(suite.Holds(QStringLiteral("alter table FOKVSZ add STONUM integer!!\r\n")));
    EXPECT_FALSE(suite.Holds(QStringLiteral("alter table FOKVSZ add STONUM2 integer!!\r\n")));
    suite.Run(QStringLiteral("alter table FOKVSZ drop STONUM!!"));
    EXPECT_FALSE(suite.Holds(helper));
    // The next start puts it back.
    suite.dm.Init();
    EXPECT_TRUE(suite.Holds(helper));
}

TEST(InstalledScript, AConnectionOfDialectOneNeverFindsItHeld)
{
    StartedSuite suite(QStringLiteral("902"));
    const QString script = suite.Installed(QStringLiteral("RC_SQL_FRO_902"));
    TIBDatabase old;
    old.SetDatabaseName(suite.path);
    old.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")});
    old.SetSQLDialect(1);
    old.Open();
    TIBTransaction tr;
    tr.SetDefaultDatabase(&old);
    EXPECT_FALSE(TInstalledScript(&old, &tr).Holds(script));
    // What it started it ended.
    EXPECT_FALSE(tr.InTransaction());
}

TEST(InstalledScript, AStartRunsTheCateringHelperOnlyWhenItDiffers)
{
    StartedSuite suite(QStringLiteral("902"));
    tptest::SentDefinitions definitions;
    suite.dm.Init();
    EXPECT_EQ(definitions.Sent, QStringList());
    // A procedure of another text (an older program's) is replaced by the script's.
    QString older = Replaced(Resource(QStringLiteral("RC_SQL_SEGED_FOK_902")), "order by 1, 2", "order by 2, 1");
    older.truncate(older.indexOf(QLatin1String("alter table")));
    suite.Run(older);
    definitions.Sent.clear();
    suite.dm.Init();
    EXPECT_EQ(definitions.Sent.size(), 2);
    EXPECT_TRUE(suite.Holds(Resource(QStringLiteral("RC_SQL_SEGED_FOK_902"))));
}
