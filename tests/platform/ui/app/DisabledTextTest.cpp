/*
 * Checks that disabled text is drawn in the desktop's grey-text colour. The first test compares
 * the application palette's disabled Text, WindowText and ButtonText colours with clGrayText, and
 * makes sure the active text colour differs. The second test hands
 * tptest::ExpectDisabledTextInGrayText one case per kind of control. Each case is a name, a maker
 * that builds the control under `owner` showing StrokeText, and a step that leaves the same
 * control with no text. Captioned and GridCell build such cases for captioned controls and grid
 * cells.
 */
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/grids/StringGrid.h"
#include "tallyport/platform/ui/panels/GroupBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "support/DrawnText.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace tp;
using tptest::Captioned;
using tptest::ControlWithText;
using tptest::StrokeText;

TEST(DisabledText, TheApplicationsPaletteGreysDisabledTextInTheDesktopsGreyText)
{
    // Pins the colour clGrayText converts to, so the palette checks below compare against a known
    // value.
    EXPECT_EQ(ColorToQColor(clGrayText), QColor(0x6D, 0x6D, 0x6D));
    const QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        EXPECT_EQ(palette.color(QPalette::Disabled, role), ColorToQColor(clGrayText)) << role;
    EXPECT_NE(palette.color(QPalette::Active, QPalette::Text), ColorToQColor(clGrayText)) << "enabled text is not grey";
}

TEST(DisabledText, EveryKindOfControlDrawsItInGreyTextThatReadsOnTheFieldColour)
{
    tptest::ExpectDisabledTextInGrayText({
        {"edit",
         [](std::unique_ptr<QWidget> &owner) {
             TEdit *edit = ControlWithText<TEdit>(owner);
             edit->SetText(StrokeText);
             return edit;
         },
         [](QWidget *edit) { static_cast<TEdit *>(edit)->SetText(QString()); }},
        Captioned<TLabel>("label"),
        Captioned<TCheckBox>("check box"),
        Captioned<TRadioButton>("radio button"),
        Captioned<TButton>("button"),
        Captioned<TSpeedButton>("speed button"),
        Captioned<TPanel>("panel"),
        Captioned<TGroupBox>("group box"),
        {"combo box",
         [](std::unique_ptr<QWidget> &owner) {
             TComboBox *combo = ControlWithText<TComboBox>(owner);
             // The empty second item lets the clearing step remove the text by selecting index 1
             // while the list stays as built.
             combo->SetItems({StrokeText, QString()});
             combo->SetItemIndex(0);
             return combo;
         },
         [](QWidget *combo) { static_cast<TComboBox *>(combo)->SetItemIndex(1); }},
        tptest::GridCell<TStringGrid>("grid cell"),
    });
}
