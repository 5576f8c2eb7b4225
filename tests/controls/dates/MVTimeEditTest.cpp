/*
 * Checks TMVTimeEdit, a time-of-day input control. Typed keys are filtered to digits, colons are
 * put in, and input stops at the hours:minutes or hours:minutes:seconds length. A text's validity
 * sets the value and swaps the font to a warning colour. Two linked edits keep their times in the
 * chosen order within one day. A control filled by a layout takes its validity and normal colour
 * only after Loaded().
 */
#include "tallyport/controls/dates/MVTimeEdit.h"
#include "tallyport/platform/rtl/DateUtils.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

TDateTime T(int h, int m, int s = 0)
{
    return EncodeTime(h, m, s, 0);
}

// Always shows seconds, so a stray seconds part in a value also makes the comparison fail.
std::string Shown(TDateTime value)
{
    return FormatDateTime(QStringLiteral("hh:nn:ss"), value).toStdString();
}

} // namespace

TEST(MVTimeEditTest, TypingPutsTheColonsInAndStopsWhenFull)
{
    struct Case {
        bool seconds;
        const char *keys;
        const char *text;
    };
    // Letters, dots and typed colons are dropped and the colons are put in by the control, so
    // "2a3.5x9" still gives 23:59. A digit beyond the full length is ignored.
    const Case cases[] = {
        {false, "2359", "23:59"},     {false, "23591", "23:59"},     {false, "23:59", "23:59"},
        {false, "2a3.5x9", "23:59"},  {false, ":2:3", "23"},        {true, "235930", "23:59:30"},
        {true, "2359301", "23:59:30"}, {true, "23:59:30", "23:59:30"},
    };
    for (const Case &c : cases) {
        TMVTimeEdit edit;
        edit.SetSeconds(c.seconds);
        edit.clear();
        edit.show();
        QTest::keyClicks(&edit, c.keys);
        EXPECT_EQ(edit.Text().toStdString(), c.text) << c.keys;
    }
}

TEST(MVTimeEditTest, ValueValidityAndColour)
{
    TMVTimeEdit edit;
    const TColor normal = edit.FontColor();
    edit.SetText(QStringLiteral("08:30"));
    EXPECT_TRUE(edit.Valid());
    EXPECT_EQ(Shown(edit.Value()), "08:30:00");
    // 24:00 is out of range: the value drops to the zero TDateTime and the font takes the warning
    // colour.
    edit.SetText(QStringLiteral("24:00"));
    EXPECT_FALSE(edit.Valid());
    EXPECT_EQ(edit.Value().Value(), 0);
    EXPECT_EQ(edit.FontColor(), edit.WarningColor());
    // With seconds off, the 09 seconds are dropped from the text; they come back as 00 once
    // seconds are on.
    edit.SetValue(T(7, 5, 9));
    EXPECT_EQ(edit.Text(), "07:05");
    EXPECT_EQ(edit.FontColor(), normal);
    edit.SetSeconds(true);
    EXPECT_EQ(edit.Text(), "07:05:00");
}

TEST(MVTimeEditTest, PairsStayInOrderWithinTheDay)
{
    struct Case {
        TRelation relation;
        TDateTime partner;
        TDateTime value;
        const char *expected;
    };
    // Setting `from` pushes the partner to keep the order: lrK 12:00 against 10:00 moves it to
    // 13:00, an hour later. From 23:30 it stops at 23:59, and lrN at 00:30 stops at 00:00. A
    // partner already in order stays.
    const Case cases[] = {
        {TRelation::lrK, T(10, 0), T(12, 0), "13:00:00"},  {TRelation::lrK, T(10, 0), T(9, 0), "10:00:00"},
        {TRelation::lrK, T(10, 0), T(23, 30), "23:59:00"}, {TRelation::lrKE, T(10, 0), T(11, 0), "11:00:00"},
        {TRelation::lrNE, T(10, 0), T(9, 0), "09:00:00"},  {TRelation::lrN, T(10, 0), T(10, 0), "09:00:00"},
        {TRelation::lrN, T(10, 0), T(0, 30), "00:00:00"},
    };
    for (const Case &c : cases) {
        TMVTimeEdit from;
        TMVTimeEdit to;
        to.SetValue(c.partner);
        from.SetLinkRelation(c.relation);
        from.SetLinkMVTImeEdit(&to);
        EXPECT_EQ(to.LinkRelation(), MirroredRelation(c.relation));
        from.SetValue(c.value);
        EXPECT_EQ(Shown(to.Value()), c.expected) << Shown(c.value);
    }

    TMVTimeEdit a;
    auto b = std::make_unique<TMVTimeEdit>();
    a.SetLinkMVTImeEdit(b.get());
    // Destroying the partner clears the link, so the later SetValue touches no dangling edit.
    b.reset();
    EXPECT_EQ(a.LinkMVTImeEdit(), nullptr);
    a.SetValue(T(12, 0));
    EXPECT_TRUE(a.Valid());
}

TEST(MVTimeEditTest, ALoadedLayoutGivesTheNormalColourAndValidity)
{
    // A layout sets text and colour without the change handling.
    TMVTimeEdit edit;
    // With signals blocked, no change handling runs, so Valid() stays false until Loaded().
    // Loaded() then adopts blue as the normal colour that a valid text brings back.
    edit.blockSignals(true);
    edit.SetText(QStringLiteral("12:30"));
    edit.SetFontColor(clBlue);
    edit.blockSignals(false);
    EXPECT_FALSE(edit.Valid());
    edit.Loaded();
    EXPECT_TRUE(edit.Valid());
    edit.SetText(QStringLiteral("99"));
    EXPECT_EQ(edit.FontColor(), edit.WarningColor());
    edit.SetText(QStringLiteral("12:00"));
    EXPECT_EQ(edit.FontColor(), clBlue);
}
