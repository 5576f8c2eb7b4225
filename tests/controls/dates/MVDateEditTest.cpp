/*
 * Checks TMVDateEdit: typing by the checker's rules with validity and warning colour, start-up
 * after a layout load, paste and copy, preset dates and names from the business date, and applying
 * presets. It also checks linked pairs kept in order by relation and interval, what the right
 * button does, read-only behaviour, the date picker hook and the preset menu. The fixture installs
 * the start-up date setting and shows a focused edit. TearDown puts back the real clock, the empty
 * business date and the start-up settings.
 */
#include "tallyport/controls/dates/DatePickerLink.h"
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/app/Clipboard.h"

#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace tp {
// Stands for the framework's parameter window, known to the edit only by its class name.
class TMVParamForm : public QWidget {
    Q_OBJECT
};
} // namespace tp

using namespace tp;

namespace {

TDateTime D(int y, int m, int d)
{
    return TDateTime::FromDate(QDate(y, m, d));
}

std::string Shown(TDateTime value)
{
    // Shows the time down to milliseconds, so a value off by a time of day, as with 23:59:59.999,
    // fails the comparison.
    return FormatDateTime(QStringLiteral("yyyy.mm.dd hh:nn:ss.zzz"), value).toStdString();
}

// The program's start-up date setting (2020.11.06.) and a shown, focused edit.
class MVDateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
        DateSetting();
        Edit.show();
        // Key clicks go to the focused widget.
        Edit.setFocus();
    }
    void TearDown() override
    {
        SetClock({});
        Session().Rendszerdatum = TDateTime();
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    TMVDateEdit Edit;
};

} // namespace

TEST_F(MVDateEditTest, TypingFollowsTheRulesAndSetsValueAndValidity)
{
    const TColor normal = Edit.FontColor();
    // The letter and the typed '.' are refused; every separator comes from the checker.
    QTest::keyClicks(&Edit, "2020x1.106");
    EXPECT_EQ(Edit.Text(), "2020.11.06.");
    EXPECT_TRUE(Edit.Valid());
    EXPECT_EQ(Shown(Edit.Value()), Shown(D(2020, 11, 6)));
    EXPECT_EQ(Edit.FontColor(), normal);
    // A full date refuses a further digit.
    QTest::keyClick(&Edit, Qt::Key_7);
    EXPECT_EQ(Edit.Text(), "2020.11.06.");

    // Delete right before the final separator is swallowed.
    Edit.setCursorPosition(10);
    // The Delete key right before the final separator is refused.
    QTest::keyClick(&Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit.Text(), "2020.11.06.");

    // Backspace after the separator takes the digit with it.
    Edit.setCursorPosition(11);
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    // Backspace after the final separator also removes the digit before it. The part date is
    // invalid, its value is 0, and it is drawn in the warning colour.
    EXPECT_EQ(Edit.Text(), "2020.11.0");
    EXPECT_FALSE(Edit.Valid());
    EXPECT_EQ(Edit.Value().Value(), 0);
    EXPECT_EQ(Edit.FontColor(), Edit.WarningColor());

    // Backspace right after a separator in the middle: the separator stays.
    Edit.SetText(QStringLiteral("2020.11.06."));
    Edit.setCursorPosition(8);
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit.Text(), "2020.1.06.");

    // An empty edit goes back to the normal colour.
    Edit.clear();
    EXPECT_EQ(Edit.FontColor(), normal);
}

TEST_F(MVDateEditTest, ALoadedLayoutGivesTheNormalColourAndValidity)
{
    // A layout sets text and colour without the change handling.
    Edit.blockSignals(true);
    // With signals blocked, the text is set but validity is not worked out, so Valid stays false.
    Edit.SetText(QStringLiteral("2020.11.06."));
    Edit.SetFontColor(clBlue);
    Edit.blockSignals(false);
    EXPECT_FALSE(Edit.Valid());
    // Loaded works out validity from the text and takes the colour set now as the normal one:
    // after the warning, clearing the edit gives blue.
    Edit.Loaded();
    EXPECT_TRUE(Edit.Valid());
    Edit.SetText(QStringLiteral("2020.1"));
    EXPECT_EQ(Edit.FontColor(), Edit.WarningColor());
    Edit.clear();
    EXPECT_EQ(Edit.FontColor(), clBlue);
}

TEST_F(MVDateEditTest, PasteReplacesOnlyWithAFittingDate)
{
    Edit.SetValue(D(2020, 11, 6));
    // Text that is not a date is refused, so the old date stays.
    Clipboard().SetAsText(QStringLiteral("hello"));
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), "2020.11.06.");
    Clipboard().SetAsText(QStringLiteral("2021.02.03."));
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Edit.Text(), "2021.02.03.");
    EXPECT_EQ(Shown(Edit.Value()), Shown(D(2021, 2, 3)));

    // Copy takes the selected text of the edit.
    Edit.selectAll();
    QTest::keyClick(&Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().AsText(), "2021.02.03.");
}

TEST_F(MVDateEditTest, PresetDatesFromTheBusinessDate)
{
    struct Case {
        TDateParamType type;
        TDateTime base;
        TDateTime expected;
    };
    // The last-day preset gives the month's last millisecond.
    const TDateTime endOfMarch(D(2024, 3, 31).Value() + EncodeTime(23, 59, 59, 999).Value());
    // Month steps clamp to the target month's length: 31 January gives 29 February 2024 and 28
    // February 2023. The preset of 30 days back goes from 31 March to 1 March.
    const Case cases[] = {
        {TDateParamType::ptMa, D(2024, 3, 31), D(2024, 3, 31)},
        {TDateParamType::ptHolnap, D(2024, 12, 31), D(2025, 1, 1)},
        {TDateParamType::ptTegnap, D(2024, 3, 1), D(2024, 2, 29)},
        {TDateParamType::ptPluszHet, D(2024, 3, 31), D(2024, 4, 7)},
        {TDateParamType::ptMinuszHet, D(2024, 3, 3), D(2024, 2, 25)},
        {TDateParamType::ptPluszHo, D(2024, 1, 31), D(2024, 2, 29)},
        {TDateParamType::ptPluszHo, D(2023, 1, 31), D(2023, 2, 28)},
        {TDateParamType::ptPluszHo2, D(2024, 12, 31), D(2025, 2, 28)},
        {TDateParamType::ptPluszHo3, D(2024, 11, 30), D(2025, 2, 28)},
        {TDateParamType::ptMinuszHo, D(2024, 3, 31), D(2024, 3, 1)},
        {TDateParamType::ptHoEleje, D(2024, 3, 31), D(2024, 3, 1)},
        {TDateParamType::ptHoVege, D(2024, 3, 5), endOfMarch},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shown(DateParamTypeDate(c.type, c.base)), Shown(c.expected)) << int(c.type);

    // ptNone and ptEnd also have names, used for the menu's first and last items.
    EXPECT_EQ(DateParamTypeName(TDateParamType::ptNone).toStdString(), "Normál szerkesztő");
    EXPECT_EQ(DateParamTypeName(TDateParamType::ptEnd).toStdString(), "Gép dátum");
    // Each preset's name says what date it gives: the month back is 30 days.
    const std::pair<TDateParamType, const char *> names[] = {
        {TDateParamType::ptMa, "Ma"},
        {TDateParamType::ptHolnap, "Holnap"},
        {TDateParamType::ptTegnap, "Tegnap"},
        {TDateParamType::ptPluszHet, "Egy hét múlva"},
        {TDateParamType::ptMinuszHet, "Egy héttel ezelőtt"},
        {TDateParamType::ptPluszHo, "Egy hónap múlva"},
        {TDateParamType::ptPluszHo2, "Két hónap múlva"},
        {TDateParamType::ptPluszHo3, "Három hónap múlva"},
        {TDateParamType::ptMinuszHo, "30 nappal ezelőtt"},
        {TDateParamType::ptHoEleje, "A hónap első napja"},
        {TDateParamType::ptHoVege, "A hónap utolsó napja"},
    };
    for (const auto &[type, name] : names)
        EXPECT_EQ(DateParamTypeName(type), QString::fromUtf8(name)) << int(type);
}

TEST_F(MVDateEditTest, ApplyingPresets)
{
    Session().Rendszerdatum = D(2024, 3, 31);
    Edit.SetParamType(TDateParamType::ptMinuszHo);
    // Applying the preset works out its date from the business date.
    Edit.ApplyParamType();
    EXPECT_TRUE(Edit.Valid());
    EXPECT_EQ(Shown(Edit.Value()), Shown(D(2024, 3, 1)));

    // Back to no preset: the date is shown again.
    Edit.SetParamType(TDateParamType::ptNone);
    Edit.ApplyParamType();
    EXPECT_EQ(Edit.Text(), "2024.03.01.");
    EXPECT_TRUE(Edit.Valid());

    // Typing into a preset clears it.
    Edit.SetParamType(TDateParamType::ptHolnap);
    Edit.ApplyParamType();
    // end(false) puts the caret at the end of the preset's name.
    Edit.end(false);
    QTest::keyClick(&Edit, Qt::Key_2);
    // The keystroke clears the preset and starts a fresh date.
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptNone);
    EXPECT_EQ(Edit.Text(), "2");

    // No preset on a half-typed text leaves it empty and invalid, not day zero.
    Edit.ApplyParamType();
    // With no preset and a half-typed text, the edit is emptied rather than given a zero date.
    EXPECT_EQ(Edit.Text(), "");
    EXPECT_FALSE(Edit.Valid());

    // The computer's date, then no preset.
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    Edit.SetParamType(TDateParamType::ptEnd);
    Edit.ApplyParamType();
    // ptEnd takes the clock's date and then drops back to no preset.
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptNone);
    EXPECT_EQ(Edit.Text(), "2026.12.12.");
    EXPECT_TRUE(Edit.Valid());
}

TEST_F(MVDateEditTest, LinkingPairs)
{
    TMVDateEdit b;
    auto c = std::make_unique<TMVDateEdit>();
    // Linking is two-way, and the partner gets the mirror relation: lrKE on one side shows as lrNE
    // on the other.
    Edit.SetLinkMVDateEdit(&b);
    EXPECT_EQ(b.LinkMVDateEdit(), &Edit);
    EXPECT_EQ(b.LinkRelation(), TRelation::lrN);
    Edit.SetLinkRelation(TRelation::lrKE);
    EXPECT_EQ(b.LinkRelation(), TRelation::lrNE);

    // Linking a new partner unlinks the old one.
    Edit.SetLinkMVDateEdit(c.get());
    EXPECT_EQ(b.LinkMVDateEdit(), nullptr);
    EXPECT_EQ(c->LinkMVDateEdit(), &Edit);
    // A destroyed partner unlinks itself from the edit.
    c.reset();
    EXPECT_EQ(Edit.LinkMVDateEdit(), nullptr);
}

TEST_F(MVDateEditTest, PairsStayInOrder)
{
    struct Case {
        TRelation relation;
        TInterval interval;
        TDateTime partner; // before the edit is set; 0 for empty
        TDateTime value;
        TDateTime expected; // the partner afterwards
    };
    const TDateTime none;
    // Setting the linked edit moves its partner only when the pair breaks its rule. Under lrK, a
    // value of 20 January pulls a 10 January partner to 21 January, and an empty partner gets the
    // next day. Under lrK with a yearly interval, 1 January 2022 pulls a 2024 partner to 2 January
    // 2023. Under lrKE with a monthly interval, 10 January pulls 10 May to 10 February.
    const Case cases[] = {
        {TRelation::lrK, TInterval::iAnnual, D(2024, 1, 10), D(2024, 1, 20), D(2024, 1, 21)},
        {TRelation::lrK, TInterval::iAnnual, D(2024, 1, 10), D(2022, 1, 1), D(2023, 1, 2)},
        {TRelation::lrK, TInterval::iAnnual, D(2024, 1, 10), D(2024, 1, 5), D(2024, 1, 10)},
        {TRelation::lrK, TInterval::iAnnual, none, D(2024, 1, 5), D(2024, 1, 6)},
        {TRelation::lrKE, TInterval::iMonthly, D(2024, 1, 10), D(2024, 1, 10), D(2024, 1, 10)},
        {TRelation::lrKE, TInterval::iMonthly, D(2024, 5, 10), D(2024, 1, 10), D(2024, 2, 10)},
        {TRelation::lrN, TInterval::iNone, D(2024, 1, 10), D(2024, 1, 10), D(2024, 1, 9)},
        {TRelation::lrNE, TInterval::iAnnual, D(2024, 1, 10), D(2024, 1, 5), D(2024, 1, 5)},
        {TRelation::lrKE, TInterval::iDaily, D(2024, 1, 1), D(2024, 1, 5), D(2024, 1, 5)},
    };
    for (const Case &c : cases) {
        TMVDateEdit from;
        TMVDateEdit to;
        from.SetLinkRelation(c.relation);
        from.SetInterval(c.interval);
        to.SetInterval(c.interval);
        // A zero TDateTime stands for an empty partner, so no value is set.
        if (c.partner.Value() != 0)
            to.SetValue(c.partner);
        // The link is made before the value, so setting the value triggers the correction.
        from.SetLinkMVDateEdit(&to);
        from.SetValue(c.value);
        EXPECT_EQ(Shown(to.Value()), Shown(c.expected)) << int(c.relation) << " " << Shown(c.value);
    }
}

TEST_F(MVDateEditTest, AStrictDailyPairStopsCorrecting)
{
    // One day apart and the same day at once cannot both hold: the edits
    // must not correct each other without end.
    TMVDateEdit to;
    Edit.SetInterval(TInterval::iDaily);
    to.SetInterval(TInterval::iDaily);
    to.SetValue(D(2024, 1, 1));
    Edit.SetLinkMVDateEdit(&to);
    Edit.SetValue(D(2024, 1, 5));
    EXPECT_TRUE(Edit.Valid());
    EXPECT_TRUE(to.Valid());
    // The partner moves later than 1 January, but the correction stops, and the text still shows
    // the edit's value.
    EXPECT_GT(to.Value().Value(), D(2024, 1, 1).Value());
    EXPECT_EQ(Edit.Text(), FormatDateTime(QStringLiteral("ddddd"), Edit.Value()));
}

TEST_F(MVDateEditTest, RightButtonOpensTheMenuOrStepsPresets)
{
    Session().Rendszerdatum = D(2024, 3, 31);
    const auto right = [this](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(&Edit, Qt::RightButton, modifiers, QPoint(5, 5));
    };

    // On an ordinary window the right button does nothing by default.
    right();
    // By default, the right button on an ordinary window neither changes the preset nor builds a
    // menu.
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptNone);
    EXPECT_EQ(Edit.PresetMenu(), nullptr);

    // Choosing rsMenu builds the menu.
    Edit.SetEnabledRightSelect(TRightSelect::rsMenu);
    ASSERT_NE(Edit.PresetMenu(), nullptr);
    right();
    EXPECT_TRUE(Edit.PresetMenu()->isVisible());
    Edit.PresetMenu()->hide();
    // Under rsMenu, a plain click opens the menu and Ctrl steps the preset. Under rsEnabled the
    // roles swap.
    right(Qt::ControlModifier);
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptMa);
    EXPECT_FALSE(Edit.PresetMenu()->isVisible());

    Edit.SetEnabledRightSelect(TRightSelect::rsEnabled);
    right();
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptHolnap);
    // The step from ptMa lands on ptHolnap, and the value follows: 31 March plus one day.
    EXPECT_EQ(Shown(Edit.Value()), Shown(D(2024, 4, 1)));
    // Three Shift-clicks step the preset back to none.
    right(Qt::ShiftModifier);
    right(Qt::ShiftModifier);
    right(Qt::ShiftModifier);
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptNone);
    right(Qt::ControlModifier);
    EXPECT_TRUE(Edit.PresetMenu()->isVisible());
    Edit.PresetMenu()->hide();
}

TEST_F(MVDateEditTest, AReadOnlyEditTakesNothingFromTheUser)
{
    Session().Rendszerdatum = D(2024, 3, 31);
    Edit.SetEnabledRightSelect(TRightSelect::rsEnabled);
    Clipboard().SetAsText(QStringLiteral("2021.02.03."));
    const struct {
        const char *text;
        int caret;
        TDateParamType preset;
        std::function<void()> act;
    } cases[] = {
        {"202", 3, TDateParamType::ptNone, [this] { QTest::keyClick(&Edit, Qt::Key_0); }},
        {"2020.11.06.", 11, TDateParamType::ptNone, [this] { QTest::keyClick(&Edit, Qt::Key_Backspace); }},
        {"2020.11.06.", 0, TDateParamType::ptNone, [this] { QTest::keyClick(&Edit, Qt::Key_Delete); }},
        {"2020.11.06.", 11, TDateParamType::ptNone,
         [this] { QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier); }},
        {"", 0, TDateParamType::ptEnd, [this] { QTest::keyClick(&Edit, Qt::Key_1); }},
        {"2020.11.06.", 0, TDateParamType::ptNone,
         [this] { QTest::mouseClick(&Edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); }},
    };
    for (const auto &c : cases) {
        // Each case starts editable with no preset, sets its text and preset, then turns read-only
        // before acting. The text and preset must come through unchanged.
        Edit.setReadOnly(false);
        Edit.SetParamType(TDateParamType::ptNone);
        Edit.SetText(QString::fromUtf8(c.text));
        if (c.preset != TDateParamType::ptNone)
            Edit.SetParamType(c.preset);
        const QString before = Edit.Text();
        Edit.setReadOnly(true);
        Edit.setCursorPosition(c.caret);
        c.act();
        EXPECT_EQ(Edit.Text(), before) << c.text;
        EXPECT_EQ(Edit.ParamType(), c.preset) << c.text;
    }
}

// The picker opens on a double click of the left button; the right and the
// middle button's second press is no double click.
TEST_F(MVDateEditTest, OnlyALeftDoubleClickOpensThePicker)
{
    int opened = 0;
    // The hook stands in for the picker: it counts openings and answers cancelled, and the guard
    // removes it afterwards.
    DatePickerLink() = [&opened](QWidget &, TDateTime, TDateTime &) {
        ++opened;
        return TDatePickerAnswer::dpaCancelled;
    };
    const auto restore = qScopeGuard([] { DatePickerLink() = nullptr; });
    const struct {
        Qt::MouseButton button;
        int opened;
    } cases[] = {{Qt::RightButton, 0}, {Qt::MiddleButton, 0}, {Qt::LeftButton, 1}};
    for (const auto &c : cases) {
        opened = 0;
        // Only the left double click opens the picker.
        QTest::mouseDClick(&Edit, c.button, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(opened, c.opened) << c.button;
    }
}

TEST_F(MVDateEditTest, ParameterWindowStepsThroughEveryPreset)
{
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    Session().Rendszerdatum = D(2024, 3, 31);
    TMVParamForm form;
    TMVDateEdit edit(&form);
    // The owner's class is a TMVParamForm, so the right button steps presets with no setting.
    edit.SetOwner(&form);
    form.show();
    // Shift-clicks step forward in enum order, from 1 to ptHoVege.
    for (int step = 1; step <= int(TDateParamType::ptHoVege); ++step) {
        QTest::mouseClick(&edit, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
        EXPECT_EQ(int(edit.ParamType()), step);
    }
    // Past the last preset, a plain click goes back to no preset and shows the clock's date; the
    // next plain click starts again at ptMa.
    QTest::mouseClick(&edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(edit.ParamType(), TDateParamType::ptNone);
    EXPECT_EQ(edit.Text(), "2026.12.12.");
    QTest::mouseClick(&edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(edit.ParamType(), TDateParamType::ptMa);
}

TEST_F(MVDateEditTest, PresetMenu)
{
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    Session().Rendszerdatum = D(2024, 3, 31);
    TMVDateEdit to;
    Edit.SetLinkMVDateEdit(&to);
    Edit.SetEnabledRightSelect(TRightSelect::rsMenu);
    QMenu *menu = Edit.PresetMenu();
    const QList<QAction *> items = menu->actions();
    // The menu has 15 items, from "no preset" first to the computer's date last; item 6 is the
    // default action.
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items.at(0)->text().toStdString(), "Normál szerkesztő");
    EXPECT_EQ(items.at(14)->text().toStdString(), "Gép dátum");
    EXPECT_EQ(menu->defaultAction(), items.at(6));

    // No preset active and no date: only the computer's date is offered.
    menu->popup(QPoint(0, 0));
    // Item 0 is hidden with no preset active, and the computer's date is offered while the edit is
    // empty.
    EXPECT_FALSE(items.at(0)->isVisible());
    EXPECT_FALSE(items.at(1)->isVisible());
    EXPECT_TRUE(items.at(14)->isVisible());
    menu->hide();

    // Choosing one: the preset's name and date, and the empty partner gets today.
    items.at(2)->trigger();
    // Item 2 is the first-of-month preset, 1 March. The empty linked partner gets ptMa and the
    // business date.
    EXPECT_EQ(Edit.ParamType(), TDateParamType::ptHoEleje);
    EXPECT_EQ(Edit.Text(), "A hónap első napja");
    EXPECT_EQ(Shown(Edit.Value()), Shown(D(2024, 3, 1)));
    EXPECT_EQ(to.ParamType(), TDateParamType::ptMa);
    EXPECT_EQ(to.Text(), "Ma");
    EXPECT_TRUE(to.Valid());
    EXPECT_EQ(Shown(to.Value()), Shown(D(2024, 3, 31)));

    // The computer's date leaves a plain date and no preset, so the next popup hides both item 0
    // and the computer's date.
    items.at(14)->trigger();
    menu->popup(QPoint(0, 0));
    EXPECT_FALSE(items.at(0)->isVisible());
    EXPECT_FALSE(items.at(14)->isVisible());
    menu->hide();
}

#include "MVDateEditTest.moc"
