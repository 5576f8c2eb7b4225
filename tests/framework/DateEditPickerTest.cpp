/*
 * Checks that a TMVDateEdit on a framework window opens the TDatumDlg picker on the edit's date or
 * on today and writes the picked date back. The picker runs modally inside the call that opens it.
 * AnswerPicker therefore arms a timer before that call and answers the dialog from within its
 * event loop. The fixture resets the format and date settings, shows a TMVForm, and restores
 * global state after each test.
 */
#include "controls/MVCalendar.h"
#include "controls/MVDateEdit.h"
#include "controls/MVNTButton.h"
#include "core/MVDateSetting.h"
#include "framework/DatumDlg.h"
#include "framework/MVForm.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Frame.h"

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
    // Fires from the picker's modal loop; until a visible, enabled dialog past its first
    // activation exists, it re-arms itself every millisecond.
    QTimer::singleShot(1, [pick, ok, start] {
        TDatumDlg *dlg = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TDatumDlg *>(w); d && d->isVisible() && !d->IsFirstActivate && d->isEnabled())
                dlg = d;
        if (!dlg) {
            AnswerPicker(pick, ok, start);
            return;
        }
        // Read before the grid is moved, so start holds the date the picker opened on.
        if (start)
            *start = dlg->DateGrid->CalendarDate().Date();
        dlg->DateGrid->SetCalendarDate(TDateTime::FromDate(pick));
        (ok ? dlg->MVNTButton1 : dlg->MVNTButton2)->Click();
    });
}

class DateEditPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
        DateSetting();
        Window.reset(TForm::Create<TMVForm>());
        Window->show();
        // Edits are only made once the window has finished its first activation.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->IsFirstActivate && Window->isEnabled(); }));
    }
    void TearDown() override
    {
        Window.reset();
        SetClock({});
        Application().RestoreStartupState();
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    std::unique_ptr<TMVForm> Window;
};

} // namespace

TEST_F(DateEditPickerTest, ThePickedDateIsWrittenBackAndClearsThePreset)
{
    auto *edit = MakeControl<TMVDateEdit>(Window.get(), Window.get(), "Datum");
    // A preset is applied first so the test can see the picked date clear it back to ptNone.
    edit->SetParamType(TDateParamType::ptMa);
    edit->ApplyParamType();
    AnswerPicker(QDate(2024, 2, 29), true);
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
    SetClock([] { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); });
    QDate start;
    AnswerPicker(QDate(2023, 7, 14), true, &start);
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(start, QDate(2026, 12, 12)) << "an empty edit opens the picker on today";
    EXPECT_EQ(edit->Text(), "2023.07.14.");
}

TEST_F(DateEditPickerTest, WithoutAFrameworkWindowNothingOpens)
{
    // A bare edit with no framework window: DoAutoSearch opens nothing, so no modal widget exists
    // and the text stays empty.
    TMVDateEdit edit;
    edit.show();
    edit.DoAutoSearch();
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
