/*
 * Maps the program's Variant values to database column types and back. SetUp creates table V with
 * one column of each type and starts the fixture's transaction. RoundTrip writes a value into row
 * 1 through the named parameter VALUE and reads the same column back. Later cases therefore
 * overwrite the same row. Further tests check that read types follow the column declarations, that
 * the engine converts mismatched types, and that overlong text is refused on the client side.
 */
#include "support/EmbeddedDatabase.h"

#include "tallyport/platform/db/IBError.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// Values written through parameters and read back through a select: what the
// layer sends is what it reads, in the program's own types.
class IBTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.Exec(QStringLiteral(
            "create table V (ID integer not null primary key, S smallint, I integer, B bigint, N numeric(15,4),"
            " N6 numeric(18,6), D double precision, DT date, TM time, TS timestamp, VC varchar(40), C char(5),"
            " TB blob sub_type 1, BB blob sub_type 0, BO boolean)"));
        db.Tr().StartTransaction();
    }

    // "update or insert ... matching (ID)" lets repeated calls overwrite row 1 instead of
    // violating the primary key. Neither TIBSQL is given a transaction, only the database, and
    // SetUp has already started db.Tr().
    Variant RoundTrip(const QString &column, const Variant &value)
    {
        TIBSQL ins;
        ins.SetDatabase(&db.Db());
        ins.SetSQL(QStringLiteral("update or insert into V (ID, %1) values (1, :VALUE) matching (ID)").arg(column));
        ins.ParamByName(QStringLiteral("VALUE")).SetValue(value);
        ins.ExecQuery();
        TIBSQL sel;
        sel.SetDatabase(&db.Db());
        sel.SetSQL(QStringLiteral("select %1 from V where ID = 1").arg(column));
        sel.ExecQuery();
        return sel.Fields(0).AsVariant();
    }

    tptest::EmbeddedDatabase db;
};

TEST_F(IBTypesTest, ValuesRoundTrip)
{
    const TDateTime when = TDateTime::FromDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250)));
    const QString hungarian = QStringLiteral("Árvíztűrő tükörfúrógép");
    // bytes holds each code 0 to 255 as one QChar, so every byte value must survive the binary
    // blob.
    QString bytes;
    for (int i = 0; i < 256; ++i)
        bytes += QChar(i);
    // Currency raws carry four implied decimals: raw -1234567891234 is -123456789.1234, which fits
    // numeric(15,4). The text blob is 5000 copies of the sentence.
    const std::pair<const char *, Variant> cases[] = {
        {"S", Variant(std::int16_t(-1234))},
        {"I", Variant(std::int32_t(2000000000))},
        {"B", Variant(std::int64_t(9000000000000000000LL))},
        {"N", Variant(Currency::FromRaw(-1234567891234LL))},
        {"N6", Variant(1.234567)},
        {"D", Variant(3.25e-10)},
        {"DT", Variant(TDateTime::FromDate(QDate(1850, 1, 2)))},
        {"TM", Variant(TDateTime::FromTime(QTime(23, 59, 58, 125)))},
        {"TS", Variant(when)},
        {"VC", Variant(hungarian)},
        {"TB", Variant(hungarian.repeated(5000))},
        {"BB", Variant(bytes)},
        {"BO", Variant(true)},
        {"BO", Variant(false)},
        {"VC", Variant::Null()},
        {"TB", Variant::Null()},
        {"I", Variant()},
    };
    for (const auto &[column, value] : cases) {
        const Variant back = RoundTrip(QString::fromLatin1(column), value);
        // An empty Variant is written as null, so it is expected back as Variant::Null().
        EXPECT_EQ(back, value.IsEmpty() ? Variant::Null() : value) << column << " " << value.AsString().left(40).toStdString();
    }
}

TEST_F(IBTypesTest, ReadTypesFollowTheColumns)
{
    // The row is inserted outside the fixture's transaction, after committing it. A new
    // transaction is then started to read it.
    db.Tr().Commit();
    db.Exec(QStringLiteral("insert into V (ID, S, I, B, N, N6, C) values (1, 5, 6, 7, 12.5, 1.000001, 'ab')"));
    db.Tr().StartTransaction();
    TIBSQL q;
    q.SetDatabase(&db.Db());
    q.SetSQL(QStringLiteral("select S, I, B, N, N6, C, cast(1.25 as numeric(9,2)), cast(3 as numeric(4,1)) from V"));
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0).AsVariant().VarType(), Variant::Type::SmallInt);
    EXPECT_EQ(q.Fields(1).AsVariant().VarType(), Variant::Type::Integer);
    EXPECT_EQ(q.Fields(2).AsVariant().VarType(), Variant::Type::Int64);
    // numeric(15,4) reads as Currency, where raw 125000 is 12.5, while numeric(18,6) reads as a
    // double. The casts with scales 2 and 1 are also Currency: 1.25 is raw 12500 and 3 is raw
    // 30000.
    EXPECT_EQ(q.Fields(3).AsVariant(), Variant(Currency::FromRaw(125000)));
    EXPECT_EQ(q.Fields(4).AsVariant(), Variant(1.000001));
    // CHAR keeps its padding to the declared length, not to the UTF8 byte length.
    EXPECT_EQ(q.Fields(5).AsString(), QStringLiteral("ab   "));
    EXPECT_EQ(q.Fields(6).AsVariant(), Variant(Currency::FromRaw(12500)));
    EXPECT_EQ(q.Fields(7).AsVariant(), Variant(Currency::FromRaw(30000)));
}

TEST_F(IBTypesTest, TextIntoOtherColumnTypesIsConvertedByTheEngine)
{
    // The engine converts the values. The text "-12.3456" becomes raw -123456, Currency raw 70000
    // (7.0) becomes integer 7, and a timestamp stored in a date loses its time. "abc" cannot
    // become an integer, and the server's refusal arrives as EIBError.
    EXPECT_EQ(RoundTrip(QStringLiteral("N"), Variant(QStringLiteral("-12.3456"))), Variant(Currency::FromRaw(-123456)));
    EXPECT_EQ(RoundTrip(QStringLiteral("I"), Variant(Currency::FromRaw(70000))), Variant(std::int32_t(7)));
    EXPECT_EQ(RoundTrip(QStringLiteral("DT"), Variant(TDateTime::FromDateTime(QDateTime(QDate(2024, 5, 6), QTime(10, 0))))),
              Variant(TDateTime::FromDate(QDate(2024, 5, 6))));
    EXPECT_THROW(RoundTrip(QStringLiteral("I"), Variant(QStringLiteral("abc"))), EIBError);
}

TEST_F(IBTypesTest, OverlongTextParameterIsRefused)
{
    // 40000 characters are far beyond varchar(40), and the refusal comes from the client as
    // EIBClientError.
    EXPECT_THROW(RoundTrip(QStringLiteral("VC"), Variant(QString(40000, QLatin1Char('x')))), EIBClientError);
}

} // namespace
