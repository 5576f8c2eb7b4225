/*
 * Checks the key-comparison helpers used by the lookup controls and the behaviour of
 * TDBLookupListBoxEx on a list of cities. The fixture puts the list on the form with a click
 * counter. Bind fills the cities, binds the list by the ID key field and shows the NAME and ZIP
 * fields. The tests then work through row sizing, the scroll bar, key and scroll moves, mouse
 * choice and auto-scroll, type-ahead search, custom cell painting, painting failures and binding
 * to a data field. Clock, Cities, People and Settle come from LookupFixture.
 */
#include "controls/support/LookupFixture.h"

#include "tallyport/controls/lookup/DBLookupListBoxEx.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "support/ErrorOf.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>

#include <QScrollBar>
#include <QTest>

using namespace tp;
using tptest::DefaultCities;

namespace {

TEST(LookupKeys, ComparisonsAsTheDatasetLayerCompares)
{
    struct Case {
        Variant A;
        Variant B;
        bool Same;
    };
    // Keys compare by value across types, so 5, "5" and 5.0 match. Null matches only Null and
    // never 0 or an empty string. Strings compare case-sensitively.
    const Case cases[] = {
        {Variant(5), Variant(QStringLiteral("5")), true},
        {Variant(5), Variant(5.0), true},
        {Variant::Null(), Variant::Null(), true},
        {Variant::Null(), Variant(0), false},
        {Variant::Null(), Variant(QString()), false},
        {Variant(QStringLiteral("a")), Variant(QStringLiteral("A")), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameKeyValue(c.A, c.B), c.Same) << c.A.AsString().toStdString() << " / " << c.B.AsString().toStdString();
        // Every case is checked in both orders, so the comparison must be symmetric.
        EXPECT_EQ(SameKeyValue(c.B, c.A), c.Same);
    }
    EXPECT_TRUE(SameKeyArrays({Variant(1), Variant::Null()}, {Variant(QStringLiteral("1")), Variant::Null()}));
    // Arrays must have the same length and match element by element. An empty array counts as all
    // Null.
    EXPECT_FALSE(SameKeyArrays({Variant(1)}, {Variant(1), Variant::Null()}));
    EXPECT_TRUE(AllKeysNull({}));
    EXPECT_TRUE(AllKeysNull({Variant::Null(), Variant::Null()}));
    EXPECT_FALSE(AllKeysNull({Variant::Null(), Variant(0)}));
}

class ListBoxTest : public tptest::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        List = new TDBLookupListBoxEx(&Form);
        List->SetName(QStringLiteral("lbCity"));
        List->move(10, 10);
        List->OnClick = [this](QObject *) { ++Clicks; };
        List->show();
    }

    void Bind(const QStringList &names = DefaultCities())
    {
        FillCities(names);
        List->SetListSource(&CitySource);
        List->SetKeyField(QStringLiteral("ID"));
        // Two list fields give two cells per row, which the custom-format test relies on.
        List->SetListField(QStringLiteral("NAME;ZIP"));
        Settle();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(List, key, modifiers);
    }

    void Type(const QString &text)
    {
        // Each character is sent as a Latin-1 key click, and a character outside Latin-1 is sent
        // as a space.
        for (const QChar c : text)
            QTest::keyClick(List, c.toLatin1() ? c.toLatin1() : ' ');
    }

    TDBLookupListBoxEx *List = nullptr;
    int Clicks = 0;
};

TEST_F(ListBoxTest, RowCountIsClampedAndSetsTheHeight)
{
    // The row count is clamped to 1..100, and the height becomes the rows times the row height
    // plus the frame.
    List->SetRowCount(0);
    EXPECT_EQ(List->RowCount(), 1);
    EXPECT_EQ(List->height(), List->GetRowHeight() + List->GetFrameHeight());
    List->SetRowCount(250);
    EXPECT_EQ(List->RowCount(), 100);
    // A height between rows keeps whole rows.
    List->SetBounds(10, 10, 200, 5 * List->GetRowHeight() + List->GetFrameHeight() + 3);
    // A height three pixels past five rows gives five rows, and the height is snapped back to
    // them.
    EXPECT_EQ(List->RowCount(), 5);
    EXPECT_EQ(List->height(), 5 * List->GetRowHeight() + List->GetFrameHeight());
}

TEST_F(ListBoxTest, FewerRecordsThanRowsShowAnEmptyScrollRange)
{
    Bind({QStringLiteral("Aba"), QStringLiteral("Baja"), QStringLiteral("Bük")});
    EXPECT_EQ(List->RecordCount(), 3);
    // Three records fit in the rows, so the scroll bar has nothing to scroll.
    EXPECT_EQ(List->ScrollBar()->maximum(), 0);
    // No key chosen, the list at its beginning: the first row carries the focus look.
    EXPECT_FALSE(List->KeySelected());
    const QImage shot = List->grab().toImage();
    const int h = List->GetRowHeight();
    // 2 is the frame, so this point lies in row 5, below the three records.
    const QColor empty = shot.pixelColor(List->width() / 3, 2 + 5 * h + h / 2);
    EXPECT_EQ(empty, List->palette().color(List->backgroundRole())) << "empty rows are filled with the background";
}

TEST_F(ListBoxTest, TheFocusRectangleFramesTheChosenRowOrTheFirst)
{
    Bind();
    const int frame = 2;
    const int h = List->GetRowHeight();
    // The last column of the rows, left of the scroll bar and the right frame.
    const int right = List->width() - frame - List->ScrollBar()->width() - 1;
    // The pixels of a row's top edge that differ from the row's colour.
    const auto dotsOnRow = [&](int row, const QColor &fill) {
        const QImage shown = List->grab().toImage();
        int dots = 0;
        // The row's top edge lies at y = frame + row * h.
        for (int x = frame; x <= right; ++x)
            dots += shown.pixelColor(x, frame + row * h) != fill;
        return dots;
    };
    const QColor window = List->palette().color(List->backgroundRole());
    const QColor highlight = ColorToQColor(clHighlight);
    const int half = (right - frame) / 2;
    EXPECT_EQ(dotsOnRow(0, window), 0) << "a list without the focus draws none";
    List->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return List->hasFocus(); }));
    // Nothing chosen, the list at its beginning: the first row.
    EXPECT_GE(dotsOnRow(0, window), half);
    // Key 4 is on a later row, so the first row's focus look must go and the chosen row must show
    // it over the highlight.
    List->SetKeyValue(4);
    EXPECT_GE(dotsOnRow(List->FindKeyRow(), highlight), half) << "the chosen row, on the highlight";
    EXPECT_EQ(dotsOnRow(0, window), 0);
}

TEST_F(ListBoxTest, ScrollBarTellsBeginningMiddleAndEnd)
{
    Bind();
    ASSERT_EQ(List->RowCount(), 7);
    // Ten records in seven rows. The scroll bar does not follow the record offset: it shows 0 at
    // the beginning, 2 anywhere in between and 4 at the end.
    EXPECT_EQ(List->ScrollBar()->maximum(), 4);
    EXPECT_EQ(List->ScrollBar()->value(), 0);
    // With no key chosen the first move chooses the first record.
    Key(Qt::Key_Down);
    EXPECT_EQ(List->KeyValue(), Variant(1));
    EXPECT_EQ(List->ScrollBar()->value(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(List->KeyValue(), Variant(2));
    EXPECT_EQ(List->ScrollBar()->value(), 2);
    Key(Qt::Key_End);
    EXPECT_EQ(List->KeyValue(), Variant(10));
    EXPECT_EQ(List->ScrollBar()->value(), 4);
    // At the end the last record sits on the last of the seven rows, which is index 6.
    EXPECT_EQ(List->RecordIndex(), 6);
    EXPECT_EQ(List->SelectedItem(), QStringLiteral("Szeged"));
}

TEST_F(ListBoxTest, KeysMoveFromTheChosenRow)
{
    Bind();
    List->SetKeyValue(3);
    EXPECT_EQ(List->FindKeyRow(), 2);
    EXPECT_EQ(Cities.RecNo(), 3);
    struct Case {
        Qt::Key Key;
        int From;
        int To;
    };
    // PageDown and PageUp move by six records, one less than the seven rows: 3 to 9 and back.
    // Right and Left move like Down and Up. Home and End go to the first and last records.
    const Case cases[] = {
        {Qt::Key_PageDown, 3, 9}, {Qt::Key_PageUp, 9, 3}, {Qt::Key_Down, 3, 4}, {Qt::Key_Right, 4, 5},
        {Qt::Key_Up, 5, 4},       {Qt::Key_Left, 4, 3},   {Qt::Key_Home, 9, 1}, {Qt::Key_End, 2, 10},
    };
    for (const Case &c : cases) {
        List->SetKeyValue(c.From);
        Key(c.Key);
        EXPECT_EQ(List->KeyValue(), Variant(c.To)) << "key " << c.Key << " from " << c.From;
    }
    // A key whose row is not shown is located first; the move is then nothing.
    List->SetKeyValue(1);
    // Moving the table to its last record takes key 1's row out of view.
    Cities.Last();
    Key(Qt::Key_Down);
    EXPECT_EQ(List->KeyValue(), Variant(1));
}

TEST_F(ListBoxTest, ReadOnlyListIgnoresKeysAndTyping)
{
    Bind();
    List->SetKeyValue(2);
    List->SetReadOnly(true);
    Key(Qt::Key_Down);
    Type(QStringLiteral("s"));
    EXPECT_EQ(List->KeyValue(), Variant(2));
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ListBoxTest, ScrollRequestsMoveByTheTable)
{
    Bind();
    List->SetKeyValue(3);
    // The page-down arithmetic runs past the last record, so the move stops at 10.
    List->Scroll(TScrollCode::scPageDown);
    // From row 2 of 7: 2*7 - 2 - 2 = 10 further, the last record.
    EXPECT_EQ(List->KeyValue(), Variant(10));
    List->Scroll(TScrollCode::scLineUp);
    EXPECT_EQ(List->KeyValue(), Variant(9));
    List->Scroll(TScrollCode::scTop);
    EXPECT_EQ(List->KeyValue(), Variant(1));
    List->Scroll(TScrollCode::scBottom);
    EXPECT_EQ(List->KeyValue(), Variant(10));
    // Position 0 is the beginning and 4 is the end, matching the scroll bar's range.
    List->Scroll(TScrollCode::scPosition, 0);
    EXPECT_EQ(List->KeyValue(), Variant(1));
    List->Scroll(TScrollCode::scPosition, 4);
    EXPECT_EQ(List->KeyValue(), Variant(10));
    // The thumb in the middle moves and commits nothing.
    List->SetKeyValue(5);
    const int clicks = Clicks;
    const int at = Cities.RecNo();
    // Position 2 is the middle. It moves nothing and fires no click, and leaves both the table and
    // the key where they were.
    List->Scroll(TScrollCode::scPosition, 2);
    EXPECT_EQ(Clicks, clicks);
    EXPECT_EQ(Cities.RecNo(), at);
    EXPECT_EQ(List->KeyValue(), Variant(5));
}

TEST_F(ListBoxTest, ClickingARowChoosesIt)
{
    Bind();
    const int h = List->GetRowHeight();
    // y = 2 + 3h + h/2 is the middle of row 3, which holds key 4.
    QTest::mouseClick(List, Qt::LeftButton, {}, QPoint(20, 2 + 3 * h + h / 2));
    EXPECT_EQ(List->KeyValue(), Variant(4));
    EXPECT_EQ(List->SelectedItem(), QStringLiteral("Cegléd"));
    EXPECT_EQ(Clicks, 2) << "the press and the release each choose the row";
    EXPECT_FALSE(List->Tracking());
    int doubles = 0;
    List->OnDblClick = [&](QObject *) { ++doubles; };
    // The double click's second press and its release choose nothing more.
    QTest::mouseDClick(List, Qt::LeftButton, {}, QPoint(20, 2 + 3 * h + h / 2));
    // The double click's release is sent on its own, and it too must leave the click count and
    // tracking unchanged.
    QTest::mouseRelease(List, Qt::LeftButton, {}, QPoint(20, 2 + 3 * h + h / 2));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(Clicks, 2);
    EXPECT_FALSE(List->Tracking());
    // Only the chosen row's double click counts.
    QTest::mouseDClick(List, Qt::LeftButton, {}, QPoint(20, 2 + 5 * h + h / 2));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(List->KeyValue(), Variant(4));
}

TEST_F(ListBoxTest, AutoScrollSpeedFollowsTheDistanceButNeverRunsAtZero)
{
    Bind();
    const int h = List->GetRowHeight();
    // Pressing inside the rows starts tracking, and moves outside them then start auto-scroll.
    const QPoint inside(20, 2 + h / 2);
    QTest::mousePress(List, Qt::LeftButton, {}, inside);
    ASSERT_TRUE(List->Tracking());
    // clientHeight is the height of the rows. A point at 2 + clientHeight - 1 + d lies d pixels
    // below the last row.
    const int clientHeight = List->RowCount() * h;
    struct Case {
        int Distance;
        int Interval;
    };
    // The pairs fit 200 - 15 * distance with a floor of 10 ms: 1 gives 185 and 10 gives 50. 13
    // would give 5 and 14 would give -10, and both are raised to 10.
    for (const Case c : {Case{1, 185}, Case{10, 50}, Case{13, 10}, Case{14, 10}, Case{40, 10}}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 2 + clientHeight - 1 + c.Distance),
                         List->mapToGlobal(QPointF(20, 2 + clientHeight - 1 + c.Distance)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(List, &move);
        EXPECT_TRUE(List->TimerActive());
        EXPECT_EQ(List->ScrollInterval(), c.Interval) << "distance " << c.Distance;
    }
    // Moving below the rows has already scrolled to the last record.
    EXPECT_EQ(List->KeyValue(), Variant(10));
    // Ten pixels above the rows: one record every 50 ms.
    QMouseEvent above(QEvent::MouseMove, QPointF(20, 2 - 10), List->mapToGlobal(QPointF(20, 2 - 10)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List, &above);
    EXPECT_EQ(List->ScrollInterval(), 50);
    const int reached = List->KeyValue().AsInteger();
    // At 50 ms per record, 170 ms must bring at least two more records, moving up from the one
    // reached.
    QTest::qWait(170);
    EXPECT_LE(List->KeyValue().AsInteger(), reached - 2) << "the timer keeps scrolling";
    QTest::mouseRelease(List, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(List->TimerActive());
    EXPECT_FALSE(List->Tracking());
}

TEST_F(ListBoxTest, TypeAheadSearchesWithinTheTimingWindow)
{
    Bind();
    Type(QStringLiteral("s"));
    EXPECT_EQ(List->KeyValue(), Variant(9));
    // 1999 ms is still inside the typing window, so "z" extends the search to "sz".
    Clock.Advance(1999);
    Type(QStringLiteral("z"));
    EXPECT_EQ(List->SearchText(), QStringLiteral("sz"));
    EXPECT_EQ(List->SelectedItem(), QStringLiteral("Szeged"));
    // Not found: the text stays as it was.
    Type(QStringLiteral("x"));
    EXPECT_EQ(List->SearchText(), QStringLiteral("sz"));
    EXPECT_EQ(List->KeyValue(), Variant(10));
    // After the window a character starts a new search.
    Clock.Advance(2001);
    // 2001 ms is past the window, so "b" starts a new search. Backspace and Escape below each
    // empty the search.
    Type(QStringLiteral("b"));
    EXPECT_EQ(List->SearchText(), QStringLiteral("b"));
    EXPECT_EQ(List->SelectedItem(), QStringLiteral("Baja"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(List->SearchText(), QString());
    Type(QStringLiteral("d"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(List->SearchText(), QString());
    // Typing in another lookup control continues the shared window.
    SetLastSearchTick(Clock.Now);
    Clock.Advance(1500);
    Type(QStringLiteral("e"));
    Clock.Advance(1500);
    Type(QStringLiteral("g"));
    EXPECT_EQ(List->SearchText(), QStringLiteral("eg"));
}

TEST_F(ListBoxTest, SearchTextHoldsAtMostThirtyTwoCharacters)
{
    // One 40-character name lets every typed "a" match, so only the 32-character limit stops the
    // search growing.
    Bind({QString(40, u'a')});
    Type(QString(32, u'a'));
    EXPECT_EQ(List->SearchText().size(), 32);
    // The 33rd character is dropped and the search stays at 32.
    Type(QStringLiteral("a"));
    EXPECT_EQ(List->SearchText().size(), 32);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(List, &focusIn);
    EXPECT_EQ(List->SearchText(), QString()) << "gaining the focus empties the search";
}

TEST_F(ListBoxTest, TypeAheadOnlySearchesTextFields)
{
    Bind();
    List->SetListField(QStringLiteral("ID"));
    // With only the numeric ID shown, typing starts no search and chooses no key.
    Type(QStringLiteral("5"));
    EXPECT_EQ(List->SearchText(), QString());
    EXPECT_TRUE(List->KeyValue().IsNull());
}

TEST_F(ListBoxTest, CustomFormatPaintsEachCellAndTheFieldsReadThatRow)
{
    Bind();
    List->SetBounds(10, 10, 400, List->height());
    QStringList seen;
    // The callback runs once for each cell, with Cities moved to that cell's row, so reading the
    // fields gives that row's values.
    List->SetCustomFormat([&](QObject *sender, TCanvas &canvas, TDisplayState state) {
        EXPECT_EQ(sender, List);
        EXPECT_FALSE(state.testFlag(TDisplayStates::dsSelected));
        seen << Cities.FieldByName(QStringLiteral("NAME"))->AsString();
        // Only the first cell is painted red, so the red pixel below must lie in row 0.
        if (seen.size() == 1)
            canvas.SetBrushColor(clRed);
    });
    const QImage shot = List->grab().toImage();
    // Two cells per row, seven rows.
    ASSERT_EQ(seen.size(), 14);
    EXPECT_EQ(seen[0], QStringLiteral("Aba"));
    EXPECT_EQ(seen[13], QStringLiteral("Győr"));
    // Two pixels above the bottom of row 0, near the left edge, inside the first cell.
    EXPECT_EQ(shot.pixelColor(10, 2 + List->GetRowHeight() - 2), QColor(Qt::red));
    // After painting, the fields read the table's current record again.
    EXPECT_EQ(Cities.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Aba"));
}

TEST_F(ListBoxTest, APaintingFailureIsShownOnceAndLeavesTheFieldsOnTheCurrentRecord)
{
    Bind();
    // The current record becomes the third one, Bük.
    Cities.MoveBy(2);
    List->SetCustomFormat([&](QObject *, TCanvas &, TDisplayState) {
        if (Cities.FieldByName(QStringLiteral("ID"))->AsInteger() == 5)
            throw Exception(QStringLiteral("Nem rajzolható"));
    });
    // Records the texts of message boxes instead of showing them.
    tptest::MessageBoxRecorder boxes;
    List->grab();
    Settle();
    List->grab();
    List->repaint();
    Settle();
    // However many paints fail, the message is shown once, with a full stop added to the
    // exception's text.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Nem rajzolható.")});
    // After the failure the table no longer reads a painted row, and its fields are back on Bük.
    EXPECT_EQ(Cities.ReadPosition(), -1);
    EXPECT_EQ(Cities.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("Bük"));
    // Once painting works again, a new failure is shown again.
    List->SetCustomFormat({});
    List->grab();
    List->SetCustomFormat([&](QObject *, TCanvas &, TDisplayState) { throw Exception(QStringLiteral("Nem rajzolható")); });
    List->grab();
    Settle();
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(ListBoxTest, CommittedKeyFollowsIntoTheDataField)
{
    Bind();
    // The person's CITY is 4, so binding the data field chooses key 4.
    AddPerson(1, 4);
    List->SetDataSource(&PeopleSource);
    List->SetDataField(QStringLiteral("CITY"));
    EXPECT_EQ(List->KeyValue(), Variant(4));
    EXPECT_EQ(List->SelectedItem(), QStringLiteral("Cegléd"));
    // Down commits key 5. This puts People into edit and writes 5 into CITY.
    Key(Qt::Key_Down);
    EXPECT_EQ(People.State(), TDataSetState::dsEdit);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 5);
    // Cancel restores CITY to 4, and the list's key follows it back.
    People.Cancel();
    EXPECT_EQ(List->KeyValue(), Variant(4)) << "the key follows the data record back";
}

TEST_F(ListBoxTest, AnEmptyListChoosesNothingAndKeepsTheDataField)
{
    Bind();
    AddPerson(1, 4);
    List->SetDataSource(&PeopleSource);
    List->SetDataField(QStringLiteral("CITY"));
    // A filter that matches nothing empties the list while the person still holds city 4.
    Cities.SetFilter(QStringLiteral("ID > 100"));
    Cities.SetFiltered(true);
    ASSERT_TRUE(Cities.IsEmpty());
    // None of the moves, the click or the scroll may choose a record, fire a click or touch the
    // data field.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown})
        Key(key);
    QTest::mouseClick(List, Qt::LeftButton, {}, QPoint(20, 5));
    List->Scroll(TScrollCode::scLineDown);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(People.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(People.FieldByName(QStringLiteral("CITY"))->AsInteger(), 4);
    EXPECT_EQ(List->KeyValue(), Variant(4));
}

TEST_F(ListBoxTest, MissingFieldsNameTheControl)
{
    FillCities(DefaultCities());
    List->SetListSource(&CitySource);
    List->SetListField(QStringLiteral("NAME"));
    // The message carries the control's name, lbCity, and the list stays inactive.
    EXPECT_EQ(tptest::ErrorOf([&] { List->SetKeyField(QStringLiteral("NOPE")); }), "Field 'lbCity' not found");
    EXPECT_FALSE(List->ListActive());
}

} // namespace
