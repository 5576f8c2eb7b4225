/*
 * Tests the conversion of TFavourite lists to and from XML, and TFavouritesStore, which keeps one
 * user's favourites as that XML in HOTSER rows of type FAU for the session's system. The XML tests
 * pin the exact bytes written and how loosely text is read back. The store fixture adds the
 * start-screen tables, logs in user 1 of system HOT and records every message box. Stored reads
 * the row straight from SQL as the user column, a colon and the stored text, so the tests see
 * exactly what the store wrote.
 */
#include "tallyport/framework/startscreen/Favourites.h"

#include "tallyport/core/Session.h"
#include "framework/support/LoginDatabase.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// The texts hold &, quotes, angle brackets and a leading &, all of which must be escaped; the
// number is the auto flag.
const QList<TFavourite> Three = {
    {QStringLiteral("HOT110"), QStringLiteral("Szobák & vendégek"), 1},
    {QStringLiteral("HOT220"), QStringLiteral("\"Számlák\" <napi>"), 0},
    {QStringLiteral("FRO301"), QStringLiteral("&Recepció"), 0},
};

TEST(FavouritesXml, IsWrittenLineByLineWithEscapes)
{
    // Byte for byte as the suite's other programs write it: a blank before "/>",
    // CR LF after every line but the last.
    EXPECT_EQ(FavouritesToXml(Three).toUtf8(),
              QByteArray("<favorites>\r\n"
                         "<favorite name=\"HOT110\" text=\"Szob\xC3\xA1k &amp; vend\xC3\xA9gek\" auto=\"1\" />\r\n"
                         "<favorite name=\"HOT220\" text=\"&quot;Sz\xC3\xA1ml\xC3\xA1k&quot; &lt;napi&gt;\" auto=\"0\" />\r\n"
                         "<favorite name=\"FRO301\" text=\"&amp;Recepci\xC3\xB3\" auto=\"0\" />\r\n"
                         "</favorites>"));
    // An empty list still writes both root tags with CR LF between them.
    EXPECT_EQ(FavouritesToXml({}), QStringLiteral("<favorites>\r\n</favorites>"));
    // An apostrophe and a tab are written as they are, > is escaped and a negative auto flag is
    // kept.
    EXPECT_EQ(FavouritesToXml({{QStringLiteral("A'1"), QStringLiteral("x>y\ty"), -1}}),
              QStringLiteral("<favorites>\r\n<favorite name=\"A'1\" text=\"x&gt;y\ty\" auto=\"-1\" />\r\n</favorites>"));
}

TEST(FavouritesXml, ReadsBackWhatItWrote)
{
    EXPECT_EQ(FavouritesFromXml(FavouritesToXml(Three)), Three);
    EXPECT_EQ(FavouritesFromXml(FavouritesToXml({})), QList<TFavourite>());
    // A null string reads as an empty list instead of throwing, unlike plain text.
    EXPECT_EQ(FavouritesFromXml(QString()), QList<TFavourite>());
}

TEST(FavouritesXml, ReadsTheRowsOfEitherSpacing)
{
    // With and without the blank before "/>", and with LF alone.
    const QString xml = QStringLiteral("<favorites>\r\n"
                                       "<favorite name=\"HOT110\" text=\"Szobák &amp; vendégek\" auto=\"1\"/>\r\n"
                                       "<favorite name=\"HOT220\" text=\"&quot;Számlák&quot; &lt;napi&gt;\" auto=\"0\" />\n"
                                       "<favorite name=\"FRO301\" text=\"&amp;Recepció\" auto=\"0\"/></favorites>");
    EXPECT_EQ(FavouritesFromXml(xml), Three);
}

TEST(FavouritesXml, TakesAnyChildElementAndAnyCaseOfTheRoot)
{
    // The root's case does not matter, any child element counts, attributes may come in any order
    // with single quotes, a non-numeric auto reads as 0, missing attributes read as empty, and
    // nested children are ignored.
    const QList<TFavourite> items = FavouritesFromXml(
        QStringLiteral("<?xml version=\"1.0\"?>\n<FAVORITES><item text='Kassza' name='FRO100' auto='1' />"
                       "<favorite name='FRO200' auto='x'><note/></favorite><favorite/></FAVORITES>"));
    const QList<TFavourite> expected = {{QStringLiteral("FRO100"), QStringLiteral("Kassza"), 1},
                                        {QStringLiteral("FRO200"), QString(), 0},
                                        {QString(), QString(), 0}};
    EXPECT_EQ(items, expected);
}

TEST(FavouritesXml, SomethingElseIsRefused)
{
    // An unclosed element, a wrong root, plain text, two roots and a missing end tag each throw
    // EFavouritesError.
    for (const char *xml : {"<favorites><favorite name='A'></favorites>", "<kedvencek/>", "just text",
                            "<favorites/><favorites/>", "<favorites><favorite name='A'/>"})
        EXPECT_THROW(FavouritesFromXml(QString::fromLatin1(xml)), EFavouritesError) << xml;
}

class FavouritesStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tptest::AddStartScreenTables(Db.Db());
        LogIn(1);
    }
    static void LogIn(int userId)
    {
        // The store takes the user and system from the session, so LogIn changes what it reads.
        Session().UserId = userId;
        Session().SystemCode = QStringLiteral("HOT");
    }
    QString Stored(int userId)
    {
        return Db.Value(QStringLiteral("select IDGSRC||':'||SRTEXT from HOTSER where ALREND = 'HOT' and SERTYP = 'FAU' "
                                       "and IDGNUM = %1")
                            .arg(userId));
    }

    tptest::LoginDatabase Db;
    tptest::MessageBoxRecorder Boxes;
};

TEST_F(FavouritesStoreTest, SavesAndLoadsTheUsersFavourites)
{
    TFavouritesStore store;
    // Before anything is stored, Load gives an empty list.
    EXPECT_EQ(store.Load(), QList<TFavourite>());
    store.Save(Three);
    EXPECT_EQ(Stored(1), QStringLiteral("1:") + FavouritesToXml(Three));
    // Saving again rewrites the same row, which the row count of 1 below checks.
    store.Save(Three.mid(1));
    EXPECT_EQ(Stored(1), QStringLiteral("1:") + FavouritesToXml(Three.mid(1)));
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTSER")), "1");

    TFavouritesStore again;
    EXPECT_EQ(again.Load(), Three.mid(1));
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(FavouritesStoreTest, ThoseOfAnotherSystemOrUserStayApart)
{
    // Rows of another system, of another type, and of user 2 of this system: user 1 of HOT must
    // see none of them.
    Db.Exec(QStringLiteral("insert into HOTSER values ('FRO', 1, 1, 'FAU', '<favorites><f name=\"FRO1\"/></favorites>')"));
    Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 1, 'XYZ', '<favorites><f name=\"X\"/></favorites>')"));
    Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 2, 'FAU', '<favorites><f name=\"P\"/></favorites>')"));
    TFavouritesStore store;
    EXPECT_EQ(store.Load(), QList<TFavourite>());
    LogIn(2);
    // The same store reads again after the new login and now finds user 2's row; its child element
    // "f" is still accepted.
    EXPECT_EQ(store.Load(), QList<TFavourite>({{QStringLiteral("P"), QString(), 0}}));
}

// A new login as another user while the start screen runs: the favourites
// on screen are still the first user's, and so is the row they go to.
TEST_F(FavouritesStoreTest, AreSavedForTheUserTheyWereLoadedFor)
{
    TFavouritesStore store;
    store.Load();
    LogIn(2);
    store.Save(Three);
    EXPECT_EQ(Stored(1), QStringLiteral("1:") + FavouritesToXml(Three));
    EXPECT_EQ(Stored(2), "<none>");
}

TEST_F(FavouritesStoreTest, AUserWithoutAUserRowHasNoneAndSavesNone)
{
    // User 99 has no user row, so Load finds nothing and Save writes nothing.
    LogIn(99);
    TFavouritesStore store;
    EXPECT_EQ(store.Load(), QList<TFavourite>());
    store.Save(Three);
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTSER")), "0");
}

TEST_F(FavouritesStoreTest, UnreadableFavouritesAreReportedAndKeptUntilReplaced)
{
    Db.Exec(QStringLiteral("insert into HOTSER values ('HOT', 1, 1, 'FAU', '<favorites><favorite name=\"A\">')"));
    TFavouritesStore store;
    // An unclosed element reads as an empty list and shows a single warning box.
    EXPECT_EQ(store.Load(), QList<TFavourite>());
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Shown()[0].Text.startsWith(QStringLiteral("A kedvenc funkciók tárolt listája nem olvasható")));
    EXPECT_EQ(Boxes.Shown()[0].Icon, TMessageIcon::Warning);

    // An empty list does not overwrite text that could not be read; a non-empty list replaces it,
    // and after that an empty list is written as empty XML because the stored list was then
    // readable.
    store.Save({});
    EXPECT_EQ(Stored(1), "1:<favorites><favorite name=\"A\">");
    store.Save(Three.mid(0, 1));
    EXPECT_EQ(Stored(1), QStringLiteral("1:") + FavouritesToXml(Three.mid(0, 1)));
    store.Save({});
    EXPECT_EQ(Stored(1), QStringLiteral("1:") + FavouritesToXml({}));
}

TEST_F(FavouritesStoreTest, NothingIsSavedBeforeALoad)
{
    TFavouritesStore store;
    // Save before any Load writes nothing.
    store.Save(Three);
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTSER")), "0");
}

} // namespace
