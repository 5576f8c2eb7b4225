/*
 * Tests the search button TMVKerButton: its defaults, list settings split at semicolons, and what
 * a click does. When a date edit with date search on has focus, a click asks the picker through
 * DatePickerLink and writes the chosen date back. Otherwise, or when the picker cannot be used,
 * the search handler OnXClick runs between OnClick and the after-click handler. The fixture
 * records every event in order and answers the picker with Answer and Choice. It resets the format
 * and date settings before and after each test.
 */
#include "tallyport/controls/buttons/MVKerButton.h"
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

TDateTime D(int y, int m, int d)
{
    return TDateTime::FromDate(QDate(y, m, d));
}

// Copies a TStringList into a QStringList so that EXPECT_EQ can compare and print it.
QStringList Items(const TStringList &list)
{
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << list.Strings(i);
    return items;
}

// A window owning a date edit, a plain edit and the button; the date picker
// link answers as the test says and records what it was asked.
class MVKerButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
        for (QWidget *w : std::initializer_list<QWidget *>{DateEdit, Other, Button})
            ComponentModel::SetOwner(w, &Window);
        // Each widget gets its own row, 30 pixels apart, so none overlap.
        Button->move(0, 60);
        Other->move(0, 30);
        Window.show();
        Window.activateWindow();
        Button->OnClick = [this] { Events << "click"; };
        Button->OnXClick = [this](QObject *) { Events << "x"; };
        Button->onAfterClick = [this](QObject *) { Events << "after"; };
        // Records the widget the picker was shown over and its start date, then reports Choice
        // through chosen and returns Answer.
        DatePickerLink() = [this](QWidget &over, TDateTime start, TDateTime &chosen) {
            Asked << &over;
            Starts << start;
            chosen = Choice;
            return Answer;
        };
    }
    void TearDown() override
    {
        // Cleared because the lambda captures this fixture, which is about to be destroyed.
        DatePickerLink() = nullptr;
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }
    void FocusDateEdit()
    {
        DateEdit->setFocus();
        ASSERT_EQ(Window.focusWidget(), DateEdit);
    }

    QWidget Window;
    // Members are built in declaration order, so Window already exists here; Window deletes these
    // children when it is destroyed.
    TMVDateEdit *DateEdit = new TMVDateEdit(&Window);
    TMVDateEdit *Other = new TMVDateEdit(&Window);
    TMVKerButton *Button = new TMVKerButton(&Window);
    QStringList Events;
    QList<QWidget *> Asked;
    QList<TDateTime> Starts;
    TDatePickerAnswer Answer = TDatePickerAnswer::dpaChosen;
    TDateTime Choice = D(2021, 3, 4);
};

} // namespace

TEST_F(MVKerButtonTest, StartsAsAFlatMagnifierWithItsOwnHint)
{
    TMVKerButton button;
    EXPECT_EQ(button.Hint(), QStringLiteral("Keresés"));
    EXPECT_EQ(button.size(), QSize(40, 40));
    EXPECT_EQ(button.NumGlyphs(), 2);
    ASSERT_FALSE(button.Glyph().isNull());
    EXPECT_EQ(button.Glyph().width(), 2 * button.Glyph().height());
    // The date defaults to today, and the relation defaults to "=".
    EXPECT_EQ(button.ceDatum(), Date());
    EXPECT_EQ(button.ceSzuroRelacio(), QStringLiteral("="));
    EXPECT_EQ(button.ceKeresoAblakTipus(), TKerAblTip::KeresoAblak);
    EXPECT_EQ(button.WindowPosition(), TWinPos::Centered);
    EXPECT_TRUE(button.AutoDate());
    EXPECT_EQ(button.SelectedList.Count(), 0);
}

TEST_F(MVKerButtonTest, LoadingTheLayoutRestoresTheHint)
{
    Button->SetHint(QStringLiteral("Search"));
    Button->Loaded();
    EXPECT_EQ(Button->Hint(), QStringLiteral("Keresés"));
}

TEST_F(MVKerButtonTest, ListSettingsAreSplitAtSemicolons)
{
    const struct {
        QString Text;
        QStringList Items;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("KOD;NEV"), {QStringLiteral("KOD"), QStringLiteral("NEV")}},
        {QStringLiteral("KOD;NEV;"), {QStringLiteral("KOD"), QStringLiteral("NEV")}},
        {QStringLiteral("KOD;;NEV"), {QStringLiteral("KOD"), QString(), QStringLiteral("NEV")}},
        {QStringLiteral(";"), {QString()}},
    };
    // An empty text gives no items, and a trailing semicolon adds no empty item. An inner empty
    // field does give one, so ";" yields a single empty item.
    for (const auto &c : cases) {
        Button->SetceListMezok(c.Text);
        Button->SetceListMezokStr(c.Text);
        Button->SetceListMezokSzelesseg(c.Text);
        EXPECT_EQ(Items(Button->ListMezok()), c.Items) << c.Text.toStdString();
        EXPECT_EQ(Items(Button->ListMezokStr()), c.Items) << c.Text.toStdString();
        EXPECT_EQ(Items(Button->ListMezokSzelesseg()), c.Items) << c.Text.toStdString();
    }
}

TEST_F(MVKerButtonTest, BeforeClickCanStopEverything)
{
    FocusDateEdit();
    Button->onBeforeClick = [this](QObject *, bool &stop) {
        Events << "before";
        stop = true;
    };
    // Stopping in onBeforeClick skips OnClick, the picker and the after-click handler alike.
    QTest::mouseClick(Button, Qt::LeftButton);
    EXPECT_EQ(Events, QStringList{"before"});
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(MVKerButtonTest, AClickOutsideADateEditGoesToTheSearchHandler)
{
    Other->SetAutoDateSearch(false);
    Other->setFocus();
    Button->Click();
    EXPECT_EQ(Events, (QStringList{"click", "x", "after"}));
    EXPECT_EQ(Button->LastFocused, Other);
    // After the click, AutoDate reads false, matching Other, which had date search turned off.
    EXPECT_FALSE(Button->AutoDate());
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(MVKerButtonTest, OnAFrameTheControlTheUserWorksInIsTheWindows)
{
    // The frame holds the button and a date edit the user left for a plain one outside.
    auto *frame = new QWidget(&Window);
    frame->move(0, 100);
    auto *frameDate = new TMVDateEdit(frame);
    auto *button = new TMVKerButton(frame);
    button->move(0, 30);
    ComponentModel::SetOwner(button, frame);
    frame->show();
    frameDate->setFocus();
    ASSERT_EQ(Window.focusWidget(), frameDate);
    Other->SetAutoDateSearch(false);
    Other->setFocus();
    ASSERT_EQ(Window.focusWidget(), Other);
    // The button is owned by the frame, yet LastFocused is Other, the window's focus widget, not
    // frameDate.
    button->Click();
    EXPECT_EQ(button->LastFocused, Other);
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(MVKerButtonTest, AFocusedDateEditGetsTheChosenDateAndLosesItsPreset)
{
    FocusDateEdit();
    // A preset date type is applied and then overridden by an explicit value. After the pick, the
    // preset is cleared to ptNone.
    DateEdit->SetParamType(TDateParamType::ptHolnap);
    DateEdit->ApplyParamType();
    DateEdit->SetValue(D(2020, 5, 6));
    Button->Click();
    EXPECT_EQ(Events, (QStringList{"click", "after"}));
    ASSERT_EQ(Asked, QList<QWidget *>{Button});
    EXPECT_EQ(Starts.value(0), D(2020, 5, 6));
    EXPECT_EQ(DateEdit->Value(), Choice);
    EXPECT_EQ(DateEdit->ParamType(), TDateParamType::ptNone);
    // The chosen date, 2021-03-04, is written in the startup format as 2021.03.04.
    EXPECT_EQ(Button->Value(), QStringLiteral("2021.03.04."));
    EXPECT_EQ(Button->WindowResult, mrOk);
    EXPECT_EQ(Window.focusWidget(), DateEdit);
}

TEST_F(MVKerButtonTest, TabPassesTheButtonSoItsClickServesTheControlTheUserWorksIn)
{
    Other->setFocus();
    ASSERT_EQ(Window.focusWidget(), Other);
    // In tab order the button follows Other, yet focus lands on DateEdit, so the button is skipped
    // and focus wraps to the first widget.
    QTest::keyClick(Other, Qt::Key_Tab);
    EXPECT_EQ(Window.focusWidget(), DateEdit);
    Button->Click();
    EXPECT_EQ(Button->LastFocused, DateEdit);
    EXPECT_EQ(Asked, QList<QWidget *>{Button});
}

TEST_F(MVKerButtonTest, CancellingLeavesTheEditAndTheButton)
{
    FocusDateEdit();
    DateEdit->SetValue(D(2020, 5, 6));
    // On cancel the edit keeps its date, Value stays empty and the search handler still does not
    // run.
    Answer = TDatePickerAnswer::dpaCancelled;
    Button->Click();
    EXPECT_EQ(Events, (QStringList{"click", "after"}));
    EXPECT_EQ(DateEdit->Value(), D(2020, 5, 6));
    EXPECT_TRUE(Button->Value().isEmpty());
    EXPECT_EQ(Button->WindowResult, mrCancel);
}

TEST_F(MVKerButtonTest, AnEditWithoutADateStartsThePickerOnToday)
{
    FocusDateEdit();
    // "2020.1" is not a full date, so the picker starts on today's date.
    DateEdit->SetText(QStringLiteral("2020.1"));
    Button->Click();
    ASSERT_EQ(Starts.size(), 1);
    EXPECT_EQ(Starts[0], Date());
}

TEST_F(MVKerButtonTest, TheSearchHandlerGetsTheClickWhenThePickerCannotOpen)
{
    const struct {
        const char *Case;
        std::function<void()> Arrange;
    } cases[] = {
        {"date search off", [this] { DateEdit->SetAutoDateSearch(false); }},
        // Disabled between the user's focus and the button's decision.
        {"edit disabled",
         [this] { Button->onBeforeClick = [this](QObject *, bool &) { DateEdit->setEnabled(false); }; }},
        {"no framework window", [this] { Answer = TDatePickerAnswer::dpaNoWindow; }},
    };
    // The cases share one fixture, so each resets the edit, the answer and the before-click
    // handler before arranging its own failure.
    for (const auto &c : cases) {
        Events.clear();
        Asked.clear();
        DateEdit->setEnabled(true);
        DateEdit->SetAutoDateSearch(true);
        Answer = TDatePickerAnswer::dpaChosen;
        Button->onBeforeClick = nullptr;
        FocusDateEdit();
        c.Arrange();
        Button->Click();
        EXPECT_EQ(Events, (QStringList{"click", "x", "after"})) << c.Case;
        EXPECT_TRUE(Button->Value().isEmpty()) << c.Case;
    }
}

TEST_F(MVKerButtonTest, ReferencesDoNotOutliveWhatTheyPointTo)
{
    Other->setFocus();
    Button->Click();
    auto source = std::make_unique<TDataSource>();
    Button->SetceDataTable(source.get());
    Button->SetceListTable(source.get());
    // Other was LastFocused after the click. Deleting it and the data source must leave nulls, not
    // dangling pointers.
    delete Other;
    source.reset();
    EXPECT_EQ(Button->LastFocused, nullptr);
    EXPECT_EQ(Button->ceDataTable(), nullptr);
    EXPECT_EQ(Button->ceListTable(), nullptr);
}
