#include "ItemsDatabase.h"

#include "tallyport/platform/data/DataLink.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "support/LookupField.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// Cities (ID, NAME) and people (PID, CITY) with a lookup field CITYNAME.
class LookupDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cities.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Cities.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Cities.Open();
        AddCity(1, QStringLiteral("Győr"));
        AddCity(2, QStringLiteral("Pécs"));
        AddCity(3, QStringLiteral("Eger"));

        auto *pid = new TIntegerField(&People);
        pid->SetFieldName(QStringLiteral("PID"));
        pid->SetDataSet(&People);
        auto *city = new TIntegerField(&People);
        city->SetFieldName(QStringLiteral("CITY"));
        city->SetDataSet(&People);
        CityName = tptest::AddLookupField(People, QStringLiteral("CITYNAME"), Cities, QStringLiteral("CITY"),
                                          QStringLiteral("ID"), QStringLiteral("NAME"));
        People.FieldDefs().Add(QStringLiteral("PID"), TFieldType::ftInteger);
        People.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftInteger);
        People.Open();
        for (int i = 1; i <= 3; ++i) {
            People.Append();
            People.FieldByName(QStringLiteral("PID"))->SetValue(i * 10);
            People.FieldByName(QStringLiteral("CITY"))->SetValue(i == 3 ? Variant::Null() : Variant(i));
            People.Post();
        }
        People.First();
    }

    void AddCity(int id, const QString &name)
    {
        Cities.Append();
        Cities.FieldByName(QStringLiteral("ID"))->SetValue(id);
        Cities.FieldByName(QStringLiteral("NAME"))->SetValue(name);
        Cities.Post();
    }

    TMemDataSet Cities;
    TMemDataSet People;
    TStringField *CityName = nullptr;
};

TEST_F(LookupDataTest, LookupFieldReadsTheResultOfTheMatchingRecord)
{
    EXPECT_TRUE(CityName->Calculated());
    EXPECT_EQ(CityName->AsString(), QStringLiteral("Győr"));
    People.Next();
    EXPECT_EQ(CityName->AsString(), QStringLiteral("Pécs"));
    People.Next();
    EXPECT_TRUE(CityName->IsNull());
    // Changing the key field while editing looks the name up again.
    People.Edit();
    People.FieldByName(QStringLiteral("CITY"))->SetValue(3);
    EXPECT_EQ(CityName->AsString(), QStringLiteral("Eger"));
    People.Post();
    EXPECT_EQ(CityName->AsString(), QStringLiteral("Eger"));
}

TEST_F(LookupDataTest, PickingALookupRecordSetsTheKeyFields)
{
    Cities.First();
    People.Edit();
    CityName->SetLookupKeys(2);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 3);
    EXPECT_EQ(CityName->AsString(), QStringLiteral("Eger"));
    EXPECT_EQ(Cities.RecNo(), 1) << "the lookup dataset stays where it was";
    for (const int wrong : {-1, 3})
        EXPECT_THROW(CityName->SetLookupKeys(wrong), EDatabaseError) << wrong;
    EXPECT_THROW(People.FieldByName(QStringLiteral("PID"))->SetLookupKeys(0), EDatabaseError) << "no lookup field";
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 3) << "a refused pick changes nothing";
    People.Post();
    EXPECT_EQ(CityName->AsString(), QStringLiteral("Eger"));
}

TEST_F(LookupDataTest, LookupNeitherMovesNorMatchesAnUnknownKey)
{
    Cities.Last();
    EXPECT_EQ(Cities.Lookup(QStringLiteral("ID"), {Variant(2)}, QStringLiteral("NAME")), Variant(QStringLiteral("Pécs")));
    // A text key matches a number as the dataset layer compares them.
    EXPECT_EQ(Cities.Lookup(QStringLiteral("ID"), {Variant(QStringLiteral("1"))}, QStringLiteral("NAME")),
              Variant(QStringLiteral("Győr")));
    EXPECT_TRUE(Cities.Lookup(QStringLiteral("ID"), {Variant(9)}, QStringLiteral("NAME")).IsNull());
    EXPECT_EQ(Cities.RecNo(), 3);
    Cities.Close();
    EXPECT_TRUE(Cities.Lookup(QStringLiteral("ID"), {Variant(2)}, QStringLiteral("NAME")).IsNull());
}

TEST_F(LookupDataTest, DisplayAttributesFollowTheTypeUntilSet)
{
    TField *pid = People.FieldByName(QStringLiteral("PID"));
    EXPECT_EQ(pid->Alignment(), TAlignment::taRightJustify);
    EXPECT_EQ(CityName->Alignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(pid->DisplayWidth(), 11);
    EXPECT_EQ(Cities.FieldByName(QStringLiteral("NAME"))->DisplayWidth(), 20);
    pid->SetAlignment(TAlignment::taCenter);
    pid->SetDisplayWidth(4);
    EXPECT_EQ(pid->Alignment(), TAlignment::taCenter);
    EXPECT_EQ(pid->DisplayWidth(), 4);
    EXPECT_EQ(pid->DisplayText(), QStringLiteral("10"));
}

TEST_F(LookupDataTest, BofOnlyAfterOpenFirstOrPriorAtTheStart)
{
    EXPECT_TRUE(Cities.Active());
    Cities.First();
    EXPECT_TRUE(Cities.Bof());
    Cities.Next();
    Cities.Prior();
    EXPECT_FALSE(Cities.Bof()) << "back on the first record, but not beyond it";
    Cities.Prior();
    EXPECT_TRUE(Cities.Bof());
    Cities.Last();
    ASSERT_TRUE(Cities.Locate(QStringLiteral("ID"), Variant(1)));
    EXPECT_FALSE(Cities.Bof()) << "located on the first record";
}

// A link that counts the changes it is told of.
class CountingLink : public TDataLink {
public:
    int Changes = 0;

protected:
    void DataSetChanged() override { ++Changes; }
};

TEST_F(LookupDataTest, LinksKeepWindowsOfTheirOwnThatFollowTheCursor)
{
    TMemDataSet rows;
    rows.FieldDefs().Add(QStringLiteral("N"), TFieldType::ftInteger);
    rows.Open();
    for (int i = 0; i < 20; ++i) {
        rows.Append();
        rows.FieldByName(QStringLiteral("N"))->SetValue(i);
        rows.Post();
    }
    rows.First();
    TDataSource source;
    source.SetDataSet(&rows);
    CountingLink seven;
    seven.SetBufferCount(7);
    seven.SetDataSource(&source);
    CountingLink one;
    one.SetBufferCount(1);
    one.SetDataSource(&source);
    TDataLink all;
    all.SetDataSource(&source);

    EXPECT_EQ(seven.BufferRecordCount(), 7);
    EXPECT_EQ(one.BufferRecordCount(), 1);
    EXPECT_EQ(all.BufferRecordCount(), 20);
    rows.MoveBy(9);
    // The window moves only as far as the cursor needs.
    EXPECT_EQ(seven.FirstRow(), 3);
    EXPECT_EQ(seven.ActiveRecord(), 6);
    EXPECT_EQ(one.FirstRow(), 9);
    EXPECT_EQ(one.ActiveRecord(), 0);
    EXPECT_EQ(all.ActiveRecord(), 9);
    rows.MoveBy(-2);
    EXPECT_EQ(seven.FirstRow(), 3);
    EXPECT_EQ(seven.ActiveRecord(), 4);
    rows.Last();
    EXPECT_EQ(seven.FirstRow(), 13);
    EXPECT_EQ(seven.BufferRecordCount(), 7);
    EXPECT_GT(seven.Changes, 0);
    EXPECT_EQ(seven.Changes, one.Changes);
}

TEST_F(LookupDataTest, ALinkWithAWindowLetsItsSourceDropOrLoseTheDataSet)
{
    Cities.First();
    Cities.Next();
    for (bool destroySource : {false, true}) {
        auto source = std::make_unique<TDataSource>();
        source->SetDataSet(&Cities);
        CountingLink link;
        link.SetBufferCount(3);
        link.SetDataSource(source.get());
        ASSERT_TRUE(link.Active());
        if (destroySource)
            source.reset();
        else
            source->SetDataSet(nullptr);
        EXPECT_FALSE(link.Active());
        EXPECT_EQ(link.BufferRecordCount(), 0);
        EXPECT_EQ(link.FirstRow(), 0);
    }
}

TEST_F(LookupDataTest, ActiveRecordMakesTheFieldsReadAnotherRowWithoutMoving)
{
    TDataSource source;
    source.SetDataSet(&Cities);
    CountingLink link;
    link.SetBufferCount(3);
    link.SetDataSource(&source);
    Cities.First();
    const int changes = link.Changes;
    TField *name = Cities.FieldByName(QStringLiteral("NAME"));
    link.SetActiveRecord(2);
    EXPECT_EQ(name->AsString(), QStringLiteral("Eger"));
    EXPECT_EQ(link.ActiveRecord(), 2);
    EXPECT_EQ(Cities.RecNo(), 1);
    EXPECT_EQ(link.Changes, changes);
    link.SetActiveRecord(0);
    EXPECT_EQ(name->AsString(), QStringLiteral("Győr"));
    EXPECT_EQ(Cities.ReadPosition(), -1);
    // Without records the active record is the current one too: setting it
    // back leaves the fields on the current record once records come again.
    Cities.SetFilter(QStringLiteral("NAME = 'Nincs'"));
    Cities.SetFiltered(true);
    ASSERT_TRUE(Cities.IsEmpty());
    link.SetActiveRecord(link.ActiveRecord());
    EXPECT_EQ(Cities.ReadPosition(), -1);
    Cities.SetFiltered(false);
    Cities.Last();
    EXPECT_EQ(name->AsString(), QStringLiteral("Eger"));
}

TEST(LookupDataDbTest, LookupFieldOverAnEmbeddedDatabaseQuery)
{
    tptest::ItemsDatabase items;
    TIBQuery names;
    names.SetDatabase(&items.Db());
    names.SetSQL(QStringLiteral("select ID, NAME from ITEMS"));
    names.Open();
    TMemDataSet refs;
    auto *ref = new TIntegerField(&refs);
    ref->SetFieldName(QStringLiteral("REF"));
    ref->SetDataSet(&refs);
    TStringField *name = tptest::AddLookupField(refs, QStringLiteral("REFNAME"), names, QStringLiteral("REF"),
                                                QStringLiteral("ID"), QStringLiteral("NAME"));
    refs.FieldDefs().Add(QStringLiteral("REF"), TFieldType::ftInteger);
    refs.Open();
    refs.Append();
    ref->SetValue(2);
    refs.Post();
    EXPECT_EQ(name->AsVariant(), names.Lookup(QStringLiteral("ID"), {Variant(2)}, QStringLiteral("NAME")));
    EXPECT_FALSE(name->IsNull());
}

} // namespace
