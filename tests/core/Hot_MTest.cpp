#include "SettingsDatabase.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/ValInfok.h"

#include <gtest/gtest.h>

using namespace tp;
using tptest::SettingsDatabase;

namespace {

// The memory row of this workstation's setting: its value and change mark,
// or "<none>".
QString MemoryRow(THot_M &hot, const QString &tipusa, const QString &syskod)
{
    // Locates by workstation, type and key. The workstation comes from Session(), so the row must
    // belong to the current workstation.
    if (!hot.HottenT->Locate(QStringLiteral("WSTKOD;TIPUSA;SYSKOD"),
                             QList<Variant>{Session().WorkstationId, tipusa, syskod}))
        return QStringLiteral("<none>");
    // Gives "value|mark", e.g. "30;40|E". A row loaded and left unchanged has an empty mark:
    // "125|".
    return hot.HottenT->FieldByName(QStringLiteral("ERTEKE"))->AsString() + QLatin1Char('|') +
           hot.HottenT->FieldByName(QStringLiteral("MODTIP"))->AsString();
}

} // namespace

TEST(Hot_M, SystemValuesIgnoreLetterCaseAndAreLoadedOnce)
{
    SettingsDatabase db;
    db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'RE_HELP', 'sugo.chm')"));
    db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('FRO', 'RE_HELP', 'fro.chm')"));
    THot_M hot(&db.Db());

    // Both the area code and the key match regardless of letter case.
    EXPECT_EQ(hot.GetSystemValue(QStringLiteral("hot"), QStringLiteral("re_help")), "sugo.chm");
    EXPECT_EQ(hot.GetSystemValue(QStringLiteral("FRO"), QStringLiteral("Re_Help")), "fro.chm");
    EXPECT_EQ(hot.GetSystemValue(QStringLiteral("HOT"), QStringLiteral("NINCS")), "");
    // A missing key or an area without the key gives an empty string.
    EXPECT_EQ(hot.GetSystemValue(QStringLiteral("SPA"), QStringLiteral("RE_HELP")), "");

    // Served from the memory table from then on.
    db.Exec(QStringLiteral("update HOTSYS set ERTEKE = 'uj.chm' where ALREND = 'HOT'"));
    // The update above is not seen, because the first read keeps the values in memory.
    EXPECT_EQ(hot.GetSystemValue(QStringLiteral("HOT"), QStringLiteral("RE_HELP")), "sugo.chm");
}

TEST(Hot_M, UserValueIsInsertedOnceThenUpdated)
{
    // User 0 is a user like any other: its row is found and updated too.
    for (const int user : {0, 12}) {
        SCOPED_TRACE(user);
        SettingsDatabase db;
        // Another user's row shows that only the given user's row is written.
        db.Exec(QStringLiteral("insert into HOTAKI (ALKKOD, SYSKOD, ERTEKE) values (99, 'HOTX26P', 'other')"));
        THot_M hot(&db.Db());
        const QString count =
            QStringLiteral("select count(*) from HOTAKI where ALKKOD = %1 and SYSKOD = 'HOTX26P'").arg(user);
        const QString value =
            QStringLiteral("select ERTEKE from HOTAKI where ALKKOD = %1 and SYSKOD = 'HOTX26P'").arg(user);

        EXPECT_TRUE(hot.SetUserValue(user, QStringLiteral("HOTX26P"), QStringLiteral("first")));
        EXPECT_EQ(db.Value(count), "1");
        EXPECT_EQ(db.Value(value), "first");

        // A quote and a semicolon are stored exactly as given, and the row count stays 1.
        EXPECT_TRUE(hot.SetUserValue(user, QStringLiteral("HOTX26P"), QStringLiteral("O'Brien;2")));
        EXPECT_EQ(db.Value(count), "1");
        EXPECT_EQ(db.Value(value), "O'Brien;2");
        EXPECT_EQ(db.Value(QStringLiteral("select ERTEKE from HOTAKI where ALKKOD = 99")), "other");
        // Each write closes its transaction before returning.
        EXPECT_FALSE(hot.WriteTr->Active());
    }
}

TEST(Hot_M, WorkstationValuesAreThisWorkstationsWithExactKeys)
{
    SettingsDatabase db;
    // The workstation is set before the module is built, and the rows of workstation 4 then stay
    // out of reach.
    Session().WorkstationId = 3;
    db.Exec(QStringLiteral("insert into HOTTEN values (3, 'P', 'FormPos', '10;20', null)"));
    db.Exec(QStringLiteral("insert into HOTTEN values (4, 'P', 'Zoom', '120', null)"));
    THot_M hot(&db.Db());

    // Starts stale to show that a miss clears the value to "" (see below).
    QString value = QStringLiteral("stale");
    bool found = false;
    hot.GetWorkstationValue(QStringLiteral("P"), QStringLiteral("FormPos"), value, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, "10;20");

    // Unlike system values, workstation type and key must match in letter case.
    hot.GetWorkstationValue(QStringLiteral("P"), QStringLiteral("FORMPOS"), value, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(value, "");
    hot.GetWorkstationValue(QStringLiteral("p"), QStringLiteral("FormPos"), value, found);
    EXPECT_FALSE(found);
    // Another workstation's row is not this one's.
    hot.GetWorkstationValue(QStringLiteral("P"), QStringLiteral("Zoom"), value, found);
    EXPECT_FALSE(found);
}

TEST(Hot_M, WorkstationValuesAreMarkedAndWrittenToTheDatabase)
{
    SettingsDatabase db;
    Session().WorkstationId = 3;
    // The last column ('S') is ERTTIP, which the final check shows survives the update.
    db.Exec(QStringLiteral("insert into HOTTEN values (3, 'P', 'FormPos', '10;20', 'S')"));
    const QString rows = QStringLiteral("select count(*) from HOTTEN where WSTKOD = 3");
    const QString stored = QStringLiteral("select ERTEKE from HOTTEN where WSTKOD = 3 and TIPUSA = 'P' and SYSKOD = '%1'");
    {
        THot_M hot(&db.Db());

        // A loaded row changed: "E", in the database at once.
        hot.SetWorkstationValue(QStringLiteral("P"), QStringLiteral("FormPos"), QStringLiteral("30;40"));
        EXPECT_EQ(MemoryRow(hot, QStringLiteral("P"), QStringLiteral("FormPos")), "30;40|E");
        EXPECT_EQ(db.Value(stored.arg(QStringLiteral("FormPos"))), "30;40");

        // A new key: "I", inserted; changed again it stays "I" and is updated.
        hot.SetWorkstationValue(QStringLiteral("P"), QStringLiteral("Zoom"), QStringLiteral("110"));
        EXPECT_EQ(MemoryRow(hot, QStringLiteral("P"), QStringLiteral("Zoom")), "110|I");
        hot.SetWorkstationValue(QStringLiteral("P"), QStringLiteral("Zoom"), QStringLiteral("125"));
        EXPECT_EQ(MemoryRow(hot, QStringLiteral("P"), QStringLiteral("Zoom")), "125|I");
        EXPECT_EQ(db.Value(stored.arg(QStringLiteral("Zoom"))), "125");
        EXPECT_EQ(db.Value(rows), "2");

        // The same value again writes nothing: a change made behind the
        // module's back stays.
        db.Exec(QStringLiteral("update HOTTEN set ERTEKE = '999' where SYSKOD = 'Zoom'"));
        hot.SetWorkstationValue(QStringLiteral("P"), QStringLiteral("Zoom"), QStringLiteral("125"));
        EXPECT_EQ(MemoryRow(hot, QStringLiteral("P"), QStringLiteral("Zoom")), "125|I");
        EXPECT_EQ(db.Value(stored.arg(QStringLiteral("Zoom"))), "999");
        db.Exec(QStringLiteral("update HOTTEN set ERTEKE = '125' where SYSKOD = 'Zoom'"));

        // A key differing only in case is a key of its own.
        hot.SetWorkstationValue(QStringLiteral("P"), QStringLiteral("ZOOM"), QStringLiteral("80"));
        EXPECT_EQ(MemoryRow(hot, QStringLiteral("P"), QStringLiteral("ZOOM")), "80|I");
        EXPECT_EQ(db.Value(rows), "3");
        EXPECT_FALSE(hot.WriteTr->Active());
    }

    // The next run reads what was set.
    THot_M next(&db.Db());
    QString value;
    bool found = false;
    next.GetWorkstationValue(QStringLiteral("P"), QStringLiteral("FormPos"), value, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, "30;40");
    next.GetWorkstationValue(QStringLiteral("P"), QStringLiteral("Zoom"), value, found);
    EXPECT_EQ(value, "125");
    next.GetWorkstationValue(QStringLiteral("P"), QStringLiteral("ZOOM"), value, found);
    EXPECT_EQ(value, "80");
    EXPECT_EQ(MemoryRow(next, QStringLiteral("P"), QStringLiteral("Zoom")), "125|");
    // Writing the value left ERTTIP as it was.
    EXPECT_EQ(db.Value(QStringLiteral("select ERTTIP from HOTTEN where SYSKOD = 'FormPos'")), "S");
}

TEST(ValInfok, ThousandsGroupingIsReadOnce)
{
    struct Case {
        const char *row; // the EZRES_TAG value, or null for no row
        bool grouping;
    };
    // No row means grouping is on. Only "I" turns it on; a lower-case "i" counts as off.
    for (const Case &c : {Case{nullptr, true}, Case{"N", false}, Case{"I", true}, Case{"i", false}}) {
        SCOPED_TRACE(c.row ? c.row : "no row");
        SettingsDatabase db;
        if (c.row)
            db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'EZRES_TAG', '%1')")
                        .arg(QLatin1String(c.row)));
        TValInfok infok;
        EXPECT_EQ(infok.EzresTagolas(), c.grouping);
        // Read once: a later change of the setting is not seen.
        db.Exec(QStringLiteral("update or insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'EZRES_TAG', '%1') "
                               "matching (ALREND, SYSKOD)")
                    .arg(c.grouping ? QStringLiteral("N") : QStringLiteral("I")));
        EXPECT_EQ(infok.EzresTagolas(), c.grouping);
    }
}
