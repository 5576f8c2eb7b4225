/*
 * Checks TMVCheckDate, which takes an edit's state (text, caret or selection, preset flag) and one
 * keystroke and returns an action and the text that results. The fixture installs a locale's
 * separator and short date format, and then rebuilds the cached date setting from them. TearDown
 * restores the start-up values. Case tables write states with caret and selection marks, which
 * State parses, and RunCases feeds each case to the checker.
 */
#include "tallyport/controls/dates/MVCheckDate.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

using A = TCheckDateAction;

// The date setting built from a locale's separator and short date format.
class MVCheckDateTest : public ::testing::Test {
protected:
    // Both the format settings and the date setting built from them go back to start-up values, so
    // later tests do not inherit a locale.
    void TearDown() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    // The order matters: the settings are changed first, then the cached setting is dropped.
    // Calling DateSetting() at once builds it from the new values before any check runs.
    static void UseFormat(char separator, const char *shortFormat, const char *localeSeparator)
    {
        RestoreStartupFormatSettings();
        FormatSettings().DateSeparator = QLatin1Char(separator);
        FormatSettings().ShortDateFormat = QString::fromUtf8(shortFormat);
        UserLocaleDateSeparator() = QString::fromUtf8(localeSeparator);
        ResetDateSetting();
        DateSetting();
    }
    // The program's own: yyyy/MM/dd/ with "." (2020.11.06.).
    static void UseHungarian() { UseFormat('.', "yyyy. MM. dd.", ". "); }
    // dd/MM/yyyy with "." (06.11.2020).
    static void UseDayFirst() { UseFormat('.', "dd.MM.yyyy", "."); }

    // "|" marks the caret, "[...]" a selection.
    static TCheckDateState State(const char *marked)
    {
        QString text = QString::fromUtf8(marked);
        TCheckDateState state;
        if (text.contains(u'[')) {
            // SelLength counts the characters between the marks. Because ']' is found before '['
            // is removed, 1 is subtracted: in "2020.[11].06.", 8 − 5 − 1 = 2.
            state.SelStart = text.indexOf(u'[');
            state.SelLength = text.indexOf(u']') - state.SelStart - 1;
            text.remove(u'[').remove(u']');
        } else {
            // With no selection, SelStart is the caret's place once the '|' is taken out.
            state.SelStart = text.indexOf(u'|');
            text.remove(u'|');
        }
        state.Text = text;
        return state;
    }

    TMVCheckDate Check;
};

struct Case {
    const char *state;
    char input; // a digit, 'B' for Backspace, 'D' for the Delete key, 'd' a simulated Delete
    A action;
    const char *text; // the text afterwards ("" when rejected)
};

// The parser comes in as a function pointer so tables for different locales can share the loop.
void RunCases(const TMVCheckDate &check, const Case *begin, const Case *end,
              TCheckDateState (*state)(const char *))
{
    for (const Case *c = begin; c != end; ++c) {
        const TCheckDateState s = state(c->state);
        TCheckDateResult r;
        // Backspace reaches the checker as a character. Both Delete forms go to CheckDelete, and
        // its flag is true only for the simulated 'd'.
        if (c->input == 'B')
            r = check.CheckChar(s, QChar(TMVCheckDate::Backspace), QString());
        else if (c->input == 'D' || c->input == 'd')
            r = check.CheckDelete(s, c->input == 'd');
        else
            r = check.CheckChar(s, QLatin1Char(c->input), QString());
        EXPECT_EQ(r.Action, c->action) << c->state << " " << c->input;
        EXPECT_EQ(r.Text.toStdString(), c->text) << c->state << " " << c->input;
        // No case here has a preset active, so none of them may ask to clear one.
        EXPECT_FALSE(r.ClearPreset);
    }
}

} // namespace

TEST_F(MVCheckDateTest, TypingADateAddsTheSeparators)
{
    UseHungarian();
    const QString digits = QStringLiteral("20201106");
    TCheckDateState state;
    // Feeds the digits one at a time and moves the caret to the end after each, as typing would.
    for (QChar digit : digits) {
        const TCheckDateResult r = Check.CheckChar(state, digit, QString());
        ASSERT_NE(r.Action, A::cdaReject) << state.Text.toStdString();
        state.Text = r.Text;
        state.SelStart = r.Text.size();
    }
    // The checker inserts every separator; no separator is typed.
    EXPECT_EQ(state.Text.toStdString(), "2020.11.06.");
    // Once the date is complete, a further digit is refused.
    EXPECT_EQ(Check.CheckChar(state, u'1', QString()).Action, A::cdaReject);
    // Backspace after the final separator takes the digit before it too, so "06." loses "6.".
    const TCheckDateResult back = Check.CheckChar(state, QChar(TMVCheckDate::Backspace), QString());
    EXPECT_EQ(back.Action, A::cdaExtraBackspace);
    EXPECT_EQ(back.Text.toStdString(), "2020.11.0");
}

TEST_F(MVCheckDateTest, HungarianFormatRules)
{
    UseHungarian();
    // Finishing a group adds a separator after it. A digit typed just before an existing separator
    // adds one before it. A digit that would overfill a group, and a typed separator, are refused.
    // The Delete key before the final separator is refused, while the simulated Delete removes it.
    const Case cases[] = {
        // Digits
        {"|", '2', A::cdaPlain, "2"},
        {"202|", '0', A::cdaSeparatorAfter, "2020."},
        {"2020|", '1', A::cdaReject, ""},
        {"2020|.", '1', A::cdaSeparatorBefore, "2020.1."},
        {"2020.1|", '1', A::cdaSeparatorAfter, "2020.11."},
        {"2020.1|2.", '1', A::cdaSeparatorAfter, "2020.11.2."},
        {"2020.11|.0.", '0', A::cdaMoveRightFirst, "2020.11.00."},
        {"2020.11|.06.", '0', A::cdaReject, ""},
        {"202|0.11.06.", '1', A::cdaReject, ""},
        {"2020.11.06.|", '1', A::cdaReject, ""},
        {"2020.[11].06.", '0', A::cdaPlain, "2020.0.06."},
        {"[2020.11.06.]", '1', A::cdaPlain, "1"},
        {"2020.11|", '9', A::cdaReject, ""},
        {"|", 'x', A::cdaReject, ""},
        {"2020|", '.', A::cdaReject, ""},
        // Backspace
        {"2020.11.06.|", 'B', A::cdaExtraBackspace, "2020.11.0"},
        {"2020.|11.06.", 'B', A::cdaMoveLeftFirst, "202.11.06."},
        {"2020.11.0|6.", 'B', A::cdaPlain, "2020.11.6."},
        {"2020.11.06|.", 'B', A::cdaDeleteRightFirst, "2020.11.0"},
        {"2020.1|1.06.", 'B', A::cdaPlain, "2020.1.06."},
        {"|2020.", 'B', A::cdaPlain, "2020."},
        {"2020.1.|06.", 'B', A::cdaExtraBackspace, "2020.06."},
        // The Delete key
        {"2020.11.06|.", 'D', A::cdaReject, ""},
        {"2020.11.06|.", 'd', A::cdaPlain, "2020.11.06"},
        {"2020|.11.06.", 'D', A::cdaMoveRightFirst, "2020.1.06."},
        {"2020.11.0|6.", 'D', A::cdaDeleteRightFirst, "2020.11.0"},
        {"2020.1|1.06.", 'D', A::cdaPlain, "2020.1.06."},
        {"2020.|1.06.", 'D', A::cdaDeleteRightFirst, "2020.06."},
        {"|2020.11.06.", 'D', A::cdaPlain, "020.11.06."},
        {"2020.1|.06.", 'D', A::cdaMoveRightFirst, "2020.1.6."},
    };
    RunCases(Check, std::begin(cases), std::end(cases), &State);
}

TEST_F(MVCheckDateTest, DayFirstFormatRules)
{
    UseDayFirst();
    // Guards that the setting built from these values has the ten-character form the case texts
    // assume.
    ASSERT_EQ(DateSetting().ShortDateFormat(false).size(), 10);
    // With no trailing separator in this format, the last year digit completes the date plainly.
    const Case cases[] = {
        {"|", '0', A::cdaPlain, "0"},
        {"0|", '6', A::cdaSeparatorAfter, "06."},
        {"06.1|", '1', A::cdaSeparatorAfter, "06.11."},
        {"06.11.202|", '0', A::cdaPlain, "06.11.2020"},
        {"06.11.2020|", '0', A::cdaReject, ""},
        {"06|.", '1', A::cdaSeparatorBefore, "06.1."},
        {"06.|", 'B', A::cdaExtraBackspace, "0"},
        {"06.11.2020|", 'B', A::cdaPlain, "06.11.202"},
        {"06.1|1.2020", 'B', A::cdaPlain, "06.1.2020"},
        {"0|6.11.2020", 'D', A::cdaPlain, "0.11.2020"},
        {"06.|1.2020", 'D', A::cdaDeleteRightFirst, "06.2020"},
        {"06.11.202|0", 'D', A::cdaPlain, "06.11.202"},
        {"06|.11.2020", 'D', A::cdaMoveRightFirst, "06.1.2020"},
    };
    RunCases(Check, std::begin(cases), std::end(cases), &State);
}

TEST_F(MVCheckDateTest, ControlCodesPasteAndPresets)
{
    UseHungarian();
    const TCheckDateState full = State("2020.11.06.|");
    // Ctrl+C is reported as a copy and leaves the text alone.
    EXPECT_EQ(Check.CheckChar(full, QChar(TMVCheckDate::CtrlC), QString()).Action, A::cdaCopy);

    // A paste replaces the whole text only when the clipboard holds a complete date in the current
    // format. Letters, a part date, extra groups, missing separators and empty text are all
    // refused.
    const TCheckDateResult paste = Check.CheckChar(full, QChar(TMVCheckDate::CtrlV), QStringLiteral("2021.01.02."));
    EXPECT_EQ(paste.Action, A::cdaReplaceText);
    EXPECT_EQ(paste.Text.toStdString(), "2021.01.02.");
    for (const char *bad : {"hello", "2021.13", "2021.01.02.03.", "20210102", ""})
        EXPECT_EQ(Check.CheckChar(full, QChar(TMVCheckDate::CtrlV), QString::fromUtf8(bad)).Action, A::cdaReject)
            << bad;
    // Ctrl+X and the other control characters are dropped as characters.
    EXPECT_EQ(Check.CheckChar(full, QChar(24), QString()).Action, A::cdaReject);
    // Carriage return is one of the control characters that are dropped.
    EXPECT_EQ(Check.CheckChar(full, QChar(13), QString()).Action, A::cdaReject);

    // Typing into a preset's name clears it first and types into the empty edit.
    TCheckDateState preset;
    // The preset's name is in the edit with the caret at its end.
    preset.Text = QStringLiteral("Ma");
    preset.SelStart = 2;
    preset.PresetActive = true;
    // The preset is cleared first, and the digit is then checked as if typed into an empty edit,
    // giving "2".
    const TCheckDateResult typed = Check.CheckChar(preset, u'2', QString());
    EXPECT_TRUE(typed.ClearPreset);
    EXPECT_EQ(typed.Action, A::cdaPlain);
    EXPECT_EQ(typed.Text.toStdString(), "2");
    // A letter still clears the preset, but the letter itself is refused.
    const TCheckDateResult letter = Check.CheckChar(preset, u'x', QString());
    EXPECT_TRUE(letter.ClearPreset);
    EXPECT_EQ(letter.Action, A::cdaReject);
}
