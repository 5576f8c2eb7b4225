/*
 * Drives the preset menu of a TMVDateEdit the way a user would. A shown form holds one edit set to
 * open the menu on the right button, and the session's business date is fixed. OpenMenu
 * right-clicks and waits for the popup, and Choose clicks the item of a given text and waits for
 * the menu to close. The test checks which items are visible and what text and value each choice
 * leaves.
 */
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/app/Form.h"
#include "support/Screenshot.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A date edit with the preset menu on a shown window, the business date
// 31 March 2024.
class MVDateEditDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
        DateSetting();
        // The presets are computed from this business date; TearDown clears it back to an empty
        // TDateTime.
        Session().Rendszerdatum = TDateTime::FromDate(QDate(2024, 3, 31));
        Form.resize(300, 80);
        Edit->SetEnabledRightSelect(TRightSelect::rsMenu);
        Edit->setGeometry(10, 10, 200, 24);
        Form.show();
        Form.activateWindow();
        // Popups and mouse clicks need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    void TearDown() override
    {
        Session().Rendszerdatum = TDateTime();
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    // Opens the menu with the right button, as the user does.
    QMenu &OpenMenu()
    {
        QTest::mouseClick(Edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QMenu &menu = *Edit->PresetMenu();
        // The popup appears through the event loop, so qWaitFor spins it until the menu is
        // visible.
        EXPECT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }));
        return menu;
    }
    // Chooses the item of that text with the mouse.
    void Choose(QMenu &menu, const QString &text)
    {
        for (QAction *item : menu.actions())
            if (item->text() == text) {
                // Clicks the centre of the item's own rectangle, then waits for the menu to close
                // so the next step sees the result.
                QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(item).center());
                EXPECT_TRUE(QTest::qWaitFor([&menu] { return !menu.isVisible(); }));
                return;
            }
        // A missing item records a failure without stopping the test.
        ADD_FAILURE() << "no item " << text.toStdString();
    }

    TForm Form;
    // Parented to Form, which deletes it, so the raw pointer needs no cleanup.
    TMVDateEdit *Edit = new TMVDateEdit(&Form);
};

} // namespace

TEST_F(MVDateEditDisplayTest, TheMenuNamesEveryPresetAndAChosenOneFillsTheEdit)
{
    QMenu &menu = OpenMenu();
    QStringList names;
    // Only visible items that are not separators count, and they are kept in menu order.
    for (const QAction *item : menu.actions())
        if (item->isVisible() && !item->isSeparator())
            names << item->text();
    // Without an active preset and with an empty edit, "Normál szerkesztő" is
    // hidden and the computer's date is offered.
    EXPECT_EQ(names, QStringList({"A hónap első napja", "30 nappal ezelőtt", "Egy héttel ezelőtt", "Tegnap", "Ma",
                                  "Holnap", "Egy hét múlva", "Egy hónap múlva", "Két hónap múlva",
                                  "Három hónap múlva", "A hónap utolsó napja", "Gép dátum"}));
    tptest::SaveScreenshot(&menu, QStringLiteral("date-edit-presets.png"));

    Choose(menu, QStringLiteral("Ma"));
    // A chosen preset shows its name as the text and still reports a valid date.
    EXPECT_EQ(Edit->Text(), "Ma");
    EXPECT_TRUE(Edit->Valid());
    EXPECT_EQ(Edit->Value().Date(), QDate(2024, 3, 31));

    Choose(OpenMenu(), QStringLiteral("30 nappal ezelőtt"));
    EXPECT_EQ(Edit->Text(), "30 nappal ezelőtt");
    // 31 March less 30 days is 1 March.
    EXPECT_EQ(Edit->Value().Date(), QDate(2024, 3, 1));

    // Leaving the preset keeps its date and shows it in the date format.
    Choose(OpenMenu(), QStringLiteral("Normál szerkesztő"));
    EXPECT_EQ(Edit->ParamType(), TDateParamType::ptNone);
    EXPECT_EQ(Edit->Text(), "2024.03.01.");
}
