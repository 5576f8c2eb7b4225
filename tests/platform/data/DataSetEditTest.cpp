/*
 * Tests the in-memory dataset's editing model. It covers the order of events for insert, post,
 * edit, cancel, delete and moves, where records go, old and stored values, write checks, Locate,
 * filters, sorting and indexes, auto-increment and calculated fields. It also covers what data
 * links and a data source hear. Most tests fill a fixture table of ID, NAME and CITY from four
 * rows, one of which has a null CITY. RecordingLink writes each link notification as text so a
 * test can compare the whole sequence, and CountingPosts counts which internal hook stores a
 * record.
 */
#include "tallyport/platform/data/DataLink.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <optional>

#include <QStringList>

using namespace tp;

namespace {

// Writes down every call it gets, in order.
class RecordingLink : public TDataLink {
public:
    // One line per notification, such as "editing 1", "record NAME", or "record -" when no single
    // field is named.
    QStringList Calls;

protected:
    // The flag is printed as 1 or 0.
    void ActiveChanged() override { Calls << QStringLiteral("active %1").arg(Active()); }
    void EditingChanged() override { Calls << QStringLiteral("editing %1").arg(Editing()); }
    void DataSetChanged() override { Calls << QStringLiteral("changed"); }
    void DataSetScrolled(int distance) override { Calls << QStringLiteral("scrolled %1").arg(distance); }
    void RecordChanged(TField *field) override
    {
        Calls << QStringLiteral("record %1").arg(field ? field->FieldName() : QStringLiteral("-"));
    }
    void UpdateData() override { Calls << QStringLiteral("update"); }
};

// A memory table of ID, NAME and CITY with the rows given as "id:name:city".
class DataSetEditTest : public ::testing::Test {
protected:
    // Only the field definitions are set up here. Fill opens the table, so a test can change
    // settings before that.
    void SetUp() override
    {
        Mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Mem.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Mem.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftString, 20);
    }

    // Each row is id:name:city, and an empty city part leaves CITY null. The table ends up on the
    // first record in browse state.
    void Fill(const QStringList &rows)
    {
        Mem.Open();
        for (const QString &row : rows) {
            const QStringList parts = row.split(u':');
            Mem.Append();
            Id()->SetAsInteger(parts[0].toInt());
            Mem.FieldByName(QStringLiteral("NAME"))->SetAsString(parts[1]);
            // "3:Zoltán:" splits into three parts with an empty last one, so that CITY stays null.
            if (!parts[2].isEmpty())
                Mem.FieldByName(QStringLiteral("CITY"))->SetAsString(parts[2]);
            Mem.Post();
        }
        Mem.First();
    }

    TField *Id() { return Mem.FieldByName(QStringLiteral("ID")); }

    // Reads each record's ID by index through RecordValue without moving the cursor.
    QList<int> Ids()
    {
        QList<int> ids;
        for (int i = 0; i < Mem.RecordCount(); ++i)
            ids << Mem.RecordValue(i, Id()).AsInteger();
        return ids;
    }

    // Makes the event add its name to Events each time the dataset fires it.
    void Record(const char *name, TDataSetNotifyEvent &event)
    {
        event = [this, name](TDataSet *) { Events << QString::fromLatin1(name); };
    }

    void RecordAll()
    {
        Record("BeforeInsert", Mem.BeforeInsert);
        Record("AfterInsert", Mem.AfterInsert);
        Record("BeforeEdit", Mem.BeforeEdit);
        Record("AfterEdit", Mem.AfterEdit);
        Record("BeforePost", Mem.BeforePost);
        Record("AfterPost", Mem.AfterPost);
        Record("BeforeCancel", Mem.BeforeCancel);
        Record("AfterCancel", Mem.AfterCancel);
        Record("BeforeDelete", Mem.BeforeDelete);
        Record("AfterDelete", Mem.AfterDelete);
        Record("BeforeScroll", Mem.BeforeScroll);
        Record("AfterScroll", Mem.AfterScroll);
        Record("OnNewRecord", Mem.OnNewRecord);
    }

    TMemDataSet Mem;
    QStringList Events;
};

// Row 3 has no city, so its CITY is null.
const QStringList Rows{QStringLiteral("1:Kovács:Pécs"), QStringLiteral("2:ágnes:Győr"), QStringLiteral("3:Zoltán:"),
                       QStringLiteral("4:Anna:Eger")};

TEST_F(DataSetEditTest, EventsOfEachOperationInOrder)
{
    Fill(Rows);
    RecordAll();
    struct Case {
        const char *name;
        std::function<void()> action;
        QStringList events;
        TDataSetState state;
    };
    // The cases run in order on one table, each starting where the last one stopped. Insert puts
    // ID 9 before ID 1, and delete removes it. Editing ID 1 to 8 and then calling Next posts the
    // change. An unchanged edit followed by First is cancelled, not posted.
    const Case cases[] = {
        {"insert", [&] { Mem.Insert(); },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}, TDataSetState::dsInsert},
        {"post insert", [&] { Id()->SetAsInteger(9); Mem.Post(); }, {"BeforePost", "AfterPost"},
         TDataSetState::dsBrowse},
        {"edit", [&] { Mem.Edit(); }, {"BeforeEdit", "AfterEdit"}, TDataSetState::dsEdit},
        {"cancel", [&] { Mem.Cancel(); }, {"BeforeCancel", "AfterCancel"}, TDataSetState::dsBrowse},
        {"delete", [&] { Mem.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"},
         TDataSetState::dsBrowse},
        {"next while editing posts", [&] { Mem.Edit(); Id()->SetAsInteger(8); Mem.Next(); },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"},
         TDataSetState::dsBrowse},
        {"unchanged edit is cancelled by a move", [&] { Mem.Edit(); Mem.First(); },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"},
         TDataSetState::dsBrowse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Events.clear();
        c.action();
        EXPECT_EQ(Events, c.events);
        EXPECT_EQ(Mem.State(), c.state);
    }
    // Trace of the cases above: 9 was inserted and then deleted, and 1 became 8, giving 8, 2, 3,
    // 4.
    EXPECT_EQ(Ids(), (QList<int>{8, 2, 3, 4}));
}

TEST_F(DataSetEditTest, InsertGoesBeforeTheCurrentRecordAppendAtTheEnd)
{
    Fill(Rows);
    // RecNo counts from 1, so 2 is the record with ID 2.
    Mem.SetRecNo(2);
    Mem.Insert();
    Id()->SetAsInteger(10);
    // The insert is not posted yet, so the count is still 4.
    EXPECT_EQ(Mem.RecordCount(), 4);
    Mem.Post();
    EXPECT_EQ(Mem.RecNo(), 2);
    Mem.Append();
    Id()->SetAsInteger(11);
    Mem.Post();
    // Append puts 11 after the five records, at number 6.
    EXPECT_EQ(Mem.RecNo(), 6);
    EXPECT_EQ(Ids(), (QList<int>{1, 10, 2, 3, 4, 11}));
    Mem.Insert();
    // The cancelled insert leaves nothing behind, and the cursor is back on the record that was
    // current, 11.
    Mem.Cancel();
    EXPECT_EQ(Mem.RecordCount(), 6);
    EXPECT_EQ(Id()->AsInteger(), 11);
}

TEST_F(DataSetEditTest, OldValueIsTheStoredValueWhileEditing)
{
    Fill(Rows);
    TField *name = Mem.FieldByName(QStringLiteral("NAME"));
    Mem.Edit();
    // The buffer holds Új while OldValue keeps the stored Kovács, and Cancel brings Kovács back.
    name->SetAsString(QStringLiteral("Új"));
    EXPECT_EQ(name->AsString(), QStringLiteral("Új"));
    EXPECT_EQ(name->OldValue(), Variant(QStringLiteral("Kovács")));
    EXPECT_TRUE(Mem.Modified());
    Mem.Cancel();
    EXPECT_EQ(name->AsString(), QStringLiteral("Kovács"));
    Mem.Insert();
    // A new record has no stored value, so OldValue is null.
    EXPECT_TRUE(name->OldValue().IsNull());
    Mem.Cancel();
}

TEST_F(DataSetEditTest, AStoredTextIsGivenAsItsBytesOnlyWhileItIsTheStoredValue)
{
    Fill(Rows);
    TField *name = Mem.FieldByName(QStringLiteral("NAME"));
    // Decodes the bytes that StoredText gives, or returns nullopt when it gives none.
    const auto stored = [](TField *field) -> std::optional<QString> {
        QByteArrayView bytes;
        TTextEncoding encoding = TTextEncoding::Latin1;
        if (!field->StoredText(bytes, encoding))
            return std::nullopt;
        return DecodeText(bytes, encoding);
    };
    EXPECT_EQ(stored(name), QStringLiteral("Kovács"));
    // Only a text field's value; a NULL has no bytes.
    EXPECT_EQ(stored(Id()), std::nullopt);
    ASSERT_TRUE(Mem.Locate(QStringLiteral("ID"), Variant(3), {}));
    // Row 3's CITY is null, so there are no bytes.
    EXPECT_EQ(stored(Mem.FieldByName(QStringLiteral("CITY"))), std::nullopt);
    EXPECT_EQ(stored(name), QStringLiteral("Zoltán"));
    // An edited record is not what the store keeps.
    Mem.Edit();
    // While editing, no bytes are given, even before any field changes.
    EXPECT_EQ(stored(name), std::nullopt);
    name->SetAsString(QStringLiteral("Új"));
    Mem.Post();
    // After the post, the stored bytes hold the new value.
    EXPECT_EQ(stored(name), QStringLiteral("Új"));
    Mem.Insert();
    EXPECT_EQ(stored(name), std::nullopt);
    Mem.Cancel();
}

TEST_F(DataSetEditTest, FieldWritesAreCheckedAndStoredInTheFieldsType)
{
    Fill(Rows);
    // A write in browse state is refused.
    EXPECT_THROW(Id()->SetAsInteger(5), EDatabaseError);
    Mem.Edit();
    // The text is trimmed and stored as the field's 32-bit integer.
    Id()->SetAsString(QStringLiteral(" 42 "));
    EXPECT_EQ(Id()->AsVariant(), Variant(std::int32_t(42)));
    // Text that is not a number throws a conversion error.
    EXPECT_THROW(Id()->SetAsString(QStringLiteral("x")), EConvertError);
    Id()->SetReadOnly(true);
    try {
        Id()->SetAsInteger(1);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'ID' cannot be modified"));
    }
    // Clear is refused on a read-only field too, and the value stays 42.
    EXPECT_THROW(Id()->Clear(), EDatabaseError);
    EXPECT_EQ(Id()->AsInteger(), 42);
}

TEST_F(DataSetEditTest, LocateOptionsAndKeys)
{
    Fill(Rows);
    struct Case {
        const char *fields;
        QList<Variant> values;
        TLocateOptions options;
        int expectedId; // 0: not found
    };
    // Text matches are exact and case-sensitive by default, so "Ágnes" misses the stored "ágnes"
    // unless loCaseInsensitive is given. A partial key matches a prefix. Field names are split on
    // ';' with spaces ignored, and all the fields must match. A null key finds the null CITY.
    const Case cases[] = {
        {"NAME", {"Ágnes"}, {}, 0},
        {"NAME", {"Ágnes"}, TLocateOption::loCaseInsensitive, 2},
        {"NAME", {"Zol"}, {}, 0},
        {"NAME", {"Zol"}, TLocateOption::loPartialKey, 3},
        {"NAME", {"zol"}, TLocateOption::loPartialKey | TLocateOption::loCaseInsensitive, 3},
        {" NAME ; CITY ", {"Anna", "Eger"}, {}, 4},
        {"NAME;CITY", {"Anna", "Pécs"}, {}, 0},
        {"CITY", {Variant::Null()}, {}, 3},
        {"ID", {std::int32_t(4)}, {}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        Mem.First();
        // Each case starts at the first record. A failed Locate leaves the cursor there, on ID 1.
        const bool found = Mem.Locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0);
        EXPECT_EQ(Id()->AsInteger(), c.expectedId ? c.expectedId : 1);
    }
}

TEST_F(DataSetEditTest, LinksFollowStateAndDisabledControlsHoldEventsBack)
{
    TDataSource source;
    source.SetDataSet(&Mem);
    RecordingLink link;
    link.SetDataSource(&source);
    // The link is attached before the table opens, so it hears it become active.
    Fill(Rows);
    EXPECT_TRUE(link.Calls.contains(QStringLiteral("active 1")));
    link.Calls.clear();
    Mem.Next();
    Mem.Edit();
    Mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("X"));
    Mem.Post();
    // Next scrolls by 1. Edit raises editing and a record change with no field, then setting NAME
    // names the field. Post asks the link to update data, then editing ends and the data changes.
    EXPECT_EQ(link.Calls, (QStringList{"scrolled 1", "editing 1", "record -", "record NAME", "update",
                                       "editing 0", "changed"}));

    link.Calls.clear();
    // Disabled twice, so it takes two EnableControls calls before the links hear anything again.
    Mem.DisableControls();
    Mem.DisableControls();
    Mem.Edit();
    Mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Y"));
    Mem.Next();
    // Only one of the two enables, so the controls are still disabled and nothing has been sent.
    Mem.EnableControls();
    EXPECT_TRUE(link.Calls.isEmpty());
    EXPECT_TRUE(Mem.ControlsDisabled());
    Mem.Edit();
    // The second enable lets notifications through again.
    Mem.EnableControls();
    // The state differs from the one at DisableControls: the links hear it, then one change.
    EXPECT_EQ(link.Calls, (QStringList{"editing 1", "changed"}));
    Mem.Cancel();

    link.Calls.clear();
    // Disabling the source makes the link inactive at once. After that, neither the move nor
    // closing the table reaches it.
    source.SetEnabled(false);
    Mem.Next();
    EXPECT_EQ(link.Calls, (QStringList{"active 0"}));
    Mem.Close();
    source.SetEnabled(true);
    // Enabling onto a closed table sends nothing new.
    EXPECT_EQ(link.Calls, (QStringList{"active 0"}));
}

TEST_F(DataSetEditTest, ALinkReadsAnyRowWithoutMovingTheCursor)
{
    TDataSource source;
    source.SetDataSet(&Mem);
    RecordingLink link;
    link.SetDataSource(&source);
    Fill(Rows);
    // Record number 2 is row index 1, which ActiveRow reports.
    Mem.SetRecNo(2);
    int scrolls = 0;
    Mem.AfterScroll = [&](TDataSet *) { ++scrolls; };
    link.Calls.clear();
    TField *city = Mem.FieldByName(QStringLiteral("CITY"));
    // RowValue reads by row index. Index 2 is Zoltán's null city, and index 4 is past the end and
    // also gives null.
    EXPECT_EQ(link.RecordCount(), 4);
    EXPECT_EQ(link.RowValue(0, city), Variant(QStringLiteral("Pécs")));
    EXPECT_TRUE(link.RowValue(2, city).IsNull());
    EXPECT_EQ(link.RowValue(3, city), Variant(QStringLiteral("Eger")));
    EXPECT_TRUE(link.RowValue(4, city).IsNull());
    EXPECT_EQ(link.ActiveRow(), 1);
    // No scroll event and no notification: reading rows leaves the cursor where it was.
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(link.Calls.isEmpty());
}

TEST_F(DataSetEditTest, ReorderingAnOpenTableIsADataChangeNotAReopen)
{
    TDataSource source;
    source.SetDataSet(&Mem);
    RecordingLink link;
    link.SetDataSource(&source);
    Fill(Rows);
    Mem.SetRecNo(3);
    link.Calls.clear();
    int opens = 0, closes = 0;
    Mem.AfterOpen = [&](TDataSet *) { ++opens; };
    Mem.AfterClose = [&](TDataSet *) { ++closes; };
    // Sorted by NAME, the rows hold IDs 2, 4, 1, 3, and the table stays open.
    Mem.SetSortFields(QStringLiteral("NAME"));
    EXPECT_EQ(Ids(), (QList<int>{2, 4, 1, 3}));
    // The cursor follows the record with ID 3 to its new place.
    EXPECT_EQ(Id()->AsInteger(), 3);
    EXPECT_EQ(link.Calls, (QStringList{"changed"}));
    EXPECT_EQ(opens + closes, 0);
    // CITY first: Zoltán's null city (3), then Eger (4), Győr (2) and Pécs (1).
    Mem.SetIndexFieldNames(QStringLiteral("CITY;ID"));
    EXPECT_EQ(Ids(), (QList<int>{3, 4, 2, 1}));
    // An empty index gives the rows back in the order they were added.
    Mem.SetIndexFieldNames(QString());
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(Mem.Active());
}

// A memory table whose posts are written elsewhere: the add-record path must
// not reach InternalPost.
class CountingPosts : public TMemDataSet {
public:
    int Posts = 0;
    QList<bool> Adds;

protected:
    // Counts posts that go through the ordinary post path.
    void InternalPost() override
    {
        ++Posts;
        TMemDataSet::InternalPost();
    }
    // The flag is true for AppendRecord and false for InsertRecord.
    void InternalAddRecord(bool append) override
    {
        Adds << append;
        TMemDataSet::InternalAddRecord(append);
    }
};

TEST_F(DataSetEditTest, InsertAndAppendRecordStoreTheValuesAtOnce)
{
    Fill(Rows);
    Mem.SetRecNo(2);
    RecordAll();
    // Two values fill ID and NAME and leave CITY null. The record is posted within the same call.
    Mem.InsertRecord({Variant(10), Variant(QStringLiteral("Béla"))});
    EXPECT_EQ(Events, (QStringList{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll",
                                   "BeforePost", "AfterPost"}));
    EXPECT_EQ(Mem.State(), TDataSetState::dsBrowse);
    // The inserted record takes position 2, ahead of ID 2.
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_EQ(Mem.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Béla"));
    EXPECT_TRUE(Mem.FieldByName(QStringLiteral("CITY"))->IsNull());
    Mem.AppendRecord({Variant(11), Variant(QStringLiteral("Cecil")), Variant(QStringLiteral("Vác"))});
    EXPECT_EQ(Mem.RecNo(), 6);
    EXPECT_EQ(Ids(), (QList<int>{1, 10, 2, 3, 4, 11}));
    EXPECT_EQ(Mem.FieldByName(QStringLiteral("CITY"))->AsString(), QStringLiteral("Vác"));

    // More values than fields: refused, the new record left to cancel.
    EXPECT_THROW(Mem.AppendRecord({Variant(12), Variant(), Variant(), Variant()}), EListError);
    // The refused call leaves the new record in insert state, and Cancel drops it, leaving 6
    // records.
    EXPECT_EQ(Mem.State(), TDataSetState::dsInsert);
    Mem.Cancel();
    EXPECT_EQ(Mem.RecordCount(), 6);
}

TEST_F(DataSetEditTest, AddedRecordsGoThroughTheirOwnHookAndTakeTheirPlace)
{
    CountingPosts table;
    table.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    // With auto reposition on an ID index, each added record takes its sorted place, so 5, 9, 1
    // read back as 1, 5, 9.
    table.SetAutoReposition(true);
    table.SetIndexFieldNames(QStringLiteral("ID"));
    table.Open();
    table.AppendRecord({Variant(5)});
    table.InsertRecord({Variant(9)});
    table.AppendRecord({Variant(1)});
    // Both add calls store through InternalAddRecord and never reach InternalPost.
    EXPECT_EQ(table.Posts, 0);
    EXPECT_EQ(table.Adds, (QList<bool>{true, false, true}));
    QList<int> ids;
    for (table.First(); !table.Eof(); table.Next())
        ids << table.FieldByName(QStringLiteral("ID"))->AsInteger();
    EXPECT_EQ(ids, (QList<int>{1, 5, 9}));
}

TEST_F(DataSetEditTest, AutoRepositionMovesAPostedRecordToItsPlace)
{
    // Each pass refills a table indexed on ID, then edits ID 1 to 10.
    for (bool reposition : {true, false}) {
        SCOPED_TRACE(reposition);
        Mem.Close();
        Mem.SetAutoReposition(reposition);
        Mem.SetIndexFieldNames(QStringLiteral("ID"));
        Fill(Rows);
        Mem.Edit();
        Id()->SetAsInteger(10);
        Mem.Post();
        // With repositioning, 10 moves after 4. Without it, 10 stays where 1 was. Either way the
        // cursor is on 10.
        EXPECT_EQ(Ids(), reposition ? (QList<int>{2, 3, 4, 10}) : (QList<int>{10, 2, 3, 4}));
        EXPECT_EQ(Id()->AsInteger(), 10);
    }
}

TEST_F(DataSetEditTest, AutoIncrementCountsFromTheMinimumAndAboveEveryPostedValue)
{
    Mem.FieldDefs().Add(QStringLiteral("NO"), TFieldType::ftAutoInc);
    // Numbering starts from 5.
    Mem.SetAutoIncMinValue(5);
    Mem.Open();
    TField *no = Mem.FieldByName(QStringLiteral("NO"));
    QList<int> numbers;
    for (int i = 0; i < 3; ++i) {
        Mem.Append();
        numbers << no->AsInteger();
        // The second record's number is set to 20 by hand, so the third gets 21, above every
        // posted value.
        if (i == 1)
            no->SetAsInteger(20);
        Mem.Post();
    }
    EXPECT_EQ(numbers, (QList<int>{5, 6, 21}));
    // A reset goes back to the minimum, 5, even though 20 is stored.
    Mem.ResetAutoInc();
    Mem.Append();
    EXPECT_EQ(no->AsInteger(), 5);
    Mem.Cancel();
}

TEST_F(DataSetEditTest, CalculatedFieldsFollowTheirRecord)
{
    // The fields are created by hand and attached to the dataset. SHOW is set as calculated, and
    // OnCalcFields fills it.
    auto *id = new TIntegerField(&Mem);
    id->SetFieldName(QStringLiteral("ID"));
    id->SetDataSet(&Mem);
    auto *name = new TStringField(&Mem);
    name->SetFieldName(QStringLiteral("NAME"));
    name->SetDataSet(&Mem);
    auto *city = new TStringField(&Mem);
    city->SetFieldName(QStringLiteral("CITY"));
    city->SetDataSet(&Mem);
    auto *show = new TStringField(&Mem);
    show->SetFieldName(QStringLiteral("SHOW"));
    show->SetFieldKind(TFieldKind::fkCalculated);
    show->SetDataSet(&Mem);
    int calculations = 0;
    // Runs in the calc-fields state and builds SHOW as NAME-CITY.
    Mem.OnCalcFields = [&](TDataSet *) {
        ++calculations;
        EXPECT_EQ(Mem.State(), TDataSetState::dsCalcFields);
        show->SetAsString(name->AsString() + QStringLiteral("-") + city->AsString());
    };
    Fill(Rows);
    EXPECT_EQ(show->AsString(), QStringLiteral("Kovács-Pécs"));
    // Row index 3 is Anna in Eger, read without moving the cursor.
    EXPECT_EQ(Mem.RecordValue(3, show), Variant(QStringLiteral("Anna-Eger")));
    Mem.Edit();
    city->SetAsString(QStringLiteral("Pápa"));
    // Changing CITY during the edit recalculates SHOW at once.
    EXPECT_EQ(show->AsString(), QStringLiteral("Kovács-Pápa"));
    Mem.Post();
    EXPECT_EQ(Mem.RecordValue(0, show), Variant(QStringLiteral("Kovács-Pápa")));
    EXPECT_GT(calculations, 0);
    // A cancelled edit takes back its calculated values too.
    Mem.Edit();
    name->SetAsString(QStringLiteral("Béla"));
    EXPECT_EQ(show->AsString(), QStringLiteral("Béla-Pápa"));
    Mem.Cancel();
    EXPECT_EQ(show->AsString(), QStringLiteral("Kovács-Pápa"));
    Mem.Close();
    Mem.Open();
    // Reopening leaves three field definitions.
    EXPECT_EQ(Mem.FieldDefs().Count(), 3);
}

TEST_F(DataSetEditTest, FilterShowsOnlyAcceptedRecords)
{
    Fill(Rows);
    // The event runs in the filter state and accepts rows that have a city.
    Mem.OnFilterRecord = [&](TDataSet *dataSet, bool &accept) {
        EXPECT_EQ(dataSet->State(), TDataSetState::dsFilter);
        accept = !dataSet->FieldByName(QStringLiteral("CITY"))->IsNull();
    };
    Mem.Last();
    // Filtering while on the last record leaves the cursor at RecNo 1, ID 1.
    Mem.SetFiltered(true);
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 4}));
    EXPECT_EQ(Mem.RecNo(), 1);
    // Locate searches only accepted records, so the filtered-out ID 3 is not found.
    EXPECT_FALSE(Mem.Locate(QStringLiteral("ID"), std::int32_t(3)));
    Mem.SetFiltered(false);
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(DataSetEditTest, FilterTextSelectsRecords)
{
    Fill(Rows);
    Mem.SetFiltered(true);
    struct Case {
        const char *filter;
        QList<int> ids;
    };
    // Field names ignore case ("id"), text compares keep it ("kovács" matches nothing), and an
    // empty filter accepts all. Square brackets quote a field name, and a doubled quote stands
    // inside a string. "NAME < 'B' and (ID = 4 or ID = 1)" keeps Anna (4) but not Kovács (1).
    const Case cases[] = {
        {"", {1, 2, 3, 4}},
        {"ID > 2", {3, 4}},
        {"id >= 2 and ID <= 3", {2, 3}},
        {"CITY = 'Győr' or NAME = 'Anna'", {2, 4}},
        {"CITY is null", {3}},
        {"not (CITY is not null) or ID = 1", {1, 3}},
        {"CITY <> 'Pécs'", {2, 4}},
        {"NAME = 'kovács'", {}},
        {"NAME < 'B' and (ID = 4 or ID = 1)", {4}},
        {"[NAME] = 'O''Neil'", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        Mem.SetFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(Ids(), c.ids);
    }
    // Each bad filter throws and keeps the last good filter text.
    for (const char *bad : {"ID >", "NOSUCH = 1", "ID = 'x'", "(ID = 1", "CITY = 'open", "ID ! 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(Mem.SetFilter(QString::fromLatin1(bad)));
        EXPECT_EQ(Mem.Filter(), QStringLiteral("[NAME] = 'O''Neil'"));
    }
    // Both the text and the event must accept a record.
    Mem.SetFilter(QStringLiteral("ID < 4"));
    Mem.OnFilterRecord = [](TDataSet *dataSet, bool &accept) {
        accept = dataSet->FieldByName(QStringLiteral("ID"))->AsInteger() != 2;
    };
    // Turning Filtered off and on applies the event together with the text: "ID < 4" keeps 1, 2,
    // 3, and the event drops 2.
    Mem.SetFiltered(false);
    Mem.SetFiltered(true);
    EXPECT_EQ(Ids(), (QList<int>{1, 3}));
}

TEST_F(DataSetEditTest, EditingAnEmptyTableInserts)
{
    Mem.Open();
    // There is no record to edit, so Edit inserts one.
    Mem.Edit();
    EXPECT_EQ(Mem.State(), TDataSetState::dsInsert);
    Mem.Cancel();
    // Deleting from an empty table throws.
    EXPECT_THROW(Mem.Delete(), EDatabaseError);
    Mem.SetReadOnly(true);
    // A read-only table refuses Append.
    EXPECT_THROW(Mem.Append(), EDatabaseError);
}

} // namespace

namespace {

// Three rows cover every field type, including nulls, negatives, zeros, empty strings, a very long
// memo, raw bytes and a lone surrogate. The values are read back, then checked again after an
// edit, an insert, a delete and sorting.
TEST(MemTableValues, EveryFieldTypeKeepsItsValuesThroughEditsAndSorting)
{
    TMemDataSet mem;
    const std::pair<const char *, TFieldType> fields[] = {
        {"AUTO", TFieldType::ftAutoInc},   {"NAME", TFieldType::ftString},     {"CODE", TFieldType::ftFixedChar},
        {"SMALL", TFieldType::ftSmallint}, {"NUM", TFieldType::ftInteger},     {"BIG", TFieldType::ftLargeint},
        {"RATE", TFieldType::ftFloat},     {"AMOUNT", TFieldType::ftBCD},      {"DAY", TFieldType::ftDate},
        {"AT", TFieldType::ftTime},        {"STAMP", TFieldType::ftDateTime},  {"NOTE", TFieldType::ftMemo},
        {"BYTES", TFieldType::ftBlob},     {"FLAG", TFieldType::ftBoolean},
    };
    for (const auto &[name, type] : fields)
        mem.FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftBCD ? 4 : 0);
    mem.SetAutoIncMinValue(1);
    mem.Open();
    QString longNote;
    for (int i = 0; i < 5000; ++i)
        longNote += QStringLiteral("Hosszú megjegyzés %1. ").arg(i);
    // A lone high surrogate, which is not valid UTF-16, must come back unchanged.
    const QString brokenPair = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
    // Five bytes, including NUL, 0xFF and CR LF, held as a Latin-1 string for the blob.
    const QString bytes = QString::fromLatin1(QByteArray("\x00\xFF\x80\x0D\x0A", 5));
    // Values go to fields starting at index 1, which skips AUTO. A clear Variant leaves its field
    // unset.
    const auto add = [&](const QList<Variant> &values) {
        mem.Append();
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!values[i].IsClear())
                mem.Fields(static_cast<int>(i) + 1)->SetValue(values[i]);
        }
        mem.Post();
    };
    // The first row fills every field, the second mixes nulls and negatives, and the third uses
    // zeros, empty strings and the lone surrogate.
    add({QStringLiteral("Őrség Kft."), QStringLiteral("AB   "), std::int16_t(-3), 42, std::int64_t(5000000000LL), 1.5,
         Currency::FromRaw(12345678), TDateTime(45351), TDateTime(0.5), TDateTime(45351.25), longNote, bytes, true});
    add({QStringLiteral("Ágnes"), Variant::Null(), Variant::Null(), -7, Variant::Null(), -0.25, Currency::FromRaw(-1),
         TDateTime(-5), Variant::Null(), Variant::Null(), QString(), Variant::Null(), false});
    add({brokenPair, QStringLiteral(""), std::int16_t(0), 0, std::int64_t(-1), 0.0, Currency(), TDateTime(1),
         TDateTime(), TDateTime(), QStringLiteral("kávé \U0001F375"), QString(), Variant::Null()});
    const auto value = [&mem](const char *name) { return mem.FieldByName(QString::fromLatin1(name))->AsVariant(); };
    mem.First();
    EXPECT_EQ(value("AUTO").AsInteger(), 1);
    EXPECT_EQ(value("NAME").AsString(), QStringLiteral("Őrség Kft."));
    // The fixed-char value keeps its trailing spaces.
    EXPECT_EQ(value("CODE").AsString(), QStringLiteral("AB   "));
    // A smallint comes back as a SmallInt variant, not a wider integer.
    EXPECT_EQ(value("SMALL").VarType(), Variant::Type::SmallInt);
    EXPECT_EQ(value("SMALL").AsInteger(), -3);
    EXPECT_EQ(value("BIG").AsInt64(), 5000000000LL);
    EXPECT_EQ(value("AMOUNT").AsCurrency(), Currency::FromRaw(12345678));
    EXPECT_EQ(value("AT").AsDateTime(), TDateTime(0.5));
    EXPECT_EQ(value("NOTE").AsString(), longNote);
    EXPECT_EQ(value("BYTES").AsString(), bytes);
    EXPECT_TRUE(value("FLAG").AsBoolean());
    mem.Next();
    EXPECT_TRUE(value("CODE").IsNull());
    EXPECT_TRUE(value("BIG").IsNull());
    EXPECT_EQ(value("DAY").AsDateTime(), TDateTime(-5));
    EXPECT_FALSE(value("FLAG").AsBoolean());
    // False is stored as a value, not as null.
    EXPECT_FALSE(value("FLAG").IsNull());
    mem.Next();
    EXPECT_EQ(value("NAME").AsString(), brokenPair);
    EXPECT_EQ(value("NOTE").AsString(), QStringLiteral("kávé \U0001F375"));
    EXPECT_TRUE(value("FLAG").IsNull());

    // An edit changes one row; the old value is the stored one until the post.
    mem.First();
    mem.Edit();
    mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Őrség és Társa Kft."));
    mem.FieldByName(QStringLiteral("BIG"))->Clear();
    EXPECT_EQ(mem.FieldByName(QStringLiteral("NAME"))->OldValue().AsString(), QStringLiteral("Őrség Kft."));
    mem.Post();
    EXPECT_EQ(value("NAME").AsString(), QStringLiteral("Őrség és Társa Kft."));
    EXPECT_TRUE(value("BIG").IsNull());
    EXPECT_EQ(value("NOTE").AsString(), longNote);
    // An insert before the second row, a delete of the third.
    mem.Next();
    mem.Insert();
    mem.FieldByName(QStringLiteral("NAME"))->SetAsString(QStringLiteral("Béla"));
    mem.FieldByName(QStringLiteral("RATE"))->SetAsFloat(9.75);
    mem.Post();
    // Auto-increment continues from 3 to 4 for the inserted record.
    EXPECT_EQ(value("AUTO").AsInteger(), 4);
    // Record 3 is now Ágnes, who was pushed down by the insert before her, and she is the one
    // deleted.
    mem.SetRecNo(3);
    mem.Delete();
    const auto names = [&mem]() {
        QStringList list;
        for (int i = 0; i < mem.RecordCount(); ++i)
            list << mem.RecordValue(i, mem.FieldByName(QStringLiteral("NAME"))).AsString();
        return list;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Őrség és Társa Kft."), QStringLiteral("Béla"), brokenPair}));
    // Sorting by a text (Hungarian order), a number and a date.
    mem.SortOn(QStringLiteral("NAME"));
    EXPECT_EQ(names(), (QStringList{brokenPair, QStringLiteral("Béla"), QStringLiteral("Őrség és Társa Kft.")}));
    // Descending by RATE: Béla at 9.75, Őrség at 1.5, then the third row at 0.
    mem.SortOn(QStringLiteral("RATE"), true);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Béla"), QStringLiteral("Őrség és Társa Kft."), brokenPair}));
    // Ascending by DAY: Béla's unset day first, then day 1, then 45351.
    mem.SortOn(QStringLiteral("DAY"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Béla"), brokenPair, QStringLiteral("Őrség és Társa Kft.")}));
}

// When the dataset is destroyed, the source and its link let go of it: inactive, no dataset, zero
// records, inactive state.
TEST(DataSourceTest, LinksHearWhenTheirDatasetGoes)
{
    TDataSource source;
    RecordingLink link;
    link.SetDataSource(&source);
    {
        TMemDataSet mem;
        mem.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        source.SetDataSet(&mem);
        mem.Open();
        EXPECT_TRUE(link.Active());
        EXPECT_EQ(link.DataSet(), &mem);
    }
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.DataSet(), nullptr);
    EXPECT_EQ(link.RecordCount(), 0);
    EXPECT_EQ(source.State(), TDataSetState::dsInactive);
}

} // namespace
