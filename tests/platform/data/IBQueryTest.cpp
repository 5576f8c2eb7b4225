/*
 * Exercises TIBQuery against the ItemsDatabase fixture, whose ITEMS table the tests expect to hold
 * four rows with IDs 1 to 4. Each test points the fixture's query at the fixture connection, sets
 * SQL and parameters, and opens it with Open or OpenWaiting. It then checks cursor movement, field
 * classes and texts, Locate, bookmarks, events and error messages against the rows it knows. The
 * OpenWaiting tests use a slow stored procedure to keep a fetch running while the waiting handler
 * calls into the query, its transaction or its connection. A closing test compares what TIBQuery
 * reads with what TIBSQL reads for the same statement under three connection character sets.
 */
#include "ItemsDatabase.h"

#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "support/ErrorOf.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>
#include <utility>

using namespace tp;
using tptest::ErrorOf;

namespace {

// Items owns the database, its connection and the default transaction Items.Tr(); Q is the query
// under test. Both are rebuilt for every TEST_F.
class IBQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the database is assigned here. The first test checks that connecting and starting
        // Items.Tr() are left to the first Open.
        Q.SetDatabase(&Items.Db());
    }
    // Some tests change FormatSettings() globally, such as the decimal separator or the short date
    // format. Restoring them keeps the next test reading the start-up texts with a "," decimal
    // separator.
    void TearDown() override { RestoreStartupFormatSettings(); }

    // SetSQL comes before Open because a new text leaves the query inactive, as the parameter test
    // checks.
    void OpenOn(const QString &sql)
    {
        Q.SetSQL(sql);
        Q.Open();
    }

    // The table MANY with the rows 1..1000: more than a row-by-row hand-over holds.
    void AddManyRows()
    {
        // AMOUNT has four decimals, so it reads as a BCD field holding a Currency value.
        Items.Exec(QStringLiteral("create table MANY (ID integer not null primary key, NAME varchar(30), "
                                  "AMOUNT numeric(15,4))"));
        // Each row i gets NAME 'Tétel i' and AMOUNT i * 1.25, so row 1000 holds 1250.0000.
        Items.Exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 1000) do begin "
                                  "insert into MANY values (:i, 'Tétel ' || :i, :i * 1.25); i = i + 1; end end"));
    }

    // SLOW(n, ms) is used below as a row source whose rows come slowly. Per the later comments,
    // SLOW(5, 40) takes about 200 ms and SLOW(2, 30000) keeps the server busy 30 s before its
    // first row.
    void AddSlowProcedure() { Items.Exec(tptest::SlowProcedure()); }

    // Every row's values as texts, in order.
    QList<QStringList> Values()
    {
        // Starts with First, so the result does not depend on where the cursor was. The query is
        // left at Eof afterwards.
        QList<QStringList> rows;
        for (Q.First(); !Q.Eof(); Q.Next()) {
            QStringList row;
            for (int i = 0; i < Q.FieldCount(); ++i)
                row << Q.Fields(i)->AsString();
            rows.append(row);
        }
        return rows;
    }

    // Like Values, this leaves the cursor at Eof, so tests check RecNo before calling it.
    QList<int> Ids()
    {
        QList<int> ids;
        for (Q.First(); !Q.Eof(); Q.Next())
            ids << Q.FieldByName(QStringLiteral("ID"))->AsInteger();
        return ids;
    }

    // Declared before Q: members are destroyed in reverse order, so Q goes before the connection
    // it points at.
    tptest::ItemsDatabase Items;
    TIBQuery Q;
};

// The connection and transaction start closed. A single Open must connect, start Items.Tr() and
// load the rows, with the cursor on row 1 and Bof set.
TEST_F(IBQueryTest, OpenConnectsStartsTheDefaultTransactionAndFetchesEveryRow)
{
    ASSERT_FALSE(Items.Db().Connected());
    ASSERT_FALSE(Items.Tr().InTransaction());
    OpenOn(QStringLiteral("select ID, NAME from ITEMS order by ID"));

    EXPECT_TRUE(Items.Db().Connected());
    EXPECT_TRUE(Items.Tr().InTransaction());
    EXPECT_TRUE(Q.Active());
    EXPECT_EQ(Q.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Q.RecordCount(), 4);
    EXPECT_TRUE(Q.Bof());
    EXPECT_FALSE(Q.Eof());
    EXPECT_EQ(Q.RecNo(), 1);
    // All rows are in memory: ending the transaction changes nothing.
    Items.Tr().Commit();
    Q.FetchAll();
    EXPECT_EQ(Q.RecordCount(), 4);

    QList<int> ids;
    QList<int> recNos;
    while (!Q.Eof()) {
        ids << Q.FieldByName(QStringLiteral("ID"))->AsInteger();
        recNos << Q.RecNo();
        Q.Next();
    }
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(recNos, (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(Q.Eof());
    // Next on the last row sets Eof but does not move: RecNo stays 4 and the fields still read ID
    // 4.
    EXPECT_EQ(Q.RecNo(), 4);
    // MoveBy returns how far the cursor really moved: from the last row, forward by 1 moves 0.
    EXPECT_EQ(Q.MoveBy(1), 0);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("ID"))->AsInteger(), 4);

    Q.Prior();
    EXPECT_FALSE(Q.Eof());
    EXPECT_EQ(Q.RecNo(), 3);
    // From row 3, asking for -10 moves only 2 rows, to row 1, returns -2 and sets Bof.
    EXPECT_EQ(Q.MoveBy(-10), -2);
    EXPECT_TRUE(Q.Bof());
    EXPECT_EQ(Q.RecNo(), 1);
    // Last sets Eof at once, unlike First, which leaves Bof set and Eof clear.
    Q.Last();
    EXPECT_TRUE(Q.Eof());
    EXPECT_FALSE(Q.Bof());
    EXPECT_EQ(Q.RecNo(), 4);
    Q.SetRecNo(2);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("kovács bt"));
}

// A transaction set on the query replaces the database's default: own starts and Items.Tr() stays
// idle.
TEST_F(IBQueryTest, AQueryUsesItsOwnTransactionWhenOneIsSet)
{
    TIBTransaction own;
    own.SetDefaultDatabase(&Items.Db());
    Q.SetTransaction(&own);
    OpenOn(QStringLiteral("select ID from ITEMS"));
    EXPECT_TRUE(own.InTransaction());
    EXPECT_FALSE(Items.Tr().InTransaction());
    Q.Close();
}

TEST_F(IBQueryTest, ParametersAreNamedOnceAndSentByName)
{
    // pSMALL appears twice but makes one parameter, so the statement has three.
    Q.SetSQL(QStringLiteral("select ID from ITEMS where (KELTDAT between :pDATTOL and :pDATUIG and SMALL = :pSMALL) "
                            "or ID = :pSMALL order by ID"));
    ASSERT_EQ(Q.ParamCount(), 3);
    // Parameter names are stored upper case, and ParamByName matches them case-insensitively, as
    // the lookup of pdattol shows.
    EXPECT_EQ(Q.Params().Items(0).Name(), QStringLiteral("PDATTOL"));
    EXPECT_EQ(Q.Params().Items(2).Name(), QStringLiteral("PSMALL"));
    EXPECT_TRUE(Q.ParamByName(QStringLiteral("pdattol")).IsNull());

    // The time of a date parameter is dropped.
    Q.ParamByName(QStringLiteral("pDATTOL")).SetAsDate(TDateTime(EncodeDate(2024, 3, 1).Value() + 0.75));
    EXPECT_EQ(Q.ParamByName(QStringLiteral("pDATTOL")).AsDate(), EncodeDate(2024, 3, 1));
    Q.ParamByName(QStringLiteral("pDATUIG")).SetAsDateTime(EncodeDate(2024, 3, 31));
    Q.ParamByName(QStringLiteral("pSMALL")).SetAsInteger(10);
    Q.Open();
    // Row 3 by its date and SMALL; nothing has ID 10.
    EXPECT_EQ(Ids(), (QList<int>{3}));

    Q.Close();
    // The text "4" is taken as the parameter's value, and the row with ID 4 comes back through one
    // of the two uses of pSMALL.
    Q.ParamByName(QStringLiteral("pSMALL")).SetAsString(QStringLiteral("4"));
    Q.Open();
    EXPECT_EQ(Ids(), (QList<int>{4}));

    // A parameter never given a value, or cleared, is NULL and matches nothing.
    Q.ParamByName(QStringLiteral("pSMALL")).Clear();
    Q.Close();
    Q.Open();
    EXPECT_TRUE(Q.IsEmpty());

    // A new text keeps the values of the names it still uses.
    Q.SetSQL(QStringLiteral("select ID from ITEMS where KELTDAT >= :PDATTOL order by ID"));
    EXPECT_FALSE(Q.Active());
    ASSERT_EQ(Q.ParamCount(), 1);
    Q.Open();
    EXPECT_EQ(Ids(), (QList<int>{2, 3}));

    // Without a name the message is bare. Once the query has a name, that name and ": " prefix it.
    EXPECT_EQ(ErrorOf([&] { Q.ParamByName(QStringLiteral("pNOPE")); }), QStringLiteral("Parameter 'pNOPE' not found"));
    Q.SetName(QStringLiteral("QTetel"));
    EXPECT_EQ(ErrorOf([&] { Q.ParamByName(QStringLiteral("pNOPE")); }),
              QStringLiteral("QTetel: Parameter 'pNOPE' not found"));
}

// Each column type of ITEMS maps to one field class and TFieldType. Only ID, declared not null, is
// Required.
TEST_F(IBQueryTest, FieldsTakeTheClassOfTheirColumnType)
{
    OpenOn(QStringLiteral("select * from ITEMS order by ID"));
    struct Expected {
        const char *name;
        const char *className;
        TFieldType type;
        int size;
        bool required;
    };
    // Size is the character length for NAME and CODE, the scale 4 for AMOUNT, and 8 for the memo.
    // Fixed-length CODE uses TStringField but reports ftFixedChar.
    const Expected expected[] = {
        {"ID", "tp::TIntegerField", TFieldType::ftInteger, 0, true},
        {"SMALL", "tp::TSmallintField", TFieldType::ftSmallint, 0, false},
        {"NAME", "tp::TStringField", TFieldType::ftString, 20, false},
        {"CODE", "tp::TStringField", TFieldType::ftFixedChar, 5, false},
        {"AMOUNT", "tp::TBCDField", TFieldType::ftBCD, 4, false},
        {"RATE", "tp::TFloatField", TFieldType::ftFloat, 0, false},
        {"TOTAL", "tp::TFloatField", TFieldType::ftFloat, 0, false},
        {"KELTDAT", "tp::TDateField", TFieldType::ftDate, 0, false},
        {"STAMP", "tp::TDateTimeField", TFieldType::ftDateTime, 0, false},
        {"TIMEOFDAY", "tp::TTimeField", TFieldType::ftTime, 0, false},
        {"NOTE", "tp::TMemoField", TFieldType::ftMemo, 8, false},
        {"FLAG", "tp::TBooleanField", TFieldType::ftBoolean, 0, false},
        {"BIG", "tp::TLargeintField", TFieldType::ftLargeint, 0, false},
    };
    ASSERT_EQ(Q.FieldCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < Q.FieldCount(); ++i) {
        const TField *field = Q.Fields(i);
        const Expected &e = expected[i];
        EXPECT_EQ(field->FieldName(), QString::fromLatin1(e.name));
        // The class is checked through the Qt meta object, so a subclass would not pass as the
        // expected class.
        EXPECT_STREQ(field->metaObject()->className(), e.className) << e.name;
        EXPECT_EQ(field->DataType(), e.type) << e.name;
        EXPECT_EQ(field->Size(), e.size) << e.name;
        EXPECT_EQ(field->Required(), e.required) << e.name;
        EXPECT_EQ(field->Index(), i);
        EXPECT_EQ(field->DataSet(), &Q);
        // DisplayLabel falls back to FieldName until one is set, and HasDisplayLabel tells the two
        // apart.
        EXPECT_EQ(field->DisplayLabel(), field->FieldName());
        EXPECT_FALSE(field->HasDisplayLabel());
    }
    // FieldByName ignores case, and the BCD field also counts as a TNumericField.
    EXPECT_TRUE(Q.FieldByName(QStringLiteral("amount"))->inherits("tp::TNumericField"));
    TField *name = Q.FieldByName(QStringLiteral("NAME"));
    name->SetDisplayLabel(QStringLiteral("Vevő neve"));
    EXPECT_TRUE(name->HasDisplayLabel());
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("Vevő neve"));
}

TEST_F(IBQueryTest, FieldValuesReadTheCurrentRecordAsTheRunTimeLibraryWritesThem)
{
    OpenOn(QStringLiteral("select * from ITEMS order by ID"));
    // Looks fields up anew on each call, so it works on whatever record is current.
    auto f = [&](const char *name) { return Q.FieldByName(QString::fromLatin1(name)); };

    // Hungarian settings at start-up: "," decimals, "yyyy. MM. dd." and "H:mm:ss".
    const std::pair<const char *, const char *> texts[] = {
        {"ID", "1"}, {"SMALL", "10"}, {"NAME", "Kovács Kft"}, {"CODE", "AB   "}, {"AMOUNT", "1234,5678"},
        {"RATE", "1,5"}, {"TOTAL", "1,25"}, {"KELTDAT", "2024. 02. 29."}, {"STAMP", "2024. 02. 29. 13:45:10"},
        {"TIMEOFDAY", "8:30:00"}, {"NOTE", "első sor"}, {"FLAG", "True"}, {"BIG", "5000000000"}};
    // CODE keeps its CHAR(5) padding ("AB   "). The Hungarian settings give a "," decimal
    // separator and the date format "yyyy. MM. dd.".
    for (const auto &[name, text] : texts)
        EXPECT_EQ(f(name)->AsString(), QString::fromUtf8(text)) << name;

    // A Currency keeps four decimals as a scaled integer: 1234.5678 * 10000 = 12345678 raw.
    EXPECT_EQ(f("AMOUNT")->AsCurrency(), tp::Currency::FromRaw(12345678));
    EXPECT_EQ(f("AMOUNT")->AsVariant().VarType(), Variant::Type::Currency);
    EXPECT_DOUBLE_EQ(f("AMOUNT")->AsFloat(), 1234.5678);
    EXPECT_EQ(f("BIG")->AsLargeInt(), 5000000000LL);
    EXPECT_EQ(f("KELTDAT")->AsDateTime(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(f("STAMP")->AsDateTime().ToDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_TRUE(f("FLAG")->AsBoolean());
    EXPECT_EQ(f("SMALL")->AsInteger(), 10);
    EXPECT_EQ(f("NAME")->Value(), Variant(QStringLiteral("Kovács Kft")));

    // A midnight time stamp shows only its date; text follows the settings of the moment.
    Q.Next();
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    FormatSettings().DecimalSeparator = u'.';
    // A midnight time stamp prints only its date, in the new format: 2024.03.01.
    EXPECT_EQ(f("STAMP")->AsString(), QStringLiteral("2024.03.01."));
    EXPECT_EQ(f("AMOUNT")->AsString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(f("RATE")->AsString(), QStringLiteral("0.25"));
    EXPECT_EQ(f("FLAG")->AsString(), QStringLiteral("False"));
    // BIG holds -1 on row 2 and fits an int, so AsInteger gives -1.
    EXPECT_EQ(f("BIG")->AsInteger(), -1);
    // Row 3: a float too large for fixed notation prints as 1E20, and an empty NOTE is an empty
    // text, not NULL.
    Q.Next();
    EXPECT_EQ(f("RATE")->AsString(), QStringLiteral("1E20"));
    EXPECT_EQ(f("NOTE")->AsString(), QString());
    EXPECT_FALSE(f("NOTE")->IsNull());

    // Row 4 has only its ID set, so the loop starts at 1 to skip ID.
    Q.Next();
    for (int i = 1; i < Q.FieldCount(); ++i) {
        const TField *field = Q.Fields(i);
        EXPECT_TRUE(field->IsNull()) << field->FieldName().toStdString();
        EXPECT_EQ(field->AsString(), QString()) << field->FieldName().toStdString();
        EXPECT_FALSE(field->AsBoolean()) << field->FieldName().toStdString();
        // String fields are skipped for the number reads because their empty text is no number, as
        // the next check shows.
        if (field->inherits("tp::TStringField"))
            continue;
        EXPECT_EQ(field->AsInteger(), 0) << field->FieldName().toStdString();
        EXPECT_EQ(field->AsFloat(), 0.0) << field->FieldName().toStdString();
    }
    // A text field reads its number from its text, and an empty text is no number.
    EXPECT_EQ(ErrorOf([&] { f("NAME")->AsInteger(); }), QStringLiteral("'' is not a valid integer value"));
    // A NULL date reads as a default TDateTime and a NULL BCD as a default Currency, with no
    // error.
    EXPECT_EQ(f("KELTDAT")->AsDateTime(), TDateTime());
    EXPECT_EQ(f("AMOUNT")->AsCurrency(), tp::Currency());
}

TEST_F(IBQueryTest, TextFieldsConvertTheirTextToNumbers)
{
    // RDB$DATABASE is a one-row system table, so each cast yields a single value.
    OpenOn(QStringLiteral("select cast('12' as varchar(5)) as N, cast('2,5' as varchar(5)) as F, "
                          "cast('x' as varchar(5)) as BAD from RDB$DATABASE"));
    EXPECT_EQ(Q.FieldByName(QStringLiteral("N"))->AsInteger(), 12);
    // "2,5" parses as 2.5 because TearDown has restored the "," decimal separator.
    EXPECT_DOUBLE_EQ(Q.FieldByName(QStringLiteral("F"))->AsFloat(), 2.5);
    EXPECT_EQ(ErrorOf([&] { Q.FieldByName(QStringLiteral("BAD"))->AsInteger(); }),
              QStringLiteral("'x' is not a valid integer value"));
}

// Locate takes ';'-separated field names with one value per field. The options choose
// case-insensitive or prefix matching.
TEST_F(IBQueryTest, LocateMatchesKeyFieldsWithItsOptions)
{
    OpenOn(QStringLiteral("select * from ITEMS order by ID"));
    using O = TLocateOption;
    struct Case {
        const char *fields;
        QList<Variant> values;
        TLocateOptions options;
        // 0 means no row should match, and the cursor must stay on row 2.
        int id; // 0: not found
    };
    // Worked cases: "Kov" as a partial key finds row 1 although the search starts with the cursor
    // on row 2, so Locate searches from the first row. CODE "AB" matches only as a partial key
    // because the stored CHAR(5) is "AB   ". The AMOUNT raw value 125000 and the float 12.5 both
    // find row 3. A NULL value finds row 4, whose NAME is NULL.
    const Case cases[] = {
        {"ID", {Variant(3)}, {}, 3},
        {"NAME;CODE", {Variant("kovács bt"), Variant("CD   ")}, {}, 2},
        {" NAME ; CODE ", {Variant("KOVÁCS BT"), Variant("CD   ")}, {}, 0},
        {"NAME;CODE", {Variant("KOVÁCS BT"), Variant("cd   ")}, {O::loCaseInsensitive}, 2},
        {"NAME;CODE", {Variant("kovács bt"), Variant("AB   ")}, {}, 0},
        {"SMALL;CODE", {Variant(10), Variant("AB   ")}, {}, 1},
        {"SMALL;KELTDAT", {Variant(10), Variant(EncodeDate(2024, 3, 1))}, {}, 3},
        {"NAME", {Variant("Kov")}, {O::loPartialKey}, 1},
        {"NAME", {Variant("kov")}, {O::loPartialKey}, 2},
        {"NAME", {Variant("KOV")}, {O::loPartialKey}, 0},
        {"NAME", {Variant("KOVÁCS B")}, {O::loPartialKey, O::loCaseInsensitive}, 2},
        {"NAME", {Variant("Kov")}, {}, 0},
        {"CODE", {Variant("AB")}, {}, 0},
        {"CODE", {Variant("AB")}, {O::loPartialKey}, 1},
        {"AMOUNT", {Variant(tp::Currency::FromRaw(125000))}, {}, 3},
        {"AMOUNT", {Variant(12.5)}, {}, 3},
        {"FLAG;SMALL", {Variant(false), Variant(20)}, {}, 2},
        {"NAME", {Variant::Null()}, {}, 4},
    };
    for (const Case &c : cases) {
        // Each case starts from row 2, so a miss can be told apart from a hit on the current row.
        Q.SetRecNo(2);
        const bool found = Q.Locate(QString::fromUtf8(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.id != 0) << c.fields << " " << c.values.first().AsString().toStdString();
        // A failed search leaves the cursor where it was.
        EXPECT_EQ(Q.FieldByName(QStringLiteral("ID"))->AsInteger(), c.id != 0 ? c.id : 2)
            << c.fields << " " << c.values.first().AsString().toStdString();
    }
    // The single-Variant overload serves one key field and moves the cursor to the match.
    EXPECT_TRUE(Q.Locate(QStringLiteral("ID"), Variant(4)));
    EXPECT_EQ(Q.RecNo(), 4);
    EXPECT_EQ(ErrorOf([&] { Q.Locate(QStringLiteral("ID;NOPE"), QList<Variant>{1, 2}); }),
              QStringLiteral("Field 'NOPE' not found"));
    // A value count differing from the field count is an error naming the field list as given.
    EXPECT_EQ(ErrorOf([&] { Q.Locate(QStringLiteral("ID;NAME"), Variant(1)); }),
              QStringLiteral("Locate needs one value for each of the fields ID;NAME"));
}

// DisableControls counts: two disables need two enables before controls are enabled again.
TEST_F(IBQueryTest, DisableControlsNests)
{
    EXPECT_FALSE(Q.ControlsDisabled());
    Q.DisableControls();
    Q.DisableControls();
    Q.EnableControls();
    EXPECT_TRUE(Q.ControlsDisabled());
    Q.EnableControls();
    EXPECT_FALSE(Q.ControlsDisabled());
    // One enable too many does not leave a debt for the next disable.
    Q.EnableControls();
    Q.DisableControls();
    EXPECT_TRUE(Q.ControlsDisabled());
}

TEST_F(IBQueryTest, AnUnknownFieldNameIsReportedWithTheDatasetName)
{
    OpenOn(QStringLiteral("select ID from ITEMS"));
    // FindField returns nullptr for an unknown name and ignores case for a known one; FieldByName
    // throws instead.
    EXPECT_EQ(Q.FindField(QStringLiteral("NOPE")), nullptr);
    EXPECT_EQ(Q.FindField(QStringLiteral("id")), Q.Fields(0));
    EXPECT_EQ(ErrorOf([&] { Q.FieldByName(QStringLiteral("NOPE")); }), QStringLiteral("Field 'NOPE' not found"));
    Q.SetName(QStringLiteral("QPah"));
    EXPECT_EQ(ErrorOf([&] { Q.FieldByName(QStringLiteral("NOPE")); }), QStringLiteral("QPah: Field 'NOPE' not found"));
    // An unknown name throws EDatabaseError. An index past the one field throws EListError.
    EXPECT_THROW(Q.FieldByName(QStringLiteral("NOPE")), EDatabaseError);
    EXPECT_THROW(Q.Fields(1), EListError);
}

// Close drops the fields built from the columns, and reopening runs the statement again rather
// than reusing the old rows.
TEST_F(IBQueryTest, CloseFreesTheFieldsAndReopenReadsTheRowsAgain)
{
    OpenOn(QStringLiteral("select ID from ITEMS order by ID"));
    Q.Last();
    Q.Close();
    EXPECT_FALSE(Q.Active());
    EXPECT_EQ(Q.State(), TDataSetState::dsInactive);
    EXPECT_EQ(Q.FieldCount(), 0);
    EXPECT_EQ(Q.RecordCount(), 0);
    // A closed query reports both Bof and Eof, while navigation throws.
    EXPECT_TRUE(Q.Bof() && Q.Eof());
    EXPECT_EQ(ErrorOf([&] { Q.First(); }), QStringLiteral("Cannot perform this operation on a closed dataset"));
    // A second Close on a closed query raises nothing.
    Q.Close();

    // The row inserted while closed shows up on reopen, and the cursor starts again on row 1.
    Items.Exec(QStringLiteral("insert into ITEMS (ID, NAME) values (5, 'új')"));
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 5);
    EXPECT_EQ(Q.RecNo(), 1);
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3, 4, 5}));
}

// With no rows, the fields still exist and read NULL. RecNo is 0 and the bookmark is -1.
TEST_F(IBQueryTest, AnEmptyResultIsAtBofAndEofAtOnce)
{
    OpenOn(QStringLiteral("select ID, NAME from ITEMS where 1 = 0"));
    EXPECT_TRUE(Q.Active());
    EXPECT_TRUE(Q.Bof());
    EXPECT_TRUE(Q.Eof());
    EXPECT_TRUE(Q.IsEmpty());
    EXPECT_EQ(Q.RecordCount(), 0);
    EXPECT_EQ(Q.RecNo(), 0);
    ASSERT_EQ(Q.FieldCount(), 2);
    EXPECT_TRUE(Q.FieldByName(QStringLiteral("NAME"))->IsNull());
    // Navigation on an empty result raises nothing and leaves both Bof and Eof set.
    Q.First();
    Q.Next();
    Q.Last();
    EXPECT_TRUE(Q.Bof() && Q.Eof());
    EXPECT_FALSE(Q.Locate(QStringLiteral("ID"), Variant(1)));
    EXPECT_EQ(Q.GetBookmark(), -1);
}

TEST_F(IBQueryTest, EventsComeInTheDatasetOrder)
{
    QStringList log;
    // note returns a handler that captures log by reference and the label by value, so each event
    // appends its own name.
    auto note = [&](const char *what) { return [&log, what](TDataSet *) { log << QString::fromLatin1(what); }; };
    Q.BeforeOpen = note("BeforeOpen");
    Q.AfterOpen = note("AfterOpen");
    Q.BeforeClose = note("BeforeClose");
    Q.AfterClose = note("AfterClose");
    Q.BeforeScroll = note("BeforeScroll");
    Q.AfterScroll = note("AfterScroll");
    OpenOn(QStringLiteral("select ID from ITEMS order by ID"));
    Q.Next();
    Q.Last();
    Q.Next();
    Q.Close();
    // Open fires AfterScroll but no BeforeScroll. The final Next at Eof fires BeforeScroll but no
    // AfterScroll, since the cursor did not move. Close fires no scroll event.
    EXPECT_EQ(log, (QStringList{"BeforeOpen", "AfterOpen", "AfterScroll", "BeforeScroll", "AfterScroll", "BeforeScroll",
                                "AfterScroll", "BeforeScroll", "BeforeClose", "AfterClose"}));

    // An error in BeforeOpen stops the open.
    Q.BeforeOpen = [](TDataSet *) { throw EAbort(QString()); };
    EXPECT_THROW(Q.Open(), EAbort);
    EXPECT_FALSE(Q.Active());
}

TEST_F(IBQueryTest, BookmarksReturnToTheirRecord)
{
    OpenOn(QStringLiteral("select ID from ITEMS order by ID"));
    Q.SetRecNo(3);
    // The bookmark taken on row 3 brings the cursor back there from row 1.
    const TBookmark mark = Q.GetBookmark();
    EXPECT_TRUE(Q.BookmarkValid(mark));
    Q.First();
    Q.GotoBookmark(mark);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    // 17 is past the four rows, so it is not valid and GotoBookmark reports "Record not found".
    EXPECT_FALSE(Q.BookmarkValid(17));
    EXPECT_EQ(ErrorOf([&] { Q.GotoBookmark(17); }), QStringLiteral("Record not found"));
}

// Once any field is defined on the query, only those fields exist: ID is in the statement but gets
// no field.
TEST_F(IBQueryTest, PersistentFieldsAreBoundByNameAndKept)
{
    Q.SetSQL(QStringLiteral("select ID, NAME from ITEMS order by ID"));
    auto *name = new TStringField(&Q);
    name->SetFieldName(QStringLiteral("NAME"));
    name->SetDataSet(&Q);
    Q.Open();
    ASSERT_EQ(Q.FieldCount(), 1);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("name")), name);
    // The test expects FieldNo 1 for NAME, although NAME is the statement's second column.
    EXPECT_EQ(name->FieldNo(), 1);
    EXPECT_EQ(name->AsString(), QStringLiteral("Kovács Kft"));
    EXPECT_EQ(ErrorOf([&] { Q.FieldByName(QStringLiteral("ID")); }), QStringLiteral("Field 'ID' not found"));
    // Persistent fields survive Close, so FieldCount stays 1 and the field reads NULL.
    Q.Close();
    EXPECT_EQ(Q.FieldCount(), 1);
    EXPECT_TRUE(name->IsNull());

    // A field whose column the statement lacks stops the open.
    auto *missing = new TIntegerField(&Q);
    missing->SetFieldName(QStringLiteral("PAHNEV"));
    missing->SetDataSet(&Q);
    // Opening binds persistent fields by name. A field whose column the statement lacks makes the
    // open fail with "Field ... not found".
    EXPECT_EQ(ErrorOf([&] { Q.Open(); }), QStringLiteral("Field 'PAHNEV' not found"));
    EXPECT_FALSE(Q.Active());
    // Deleting the field takes it off the query, so the next Open binds only NAME and succeeds.
    delete missing;
    EXPECT_EQ(Q.FieldCount(), 1);
    Q.Open();
    EXPECT_EQ(Q.RecordCount(), 4);
}

TEST_F(IBQueryTest, FailuresLeaveTheQueryClosed)
{
    Q.SetSQL(QString());
    // An empty text is refused before any server call.
    EXPECT_EQ(ErrorOf([&] { Q.Open(); }), QStringLiteral("Empty SQL Statement"));
    EXPECT_FALSE(Q.Active());

    Q.SetSQL(QStringLiteral("select * from NO_SUCH_TABLE"));
    // A server error on open surfaces as EIBError and leaves no fields behind.
    EXPECT_THROW(Q.Open(), EIBError);
    EXPECT_FALSE(Q.Active());
    EXPECT_EQ(Q.FieldCount(), 0);

    TIBQuery lone;
    lone.SetSQL(QStringLiteral("select ID from ITEMS"));
    // A query with no database gets the "Database not assigned" message.
    EXPECT_EQ(ErrorOf([&] { lone.Open(); }), QStringLiteral("Database not assigned"));
}

TEST_F(IBQueryTest, ExecSQLRunsAStatementWithParameters)
{
    Q.SetSQL(QStringLiteral("update ITEMS set NAME = :NAME where SMALL = :SMALL"));
    Q.ParamByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Tíz"));
    Q.ParamByName(QStringLiteral("SMALL")).SetAsInteger(10);
    Q.ExecSQL();
    // Rows 1 and 3 have SMALL 10, so two rows change. ExecSQL does not open the query.
    EXPECT_EQ(Q.RowsAffected(), 2);
    EXPECT_FALSE(Q.Active());
    // Commits the update. The following open starts Items.Tr() again and counts the renamed rows.
    Items.Tr().Commit();

    OpenOn(QStringLiteral("select count(*) as N from ITEMS where NAME = 'Tíz'"));
    EXPECT_EQ(Q.FieldByName(QStringLiteral("N"))->AsInteger(), 2);
}

TEST_F(IBQueryTest, AnExecutedProcedureGivesItsOneRow)
{
    Items.Exec(QStringLiteral("create procedure TWICE (N integer) returns (R integer) as begin R = N * 2; end"));
    // EXECUTE PROCEDURE opens as a one-row result of its output parameters. With N unset (NULL), R
    // comes back NULL.
    OpenOn(QStringLiteral("execute procedure TWICE(:N)"));
    EXPECT_EQ(Q.RecordCount(), 1);
    EXPECT_TRUE(Q.FieldByName(QStringLiteral("R"))->IsNull());
    Q.Close();
    Q.ParamByName(QStringLiteral("N")).SetAsInteger(21);
    Q.Open();
    EXPECT_EQ(Q.FieldByName(QStringLiteral("R"))->AsInteger(), 42);
}

// Open and Close keep the prepared statement. Only a new text or UnPrepare releases it.
TEST_F(IBQueryTest, PrepareKeepsTheStatementUntilTheTextChanges)
{
    Q.SetSQL(QStringLiteral("select ID from ITEMS"));
    Q.Prepare();
    EXPECT_TRUE(Q.Prepared());
    Q.Open();
    Q.Close();
    EXPECT_TRUE(Q.Prepared());
    Q.SetSQL(QStringLiteral("select NAME from ITEMS"));
    EXPECT_FALSE(Q.Prepared());
    Q.Prepare();
    Q.UnPrepare();
    EXPECT_FALSE(Q.Prepared());
}

} // namespace

namespace {

// Edit, Append and Delete are each refused with the read-only message, and the query stays in
// browse state with its four rows.
TEST_F(IBQueryTest, RowsOfAQueryCannotBeEdited)
{
    OpenOn(QStringLiteral("select ID, NAME from ITEMS order by ID"));
    const QString readOnly = QStringLiteral("Cannot modify a read-only dataset");
    EXPECT_EQ(ErrorOf([&] { Q.Edit(); }), readOnly);
    EXPECT_EQ(ErrorOf([&] { Q.Append(); }), readOnly);
    EXPECT_EQ(ErrorOf([&] { Q.Delete(); }), readOnly);
    EXPECT_EQ(Q.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Q.RecordCount(), 4);
}

TEST_F(IBQueryTest, RefreshRunsTheStatementAgain)
{
    Q.SetSQL(QStringLiteral("select ID, NAME from ITEMS where ID >= :FROM order by ID"));
    Q.ParamByName(QStringLiteral("FROM")).SetAsInteger(1);
    Q.Open();
    // Refresh is expected to come back to RecNo 3 and show the value updated on that row.
    Q.SetRecNo(3);
    int refreshes = 0;
    Q.AfterRefresh = [&](TDataSet *) { ++refreshes; };
    Items.Exec(QStringLiteral("update ITEMS set NAME = 'Frissített' where ID = 3"));
    Q.Refresh();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Q.RecNo(), 3);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Frissített"));
    // Refresh runs the statement with the parameter's current value, so FROM 4 leaves only ID 4.
    Q.ParamByName(QStringLiteral("FROM")).SetAsInteger(4);
    Q.Refresh();
    EXPECT_EQ(Ids(), (QList<int>{4}));
}

// OpenWaiting calls its handler on the calling thread while rows are fetched. Afterwards it must
// leave the query as Open does.
TEST_F(IBQueryTest, OpenWaitingReadsWhatOpenReadsWhileWaitingRunsOnThisThread)
{
    AddManyRows();
    // The same rows and values as an open reads, and open on the first row afterwards.
    QList<QStringList> waited;
    QList<QStringList> opened;
    // The same SQL is opened first with OpenWaiting and then with Open. Both must give identical
    // texts for all 1000 rows.
    for (QList<QStringList> *rows : {&waited, &opened}) {
        Q.SetSQL(QStringLiteral("select * from MANY order by ID"));
        if (rows == &waited)
            Q.OpenWaiting([] {});
        else
            Q.Open();
        EXPECT_TRUE(Q.Active());
        EXPECT_TRUE(Q.Bof());
        EXPECT_EQ(Q.RecNo(), 1);
        *rows = Values();
    }
    EXPECT_EQ(waited.size(), 1000);
    EXPECT_EQ(waited, opened);
    // Rows that take 200 ms to come: the handler runs here meanwhile, before the query is open.
    AddSlowProcedure();
    Q.SetSQL(QStringLiteral("select ID from SLOW(5, 40)"));
    int waits = 0;
    QThread *const here = QThread::currentThread();
    // The handler runs before the open completes, so Q is not yet Active inside it.
    Q.OpenWaiting([&] {
        ++waits;
        EXPECT_EQ(QThread::currentThread(), here);
        EXPECT_FALSE(Q.Active());
    });
    // About 200 ms of fetching must give the handler at least two calls.
    EXPECT_GE(waits, 2);
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3, 4, 5}));
    // No row: open and empty.
    Q.SetSQL(QStringLiteral("select * from ITEMS where ID < 0"));
    // An empty result still opens, as Open would.
    Q.OpenWaiting([] {});
    EXPECT_TRUE(Q.Active());
    EXPECT_TRUE(Q.IsEmpty());
    // An executed procedure's one row.
    Items.Exec(QStringLiteral("create procedure TWICE (N integer) returns (R integer) as begin R = N * 2; end"));
    Q.SetSQL(QStringLiteral("execute procedure TWICE(21)"));
    Q.OpenWaiting([] {});
    EXPECT_EQ(Q.RecordCount(), 1);
    EXPECT_EQ(Q.FieldByName(QStringLiteral("R"))->AsInteger(), 42);
}

// Errors from the server or from the handler end OpenWaiting with that error, and the query is
// usable again afterwards.
TEST_F(IBQueryTest, OpenWaitingStopsAtTheFirstErrorAndClosesTheQuery)
{
    AddManyRows();
    AddSlowProcedure();
    // The engine fails at the row of ID 700.
    Q.SetSQL(QStringLiteral("select ID, 1 / (700 - ID) as R from MANY order by ID"));
    const QString error = ErrorOf([&] { Q.OpenWaiting([] {}); });
    // Either spelling of the message is accepted.
    EXPECT_TRUE(error.contains(QLatin1String("divide by zero")) || error.contains(QLatin1String("Division by zero")))
        << error.toStdString();
    EXPECT_FALSE(Q.Active());
    // The handler fails while the rows come.
    Q.SetSQL(QStringLiteral("select ID from SLOW(5, 40)"));
    // An exception from the handler reaches the caller with its own text, and the query ends
    // closed.
    EXPECT_EQ(ErrorOf([&] { Q.OpenWaiting([] { throw Exception(QStringLiteral("Az ablak nem rajzolható")); }); }),
              QStringLiteral("Az ablak nem rajzolható"));
    EXPECT_FALSE(Q.Active());
    // The query works again afterwards.
    Q.SetSQL(QStringLiteral("select ID from MANY where ID <= 3 order by ID"));
    Q.OpenWaiting([] {});
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3}));
}

// During an OpenWaiting fetch, each call listed below must be refused with a message prefixed by
// the query's object name, and must leave the fetch untouched.
TEST_F(IBQueryTest, WhileItsRowsAreFetchedTheQueryRefusesToChange)
{
    AddSlowProcedure();
    // The expected message shows that setObjectName supplies the name prefixed to the error.
    Q.setObjectName(QStringLiteral("QTetel"));
    TIBTransaction other;
    other.SetDefaultDatabase(&Items.Db());
    const struct {
        const char *what;
        std::function<void()> call;
    } calls[] = {
        {"Close", [this] { Q.Close(); }},
        {"Open", [this] { Q.Open(); }},
        {"OpenWaiting", [this] { Q.OpenWaiting([] {}); }},
        {"Refresh", [this] { Q.Refresh(); }},
        {"SetSQL", [this] { Q.SetSQL(QStringLiteral("select ID from ITEMS")); }},
        {"SetDatabase", [this] { Q.SetDatabase(nullptr); }},
        {"SetTransaction", [this, &other] { Q.SetTransaction(&other); }},
        {"Prepare", [this] { Q.Prepare(); }},
        {"UnPrepare", [this] { Q.UnPrepare(); }},
        {"ExecSQL", [this] { Q.ExecSQL(); }},
        {"FetchAll", [this] { Q.FetchAll(); }},
    };
    for (const auto &c : calls) {
        Q.SetSQL(QStringLiteral("select ID from SLOW(3, 40)"));
        QStringList errors;
        // The handler runs each call during the fetch and collects its error; ErrorOf keeps the
        // exception from ending the fetch.
        Q.OpenWaiting([&] { errors << ErrorOf(c.call); });
        ASSERT_FALSE(errors.isEmpty()) << c.what;
        EXPECT_EQ(errors.first(), QStringLiteral("QTetel: Cannot perform this operation while the dataset opens"))
            << c.what;
        // The fetch went on undisturbed.
        EXPECT_EQ(Ids(), (QList<int>{1, 2, 3})) << c.what;
        EXPECT_EQ(Q.SQL(), QStringLiteral("select ID from SLOW(3, 40)")) << c.what;
    }
}

// Commit, rollback or closing the connection from the handler ends the fetch first. The open then
// fails with a fixed message, and the query stays closed.
TEST_F(IBQueryTest, EndingItsTransactionOrClosingItsConnectionWhileItsRowsAreFetchedStopsTheFetchFirst)
{
    AddSlowProcedure();
    const struct {
        const char *what;
        std::function<void()> call;
    } calls[] = {
        {"commit", [this] { Items.Tr().Commit(); }},
        {"rollback", [this] { Items.Tr().Rollback(); }},
        {"closing the connection", [this] { Items.Db().Close(); }},
    };
    for (const auto &c : calls) {
        Q.SetSQL(QStringLiteral("select ID from SLOW(50, 10)"));
        bool ended = false;
        const QString error = ErrorOf([&] {
            Q.OpenWaiting([&] {
                // std::exchange sets ended and returns its old value, so the call runs only on the
                // first handler call.
                if (!std::exchange(ended, true))
                    c.call();
            });
        });
        EXPECT_EQ(error, QStringLiteral("The transaction ended before every row was fetched")) << c.what;
        EXPECT_FALSE(Q.Active()) << c.what;
        // Each of the three ends Items.Tr(). The next OpenWaiting starts it again, and reconnects
        // after the close.
        EXPECT_FALSE(Items.Tr().InTransaction()) << c.what;
        // The query and its connection work on.
        Q.SetSQL(QStringLiteral("select ID from SLOW(2, 0)"));
        Q.OpenWaiting([] {});
        EXPECT_EQ(Ids(), (QList<int>{1, 2})) << c.what;
    }
}

// SLOW(2, 30000) keeps the server busy for 30 s before its first row: giving
// up the wait, ending the transaction or closing the connection meanwhile
// cancels it there, and the query and its connection work on at once.
TEST_F(IBQueryTest, StoppingTheFetchCancelsAStatementTheServerStillWorksOn)
{
    AddSlowProcedure();
    const QString stopped = QStringLiteral("The transaction ended before every row was fetched");
    const struct {
        const char *what;
        std::function<void()> call;
        QString error;
    } calls[] = {
        {"giving up", [] { throw EAbort(QStringLiteral("Konvertálás megszakítva!")); }, QStringLiteral("Konvertálás megszakítva!")},
        {"commit", [this] { Items.Tr().Commit(); }, stopped},
        {"closing the connection", [this] { Items.Db().Close(); }, stopped},
    };
    for (const auto &c : calls) {
        // Each case waits in the handler until the server has worked 300 ms on a statement that
        // would take 30 s.
        Q.SetSQL(QStringLiteral("select ID from SLOW(2, 30000)"));
        QElapsedTimer clock;
        const QString error = ErrorOf([&] {
            Q.OpenWaiting([&] {
                // The clock starts at the first handler call, so the 300 ms count from the start
                // of the wait.
                if (!clock.isValid())
                    clock.start();
                else if (clock.elapsed() >= 300)
                    c.call();
            });
        });
        EXPECT_EQ(error, c.error) << c.what;
        // Ending well under 5 s shows the server statement was cancelled rather than waited out.
        EXPECT_LT(clock.elapsed(), 5000) << c.what;
        EXPECT_FALSE(Q.Active()) << c.what;
        // The cancel hits nothing after it.
        Q.SetSQL(QStringLiteral("select ID from SLOW(2, 0)"));
        // A following statement on the same connection must run and return its two rows.
        Q.OpenWaiting([] {});
        EXPECT_EQ(Ids(), (QList<int>{1, 2})) << c.what;
    }
}

// The handler destroys the query, or the owner that holds it, while the server
// works on its statement: the fetch ends without waiting for the server, the
// open returns, and the connection works on.
TEST_F(IBQueryTest, DestroyingTheQueryFromItsWaitingHandlerStopsTheFetch)
{
    AddSlowProcedure();
    // owner false deletes the query itself. owner true deletes holder, its QObject parent, which
    // also deletes the query.
    for (const bool owner : {false, true}) {
        auto *holder = new QObject;
        // QPointer becomes null when the query is destroyed, so the test can see the deletion
        // without touching freed memory.
        QPointer<TIBQuery> q = new TIBQuery(holder);
        q->SetDatabase(&Items.Db());
        q->SetSQL(QStringLiteral("select ID from SLOW(2, 30000)"));
        QElapsedTimer clock;
        clock.start();
        int waits = 0;
        // OpenWaiting returns with no error even though its query is gone.
        EXPECT_EQ(ErrorOf([&] {
                      q->OpenWaiting([&] {
                          if (++waits == 5)
                              owner ? delete holder : delete q.data();
                      });
                  }),
                  QString())
            << owner;
        EXPECT_LT(clock.elapsed(), 5000) << owner;
        // Exactly five calls: the handler is not called again after the deletion.
        EXPECT_EQ(waits, 5) << owner;
        EXPECT_TRUE(q.isNull()) << owner;
        // holder is already gone in the owner case, so it is deleted here only otherwise.
        if (!owner)
            delete holder;
        Q.SetSQL(QStringLiteral("select ID from SLOW(2, 0)"));
        Q.OpenWaiting([] {});
        EXPECT_EQ(Ids(), (QList<int>{1, 2})) << owner;
    }
}

// A calculated field and a filter must work under OpenWaiting as they do under Open.
TEST_F(IBQueryTest, OpenWaitingOfAQueryWithACalculatedFieldAndAFilterGivesTheirRows)
{
    Q.SetSQL(QStringLiteral("select ID, NAME from ITEMS order by ID"));
    for (const char *name : {"ID", "NAME"}) {
        // The first letter picks the class: TIntegerField for ID, TStringField for NAME.
        TField *field = name[0] == 'I' ? static_cast<TField *>(new TIntegerField(&Q)) : new TStringField(&Q);
        field->SetFieldName(QString::fromLatin1(name));
        field->SetDataSet(&Q);
    }
    auto *twice = new TIntegerField(&Q);
    twice->SetFieldName(QStringLiteral("TWICE"));
    twice->SetFieldKind(TFieldKind::fkCalculated);
    twice->SetDataSet(&Q);
    // OnCalcFields runs for each record and sets TWICE from that record's ID.
    Q.OnCalcFields = [&](TDataSet *) { twice->SetAsInteger(Q.FieldByName(QStringLiteral("ID"))->AsInteger() * 2); };
    // ID > 1 keeps rows 2, 3 and 4, so TWICE reads 4, 6 and 8, and RecNo 1 is row 2.
    Q.SetFilter(QStringLiteral("ID > 1"));
    Q.SetFiltered(true);
    Q.OpenWaiting([] {});
    EXPECT_EQ(Q.RecNo(), 1);
    QList<int> seen;
    for (Q.First(); !Q.Eof(); Q.Next())
        seen << twice->AsInteger();
    EXPECT_EQ(seen, (QList<int>{4, 6, 8}));
}

// Uses its own embedded database, so the ItemsDatabase fixture is not involved. TIBSQL's values
// serve as the reference for each column.
TEST(IBQueryTexts, AQueryReadsEveryValueAsItsStatementReadsIt)
{
    tptest::EmbeddedDatabase texts(QStringLiteral("texts.fdb"));
    texts.Exec(QStringLiteral(
        "create table TEXTS (ID integer not null primary key, U_CHAR char(4), U_VAR varchar(40), "
        "W_CHAR char(4) character set WIN1250, W_VAR varchar(40) character set WIN1250, "
        "L_VAR varchar(10) character set ISO8859_1, N_VAR varchar(10) character set NONE, "
        "O_VAR varchar(8) character set OCTETS, O_CHAR char(4) character set OCTETS, "
        "MEMO blob sub_type 1, BIN blob sub_type 0, LONGTEXT varchar(8000), AMOUNT numeric(15,4), "
        "SMALL smallint, FLAG boolean, STAMP timestamp)"));
    // Row 1 fills every column, row 2 holds empty values, and row 3 holds only its ID, so each
    // column is compared filled, empty and NULL.
    texts.Exec(QStringLiteral(
        "insert into TEXTS values (1, 'ő', 'Árvíztűrő tükörfúrógép', 'Šá', 'Őrség kft.', 'café', 'abc', "
        "x'00FF41', x'01', 'első' || ascii_char(10) || 'második', x'00FF0D0A', rpad('', 8000, 'űa'), -12.5, -3, "
        "false, '2024-02-29 13:45:10.1234')"));
    texts.Exec(QStringLiteral("insert into TEXTS values (2, '', '', '', '', '', '', x'', x'', '', x'', '', 0, 0, "
                              "true, '1899-12-30 00:00:00')"));
    texts.Exec(QStringLiteral("insert into TEXTS (ID) values (3)"));
    // A full CHAR of multi-byte characters, one of them beyond the basic plane.
    texts.Exec(QStringLiteral("insert into TEXTS (ID, U_CHAR, U_VAR) values (4, 'é' || _UTF8 x'F09D849E' || 'ő ', "
                              "_UTF8 x'F09D849E')"));
    // Each connection character set; code page 1250 cannot carry row 4.
    const struct {
        const char *charset;
        const char *rows;
    } connections[] = {{"UTF8", "1=1"}, {"WIN1250", "ID < 4"}, {"NONE", "1=1"}};
    for (const auto &connection : connections) {
        TIBDatabase db;
        db.SetDatabaseName(texts.Path());
        // lc_ctype selects the connection character set for this database.
        db.SetParams(texts.Login() << QStringLiteral("lc_ctype=%1").arg(QLatin1String(connection.charset)));
        TIBTransaction tr;
        tr.SetDefaultDatabase(&db);
        // The transaction is made the database's default, which the statements below rely on to
        // run.
        db.SetDefaultTransaction(&tr);
        const QString sql =
            QStringLiteral("select * from TEXTS where %1 order by ID").arg(QLatin1String(connection.rows));
        TIBQuery query;
        query.SetDatabase(&db);
        query.SetSQL(sql);
        query.Open();
        TIBSQL statement;
        statement.SetDatabase(&db);
        statement.SetSQL(sql);
        int rows = 0;
        // The TIBSQL statement and the query step in lockstep, so the query must not reach Eof
        // first.
        for (statement.ExecQuery(); !statement.Eof(); statement.Next(), query.Next()) {
            ++rows;
            ASSERT_FALSE(query.Eof()) << connection.charset;
            for (int i = 0; i < statement.FieldCount(); ++i) {
                const Variant expected = statement.Fields(i).AsVariant();
                const Variant read = query.Fields(i)->AsVariant();
                const std::string what = std::string(connection.charset) + " row " + std::to_string(rows) + " "
                    + statement.Fields(i).Name().toStdString();
                // Values must match in type and value. A NULL string and an empty string must also
                // stay apart, which the isNull check enforces.
                EXPECT_EQ(read.VarType(), expected.VarType()) << what;
                EXPECT_TRUE(read == expected) << what << ": " << read.AsString().toStdString();
                EXPECT_EQ(read.AsString().isNull(), expected.AsString().isNull()) << what;
            }
        }
        // Both must end on the same row, and the connection must have read at least rows 1 to 3.
        EXPECT_EQ(rows, query.RecordCount()) << connection.charset;
        EXPECT_GE(rows, 3) << connection.charset;
        // A CHAR keeps as many code units as it has characters, its padding beyond them dropped.
        if (QLatin1String(connection.charset) == QLatin1String("UTF8")) {
            query.First();
            // CHAR(4) holding "ő" keeps four code units: the letter and three padding spaces.
            EXPECT_EQ(query.FieldByName(QStringLiteral("U_CHAR"))->AsString(), QStringLiteral("ő   "));
            EXPECT_EQ(query.FieldByName(QStringLiteral("W_CHAR"))->AsString(), QStringLiteral("Šá  "));
            query.Last();
            // Row 4's CHAR(4) holds é, a character beyond the basic plane, ő and a space. Four
            // code units are kept: é, the two halves of that character, and ő. The space falls
            // beyond them.
            EXPECT_EQ(query.FieldByName(QStringLiteral("U_CHAR"))->AsString(), QStringLiteral("é\U0001D11Eő"));
        }
    }
}

} // namespace
