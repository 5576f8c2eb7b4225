/*
 * Tests TParamSetStore, which keeps named sets of name=value lines per window in the HOTPRM table
 * and copies such lines to and from a window's controls. Each fixture pairs a LoginDatabase on the
 * session's framework tables with a store bound to the window "ListaAblak", and the tests assume
 * HOTPRM starts empty. Rows checks HOTPRM directly in SQL, so what Save and Delete leave behind is
 * seen without going through the store. Lines and Texts convert between Qt lists and TStringList.
 * The Gather and Spread tests work on a widget tree built with MakeControl and touch no rows.
 */
#include "tallyport/framework/params/ParamSetStore.h"

#include "tallyport/framework/params/FormParams.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace tp;
using namespace tptest;

namespace {

// Keeps the given order, so a set is handed to the store exactly as written.
TStringList Lines(const QStringList &lines)
{
    TStringList list;
    for (const QString &line : lines)
        list.Add(line);
    return list;
}

// Sorting makes comparisons independent of the order the store returns rows, e.g. {"Nev=O'Brien",
// "Aktiv=T"} becomes {"Aktiv=T", "Nev=O'Brien"}.
QStringList Texts(const TStringList &list)
{
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i)
        texts << list.Strings(i);
    texts.sort();
    return texts;
}

class ParamSetStoreTest : public ::testing::Test {
protected:
    // The condition is raw SQL written by the caller, so a quote inside a literal must be doubled,
    // as in 'KOVÁCS ''B'' TERV'.
    int Rows(const QString &where)
    {
        return Db.Value(QStringLiteral("select count(*) from HOTPRM where ") + where).toInt();
    }

    LoginDatabase Db{TFrameworkTables::Session};
    // Window() reports this name upper-cased, and every row the store writes carries that form.
    TParamSetStore Store{QStringLiteral("ListaAblak")};
};

} // namespace

TEST_F(ParamSetStoreTest, NamesAreComparedInUpperCase)
{
    // Only letter case changes: accented letters, blanks and quotes stay as they are.
    EXPECT_EQ(ParamSetKey(QStringLiteral("Első 'terv'")), QStringLiteral("ELSŐ 'TERV'"));
    EXPECT_EQ(Store.Window(), QStringLiteral("LISTAABLAK"));
}

TEST_F(ParamSetStoreTest, SetWithApostropheAndMixedCaseIsSavedLoadedAndDeleted)
{
    const QString name = QStringLiteral("Kovács 'B' terv");
    // Each line becomes its own row under the upper-cased window and set name, which the count of
    // 2 below checks.
    ASSERT_TRUE(Store.Save(name, Lines({QStringLiteral("Nev=O'Brien"), QStringLiteral("Aktiv=T")})));
    EXPECT_EQ(Rows(QStringLiteral("WINDOW = 'LISTAABLAK' and PARNAM = 'KOVÁCS ''B'' TERV'")), 2);
    EXPECT_EQ(Store.Names(), QStringList{QStringLiteral("KOVÁCS 'B' TERV")});

    // Under the name as it was typed, as listed, or in any other case.
    for (const QString &asked : {name, QStringLiteral("KOVÁCS 'B' TERV"), QStringLiteral("kovács 'b' terv")}) {
        SCOPED_TRACE(asked.toStdString());
        EXPECT_EQ(Texts(Store.Values(asked)), QStringList({QStringLiteral("Aktiv=T"), QStringLiteral("Nev=O'Brien")}));
    }
    // A name that would close the quote and add a condition is just a name.
    EXPECT_EQ(Store.Values(QStringLiteral("x' or '1'='1")).Count(), 0);
    // Delete returns the number of rows removed; the quote-laden name matches nothing, and both
    // saved rows remain.
    EXPECT_EQ(Store.Delete(QStringLiteral("x' or '1'='1")), 0);
    EXPECT_EQ(Rows(QStringLiteral("1 = 1")), 2);

    // Mixed case still matches the stored upper-case name, so both rows go.
    EXPECT_EQ(Store.Delete(QStringLiteral("kovács 'B' TERV")), 2);
    EXPECT_EQ(Rows(QStringLiteral("1 = 1")), 0);
    EXPECT_TRUE(Store.Names().isEmpty());
}

TEST_F(ParamSetStoreTest, SavingAgainReplacesTheWholeSetAndLeavesOthersAlone)
{
    // A store for another window under the same set name shows that sets are kept apart per
    // window.
    TParamSetStore other(QStringLiteral("MasAblak"));
    ASSERT_TRUE(other.Save(QStringLiteral("A"), Lines({QStringLiteral("X=1")})));
    ASSERT_TRUE(Store.Save(QStringLiteral("A"), Lines({QStringLiteral("X=1"), QStringLiteral("Y=2")})));
    ASSERT_TRUE(Store.Save(QStringLiteral("b"), Lines({QStringLiteral("Z=3")})));
    // "a" upper-cases to "A", so this replaces the two-line set with the single line Y=5 instead
    // of adding to it.
    ASSERT_TRUE(Store.Save(QStringLiteral("a"), Lines({QStringLiteral("Y=5")})));

    EXPECT_EQ(Texts(Store.Values(QStringLiteral("A"))), QStringList{QStringLiteral("Y=5")});
    EXPECT_EQ(Texts(other.Values(QStringLiteral("A"))), QStringList{QStringLiteral("X=1")});
    QStringList names = Store.Names();
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_F(ParamSetStoreTest, BlankNameSavesNothing)
{
    // A null name and an all-blank one are both refused before any row is written.
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        EXPECT_FALSE(Store.Save(blank, Lines({QStringLiteral("X=1")})));
    }
    EXPECT_EQ(Rows(QStringLiteral("1 = 1")), 0);
}

TEST_F(ParamSetStoreTest, FailedSaveRollsBackAndKeepsTheOldSet)
{
    ASSERT_TRUE(Store.Save(QStringLiteral("A"), Lines({QStringLiteral("X=1")})));
    // The second value is longer than the column.
    const TStringList lines = Lines({QStringLiteral("Y=2"), QStringLiteral("Z=") + QString(300, u'z')});
    // The over-long second line makes Save throw after the first line's work; the test expects the
    // old one-line set to survive, so clearing the old rows and writing the new ones must be
    // undone together.
    EXPECT_THROW(Store.Save(QStringLiteral("A"), lines), std::exception);
    EXPECT_EQ(Texts(Store.Values(QStringLiteral("A"))), QStringList{QStringLiteral("X=1")});
}

TEST_F(ParamSetStoreTest, GatherAndSpreadWalkTheOwnedComponentsAndOneLevelBelow)
{
    TFormParams params;
    QWidget window;
    auto *name = MakeControl<TEdit>(&window, &window, "Nev");
    auto *empty = MakeControl<TEdit>(&window, &window, "Ures");
    auto *skipped = MakeControl<TEdit>(&window, &window, "ParamCombo");
    auto *frame = MakeControl<TFrame>(&window, &window, "F1");
    // E1 and Pipa belong to the frame F1, one level below the window; the other controls sit
    // directly on the window.
    auto *inner = MakeControl<TEdit>(frame, frame, "E1");
    auto *tick = MakeControl<TCheckBox>(frame, frame, "Pipa");
    name->SetText(QStringLiteral("Kiss"));
    skipped->SetText(QStringLiteral("nem kell"));
    inner->SetText(QStringLiteral("belső"));
    tick->SetChecked(true);

    // Controls named here are neither gathered nor spread; Ures is empty and yields no line.
    const QStringList skip{QStringLiteral("ParamCombo")};
    // Without the container flag only the window's own controls count; with it the frame's
    // controls add lines prefixed "F1." and a checked box is stored as T.
    EXPECT_EQ(Texts(TParamSetStore::Gather(window, false, skip, params)), QStringList{QStringLiteral("Nev=Kiss")});
    const TStringList lines = TParamSetStore::Gather(window, true, skip, params);
    EXPECT_EQ(Texts(lines), QStringList({QStringLiteral("F1.E1=belső"), QStringLiteral("F1.Pipa=T"),
                                         QStringLiteral("Nev=Kiss")}));

    name->clear();
    inner->clear();
    tick->SetChecked(false);
    empty->SetText(QStringLiteral("eltűnik"));
    skipped->SetText(QStringLiteral("marad"));
    // Values are trimmed; a missing name loads an empty text.
    TStringList stored = lines;
    // Pads the stored value with blanks so the trim in Spread is seen.
    stored.SetStrings(stored.IndexOfName(QStringLiteral("Nev")), QStringLiteral("Nev=  Kiss  "));
    TParamSetStore::Spread(window, stored, true, skip, params);
    EXPECT_EQ(name->Text(), QStringLiteral("Kiss"));
    EXPECT_EQ(inner->Text(), QStringLiteral("belső"));
    EXPECT_TRUE(tick->Checked());
    // Ures has no stored line, so Spread empties the text set just above.
    EXPECT_EQ(empty->Text(), QString());
    EXPECT_EQ(skipped->Text(), QStringLiteral("marad"));

    // Without the container flag the frame's controls keep their values.
    inner->clear();
    TParamSetStore::Spread(window, stored, false, skip, params);
    EXPECT_EQ(inner->Text(), QString());
}

// Varos comes first and has no items until Megye changes, so a single pass in order cannot set it.
TEST_F(ParamSetStoreTest, SecondPassSetsControlsThatDependOnALaterOne)
{
    TFormParams params;
    QWidget window;
    // "Varos" gets its items only when "Megye" has a choice, and comes first.
    auto *city = MakeControl<TComboBox>(&window, &window, "Varos");
    auto *county = MakeControl<TComboBox>(&window, &window, "Megye");
    county->SetItems({QStringLiteral("Pest"), QStringLiteral("Baranya")});
    // Index 1 fills the city list with two items; any other index empties it.
    QObject::connect(county, &QComboBox::currentIndexChanged, city, [city](int index) {
        city->SetItems(index == 1 ? QStringList{QStringLiteral("Pécs"), QStringLiteral("Mohács")} : QStringList());
    });
    // Trace: the first pass finds Varos empty and cannot select 1; Megye=1 fires the signal and
    // fills Varos; a second pass selects index 1, which is Mohács.
    TParamSetStore::Spread(window, Lines({QStringLiteral("Varos=1"), QStringLiteral("Megye=1")}), false, {}, params);
    EXPECT_EQ(county->ItemIndex(), 1);
    EXPECT_EQ(city->currentText(), QStringLiteral("Mohács"));
}
