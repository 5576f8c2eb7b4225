/*
 * Checks that ScrambleWorkstationKey turns a text's UTF-8 bytes into Base64 lines, and that
 * StoreWorkstationKey writes the scrambled HiddenPasswordPart into the HOTTER row named by
 * GetWorkstationName and no other.
 */
#include "tallyport/framework/startscreen/WorkstationKey.h"

#include "tallyport/core/Session.h"
#include "framework/support/LoginDatabase.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(WorkstationKey, ScramblesTheUtf8BytesIntoBase64Lines)
{
    EXPECT_EQ(ScrambleWorkstationKey(QStringLiteral("A")), "Gw==");
    // é is two UTF-8 bytes, so three characters and one pad, where the one byte of A gives two
    // characters and two pads.
    EXPECT_EQ(ScrambleWorkstationKey(QStringLiteral("é")), "mfM=");
    EXPECT_EQ(ScrambleWorkstationKey(QStringLiteral("Titok9876")), "DjMuNTFjYm1s");
    EXPECT_EQ(ScrambleWorkstationKey(QString()), "");
    // 57 bytes fill one line of 76 characters; the 58th starts the next.
    EXPECT_EQ(ScrambleWorkstationKey(QString(57, QLatin1Char('a'))), QStringLiteral("Ozs7").repeated(19));
    // The three further bytes go on a new line after CRLF, with no line break at the end.
    EXPECT_EQ(ScrambleWorkstationKey(QString(60, QLatin1Char('a'))),
              QStringLiteral("Ozs7").repeated(19) + QStringLiteral("\r\nOzs7"));
}

TEST(WorkstationKey, IsStoredInTheWorkstationsOwnRowOnly)
{
    tptest::LoginDatabase db;
    tptest::AddStartScreenTables(db.Db());
    const QString here = GetWorkstationName();
    db.Exec(QStringLiteral("insert into HOTTER (WSTKOD, GEPNEV, WSTKEY) values (1, '%1', 'old')").arg(here));
    // The other machine's row must keep its key; its name has a doubled quote, the SQL way of
    // writing one.
    db.Exec(QStringLiteral("insert into HOTTER (WSTKOD, GEPNEV, WSTKEY) values (2, 'OTHER''S', 'other')"));
    Session().HiddenPasswordPart = QStringLiteral("Titok9876");
    StoreWorkstationKey();
    EXPECT_EQ(db.Value(QStringLiteral("select WSTKEY from HOTTER where WSTKOD = 1")), "DjMuNTFjYm1s");
    EXPECT_EQ(db.Value(QStringLiteral("select WSTKEY from HOTTER where WSTKOD = 2")), "other");

    db.Exec(QStringLiteral("delete from HOTTER where WSTKOD = 1"));
    // Without its own row the key is stored nowhere, and no row is added.
    StoreWorkstationKey();
    EXPECT_EQ(db.Value(QStringLiteral("select count(*) from HOTTER")), "1");
}

} // namespace
