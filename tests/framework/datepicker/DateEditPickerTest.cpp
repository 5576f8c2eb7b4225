/*
 * Checks how TMVDateEdit and TMVKerButton open the TDatumDlg date picker and what they write back.
 * AnswerPicker starts a timer that waits for the picker to take input, records the date it opened
 * on, moves it to a date and presses OK or Cancel, so it must be called before the action that
 * shows the picker modally. SetUp and TearDown reset format settings, the date setting, the clock
 * and the application state around each test.
 */
#include "tallyport/controls/buttons/MVKerButton.h"
#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/dates/MVCalendar.h"
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/framework/datepicker/DateSearch.h"
#include "tallyport/framework/datepicker/DatumDlg.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "support/Screenshot.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;

namespace {

// Answers the picker once it takes input: moves it to `pick` and presses OK,
// or Cancel; `start` gets the date it opened on.
void AnswerPicker(QDate pick, bool ok, QDate *start = nullptr)
{
    // The 1 ms timer fires inside the picker's modal loop. Until a picker is visible, past its
    // first activation and enabled, it re-arms itself, so it waits without blocking.
    QTimer::singleShot(1, [pick, ok, start] {
        TDatumDlg *dlg = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TDatumDlg *>(w); d && d->isVisible() && !d->IsFirstActivate && d->isEnabled())
                dlg = d;
        if (!dlg) {
            AnswerPicker(pick, ok, start);
            return;
        }
        if (start)
            *start = dlg->DateGrid->CalendarDate().Date();
        dlg->DateGrid->SetCalendarDate(TDateTime::FromDate(pick));
        (ok ? dlg->MVNTButton1 : dlg->MVNTButton2)->Click();
    });
}

// A framework window with a date edit and a search button, built before
// the window's create handler wires its search buttons.
class SearchWindow : public TMVForm {
public:
    SearchWindow()
    {
        Edit = MakeControl<TMVDateEdit>(this, this, "Datum");
        Button = MakeControl<TMVKerButton>(this, this, "KeresBtn");
        Edit->move(10, 10);
        Button->move(10, 40);
    }
    TMVDateEdit *Edit;
    TMVKerButton *Button;
};

class DateEditPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets formats and the date setting before anything is created, so dates come out as
        // texts such as 2024.02.29. in every test.
        RestoreStartupFormatSettings();
        ResetDateSetting();
        DateSetting();
        Window.reset(TForm::Create<TMVForm>());
        Window->show();
        // Waits until the window's first activation has run and the window is enabled again, so
        // controls on it can open a modal picker.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->IsFirstActivate && Window->isEnabled(); }));
    }
    void TearDown() override
    {
        // Windows are destroyed first, then the clock and the global state they may have changed
        // are put back.
        Window.reset();
        Search.reset();
        SetClock({});
        Application().RestoreStartupState();
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    // The window with the search button, shown and taking input.
    void OpenSearchWindow()
    {
        Search.reset(TForm::Create<SearchWindow>());
        Search->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Search->IsFirstActivate && Search->isEnabled(); }));
    }

    std::unique_ptr<TMVForm> Window;
    std::unique_ptr<SearchWindow> Search;
};

} // namespace

TEST_F(DateEditPickerTest, ThePickedDateIsWrittenBackAndClearsThePreset)
{
    auto *edit = MakeControl<TMVDateEdit>(Window.get(), Window.get(), "Datum");
    // ptMa is a preset; picking a date sets the type back to ptNone.
    edit->SetParamType(TDateParamType::ptMa);
    edit->ApplyParamType();
    AnswerPicker(QDate(2024, 2, 29), true);
    // DoAutoSearch shows the picker modally, and AnswerPicker's timer answers it from inside the
    // loop.
    edit->DoAutoSearch();
    EXPECT_EQ(edit->Text(), "2024.02.29.");
    EXPECT_EQ(edit->ParamType(), TDateParamType::ptNone);
    EXPECT_TRUE(edit->Valid());

    // The picker opens on the edit's date; Cancel keeps it.
    QDate start;
    AnswerPicker(QDate(2020, 1, 1), false, &start);
    edit->DoAutoSearch();
    EXPECT_EQ(start, QDate(2024, 2, 29));
    EXPECT_EQ(edit->Text(), "2024.02.29.");
}

TEST_F(DateEditPickerTest, ADoubleClickOnAnEditOnAFrameOpensThePicker)
{
    auto *frame = MakeControl<TFrame>(Window.get(), Window.get(), "Keret");
    auto *edit = MakeControl<TMVDateEdit>(frame, frame, "Datum");
    frame->show();
    // Fixes the clock so that the picker of the empty edit opens on a known day.
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    QDate start;
    AnswerPicker(QDate(2023, 7, 14), true, &start);
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(start, QDate(2026, 12, 12)) << "an empty edit opens the picker on today";
    EXPECT_EQ(edit->Text(), "2023.07.14.");
}

TEST_F(DateEditPickerTest, WithoutAFrameworkWindowNothingOpens)
{
    // The edit is not on a framework window, so DoAutoSearch opens no picker and the text stays
    // empty.
    TMVDateEdit edit;
    edit.show();
    edit.DoAutoSearch();
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DateEditPickerTest, TheSearchButtonPicksTheDateOfTheFocusedEditAndClearsItsPreset)
{
    OpenSearchWindow();
    QStringList handled;
    // OnXClick staying uncalled shows that the button handled the date itself.
    Search->Button->OnXClick = [&handled](QObject *) { handled << "search"; };
    Search->Edit->SetParamType(TDateParamType::ptHolnap);
    Search->Edit->ApplyParamType();
    // The value is set after the preset is applied, so the picker opens on 2024-05-06.
    Search->Edit->SetValue(EncodeDate(2024, 5, 6));
    Search->Edit->setFocus();
    tptest::SaveScreenshot(Search.get(), QStringLiteral("search-button.png"));
    QDate start;
    AnswerPicker(QDate(2024, 2, 29), true, &start);
    QTest::mouseClick(Search->Button, Qt::LeftButton);
    EXPECT_EQ(start, QDate(2024, 5, 6));
    EXPECT_EQ(Search->Edit->Text(), "2024.02.29.");
    EXPECT_EQ(Search->Edit->ParamType(), TDateParamType::ptNone) << "a saved parameter set keeps the chosen date";
    EXPECT_EQ(Search->Button->Value(), "2024.02.29.");
    EXPECT_EQ(Search->Button->WindowResult, mrOk);
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(Search->focusWidget(), Search->Edit);

    AnswerPicker(QDate(2020, 1, 1), false);
    Search->Button->Click();
    EXPECT_EQ(Search->Edit->Text(), "2024.02.29.");
    EXPECT_EQ(Search->Button->WindowResult, mrCancel);
}

TEST_F(DateEditPickerTest, ADateWindowButtonKeepsTheChosenDateAndWritesItsField)
{
    // The wiring hook is installed before the window is created, so its create handler wires the
    // button.
    MVFormServices().WireSearchButtons = WireSearchButtons;
    OpenSearchWindow();
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("DATUM"), TFieldType::ftDate);
    data.Open();
    data.Append();
    TDataSource source;
    source.SetDataSet(&data);
    TMVKerButton &button = *Search->Button;
    // Set up as a date window button on the DATUM field of an appended row, whose field is null.
    button.SetceKeresoAblakTipus(TKerAblTip::DatumAblak);
    button.SetceDataTable(&source);
    button.SetceDataMezo(QStringLiteral("DATUM"));
    button.SetceDatum(EncodeDate(2022, 8, 1));
    button.SetValue(QStringLiteral("2022.08.01."));
    Search->Edit->SetAutoDateSearch(false);

    QDate start;
    // Cancel clears the button's value and date and leaves the field null. The picker opens on the
    // button's own date because the field is null.
    AnswerPicker(QDate(2023, 1, 1), false, &start);
    button.Click();
    EXPECT_EQ(start, QDate(2022, 8, 1)) << "a null field: the button's date";
    EXPECT_EQ(button.Value(), "");
    EXPECT_EQ(button.ceDatum().Value(), 0);
    EXPECT_EQ(button.WindowResult, mrCancel);
    EXPECT_TRUE(data.FieldByName(QStringLiteral("DATUM"))->IsNull());

    // Nothing is left after the cancel, so the picker opens on the fixed clock's day.
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    AnswerPicker(QDate(2023, 7, 14), true, &start);
    button.Click();
    EXPECT_EQ(start, QDate(2026, 12, 12)) << "no date anywhere: today";
    EXPECT_EQ(button.Value(), "2023.07.14.");
    EXPECT_EQ(button.ceDatum(), EncodeDate(2023, 7, 14));
    EXPECT_EQ(button.WindowResult, mrOk);
    EXPECT_EQ(data.FieldByName(QStringLiteral("DATUM"))->AsDateTime(), EncodeDate(2023, 7, 14));

    // The field now holds 2023-07-14, so the picker opens there.
    AnswerPicker(QDate(2023, 7, 20), true, &start);
    button.Click();
    EXPECT_EQ(start, QDate(2023, 7, 14)) << "a filled field: its date";
}

TEST_F(DateEditPickerTest, OnlyDateWindowButtonsSearchForADate)
{
    MVFormServices().WireSearchButtons = WireSearchButtons;
    OpenSearchWindow();
    // Auto date search is off on the edit and the button is no date window button, so no picker
    // opens and WindowResult stays 0.
    Search->Edit->SetAutoDateSearch(false);
    Search->Button->Click();
    EXPECT_EQ(Search->Button->WindowResult, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
