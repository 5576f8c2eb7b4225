/*
 * Checks that controls which paint their own text use the grey-text colour when disabled, by
 * handing one entry per control to tptest::ExpectDisabledTextInGrayText. The buttons and the grid
 * cell come from helper builders. The combo box entry gives a factory for an owner-drawn combo and
 * a callback that selects item 1.
 */
#include "tallyport/controls/buttons/MVBitButton.h"
#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/buttons/TouchButton.h"
#include "tallyport/controls/grids/MVClickGrid.h"
#include "tallyport/controls/labels/XComboBox.h"
#include "support/DrawnText.h"

#include <gtest/gtest.h>

using namespace tp;
using tptest::Captioned;
using tptest::ControlWithText;
using tptest::StrokeText;

TEST(DisabledText, ControlsThatDrawTheirOwnTextDrawItInGreyText)
{
    tptest::ExpectDisabledTextInGrayText({
        Captioned<TMVBitButton>("bit button"),
        Captioned<TMVNTButton>("rounded button"),
        Captioned<TTouchButton>("touch button"),
        {"owner-drawn combo box",
         [](std::unique_ptr<QWidget> &owner) {
             TXComboBox *combo = ControlWithText<TXComboBox>(owner);
             combo->SetItems({QStringLiteral("1"), QStringLiteral("2")});
             // The strings pair with the items: item 0 gets StrokeText and item 1 gets an empty
             // string.
             combo->SetStrings({StrokeText, QString()});
             combo->SetOwnerDrawn(true);
             combo->SetItemIndex(0);
             return combo;
         },
         [](QWidget *combo) { static_cast<TXComboBox *>(combo)->SetItemIndex(1); }},
        tptest::GridCell<TMVClickGrid>("click grid cell"),
    });
}
