#include "ItemsDatabase.h"

#include "tallyport/platform/data/IBQuery.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

class MemDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Source.SetDatabase(&Items.Db());
        Source.SetSQL(QStringLiteral("select ID, SMALL, NAME, CODE, AMOUNT, KELTDAT from ITEMS order by ID desc"));
        Source.Open();
    }

    QList<int> Ids()
    {
        QList<int> ids;
        for (Mem.First(); !Mem.Eof(); Mem.Next())
            ids << Mem.FieldByName(QStringLiteral("ID"))->AsInteger();
        return ids;
    }

    tptest::ItemsDatabase Items;
    TIBQuery Source;
    TMemDataSet Mem;
};

TEST_F(MemDataSetTest, LoadCopiesTheStructureAndEveryRow)
{
    Source.SetRecNo(2);
    Mem.LoadFromDataSet(&Source);
    EXPECT_TRUE(Mem.Active());
    EXPECT_EQ(Mem.RecordCount(), 4);
    EXPECT_TRUE(Mem.Bof());
    ASSERT_EQ(Mem.FieldCount(), Source.FieldCount());
    for (int i = 0; i < Mem.FieldCount(); ++i) {
        EXPECT_EQ(Mem.Fields(i)->FieldName(), Source.Fields(i)->FieldName());
        EXPECT_EQ(Mem.Fields(i)->DataType(), Source.Fields(i)->DataType());
        EXPECT_EQ(Mem.Fields(i)->Size(), Source.Fields(i)->Size());
        EXPECT_STREQ(Mem.Fields(i)->metaObject()->className(), Source.Fields(i)->metaObject()->className());
    }
    EXPECT_EQ(Ids(), (QList<int>{4, 3, 2, 1}));
    Mem.Last();
    EXPECT_EQ(Mem.FieldByName(QStringLiteral("CODE"))->AsString(), QStringLiteral("AB   "));
    EXPECT_EQ(Mem.FieldByName(QStringLiteral("AMOUNT"))->AsCurrency(), tp::Currency::FromRaw(12345678));
    // The source stays on its record.
    EXPECT_EQ(Source.FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
    EXPECT_FALSE(Source.ControlsDisabled());

    // Loading again replaces structure and rows.
    Source.Close();
    Source.SetSQL(QStringLiteral("select NAME from ITEMS where ID = 3"));
    Source.Open();
    Mem.LoadFromDataSet(&Source);
    ASSERT_EQ(Mem.FieldCount(), 1);
    EXPECT_EQ(Mem.RecordCount(), 1);
    EXPECT_EQ(Mem.Fields(0)->AsString(), QStringLiteral("Ágnes Zrt"));
    Mem.Close();
    EXPECT_EQ(Mem.RecordCount(), 0);
}

TEST_F(MemDataSetTest, SortOnOrdersByFieldsKeepingLoadOrderForEqualKeys)
{
    Mem.LoadFromDataSet(&Source);
    struct Case {
        const char *fields;
        QList<int> ids;
        bool descending = false;
    };
    // Names: 1 "Kovács Kft", 2 "kovács bt", 3 "Ágnes Zrt", 4 NULL; SMALL: 10, 20, 10, NULL.
    const Case cases[] = {
        {"NAME", {4, 3, 2, 1}},
        {"SMALL", {4, 3, 1, 2}},
        {"", {4, 3, 2, 1}},
        {"CODE", {4, 3, 1, 2}},
        {"CODE; ID", {4, 1, 3, 2}},
        {"KELTDAT", {4, 1, 3, 2}},
        {"AMOUNT", {4, 2, 3, 1}},
        {"ID", {1, 2, 3, 4}},
        // Equal keys follow the load order, not the order shown before.
        {"SMALL", {4, 3, 1, 2}},
        {"", {4, 3, 2, 1}},
        // Descending: NULL last, equal keys still in load order.
        {"NAME", {1, 2, 3, 4}, true},
        {"SMALL", {2, 3, 1, 4}, true},
    };
    for (const Case &c : cases) {
        Mem.SortOn(QString::fromLatin1(c.fields), c.descending);
        EXPECT_EQ(Ids(), c.ids) << c.fields << c.descending;
    }
}

TEST_F(MemDataSetTest, TheCurrentRecordStaysCurrentWhenSorted)
{
    Mem.LoadFromDataSet(&Source);
    ASSERT_TRUE(Mem.Locate(QStringLiteral("ID"), Variant(2)));
    Mem.SortOn(QStringLiteral("ID"));
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_EQ(Mem.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    EXPECT_EQ(Mem.Locate(QStringLiteral("NAME"), Variant(QStringLiteral("kov")), TLocateOption::loPartialKey), true);
    EXPECT_EQ(Mem.RecNo(), 2);
    EXPECT_THROW(Mem.SortOn(QStringLiteral("NOPE")), EDatabaseError);
}

} // namespace
