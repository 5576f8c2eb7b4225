/*
 * Checks how ColorizeControl, DisableControl and EnableControl treat each kind of control. A table
 * builds one widget per case and disables it with fixed text and background colours. Each case
 * then checks three things: whether the widget was disabled, whether its "Color" property took the
 * background, and whether its foreground palette role took the text colour. The widget is then
 * enabled again. Further tests cover the inner edit of a combo select, the child widgets of a
 * lookup control, menu items with and without sub-items, and the default colours of
 * TControlColors. The classes in `later` have no code of their own, so the colouring can only tell
 * them apart by class name or base class.
 */
#include "tallyport/framework/forms/ControlColors.h"

#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/buttons/MVNavButton.h"
#include "tallyport/controls/grids/QLDBCheckGrid.h"
#include "tallyport/controls/lookup/MVDBComboList.h"
#include "tallyport/controls/lookup/MVDBComboSelect.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/LabeledEdit.h"
#include "tallyport/platform/ui/controls/ListView.h"
#include "tallyport/platform/ui/controls/MaskEdit.h"
#include "tallyport/platform/ui/controls/Memo.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/controls/SpinEdit.h"
#include "tallyport/platform/ui/data/DBComboBox.h"
#include "tallyport/platform/ui/data/DBEdit.h"
#include "tallyport/platform/ui/data/DBLookupComboBox.h"
#include "tallyport/platform/ui/grids/DBGrid.h"
#include "tallyport/platform/ui/panels/GroupBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Controls of libraries that come later, known to the colouring only by
// their class names.
namespace later {
// Expected to get the background only; TMyLookupCombo below derives from it and is expected to get
// the same, so the match also reaches descendants.
class TDBLookupControlEx : public QWidget {
    Q_OBJECT
};
class TMyLookupCombo : public TDBLookupControlEx {
    Q_OBJECT
};
// A QPushButton by base, yet expected to take the text colour alone, unlike the platform's own
// buttons, which are only switched off.
class TMVBitButton : public QPushButton {
    Q_OBJECT
};
// Named as an edit's in-place editor: an edit, yet left alone.
class TDBGridInplaceEdit : public tp::TEdit {
    Q_OBJECT
};
} // namespace later

using namespace tp;

namespace {

// EnabledOnly only switches the enabled state; Nothing leaves the control fully alone, not even
// disabling it; the other three values say which colours change besides disabling.
enum class Effect { EnabledOnly, Background, BackgroundAndText, TextOnly, Nothing };

// The background and text colours differ from each other, so a control that took one where the
// other belongs fails the check.
constexpr TColor Bkg = 0x123456;
constexpr TColor Text = 0x00A0B0;

TEST(ControlColors, EnablesAndColoursByClassAndLeavesTheRestAlone)
{
    // What names the case in failure messages; Make builds a fresh widget, so no case sees
    // another's changes.
    struct Case {
        const char *What;
        std::function<QWidget *()> Make;
        Effect Expected;
    };
    const Case cases[] = {
        {"data grid", [] { return new TDBGrid; }, Effect::EnabledOnly},
        {"check grid", [] { return new TQLDBCheckGrid; }, Effect::EnabledOnly},
        {"speed button", [] { return new TSpeedButton; }, Effect::EnabledOnly},
        {"navigation button", [] { return new TMVNavButton; }, Effect::EnabledOnly},
        {"group box", [] { return new TGroupBox; }, Effect::EnabledOnly},
        {"check box", [] { return new TCheckBox; }, Effect::EnabledOnly},
        {"button", [] { return new TButton; }, Effect::EnabledOnly},
        {"bit button of the platform", [] { return new TBitBtn; }, Effect::EnabledOnly},
        {"frame", [] { return new TFrame; }, Effect::EnabledOnly},
        {"panel", [] { return new TPanel; }, Effect::EnabledOnly},
        {"page control", [] { return new TPageControl; }, Effect::EnabledOnly},
        {"tab sheet", [] { return new TTabSheet; }, Effect::EnabledOnly},
        {"owner-drawn button", [] { return new TMVNTButton; }, Effect::EnabledOnly},
        {"combo box", [] { return new TComboBox; }, Effect::Background},
        {"data combo box", [] { return new TDBComboBox; }, Effect::Background},
        {"combo list", [] { return new TMVDBComboList; }, Effect::Background},
        {"check list box", [] { return new TCheckListBox; }, Effect::Background},
        {"list view", [] { return new TListView; }, Effect::Background},
        {"lookup control", [] { return new later::TDBLookupControlEx; }, Effect::Background},
        {"descendant of the lookup control", [] { return new later::TMyLookupCombo; }, Effect::Background},
        {"edit", [] { return new TEdit; }, Effect::BackgroundAndText},
        {"mask edit", [] { return new TMaskEdit; }, Effect::BackgroundAndText},
        {"data edit", [] { return new TDBEdit; }, Effect::BackgroundAndText},
        {"spin edit", [] { return new TSpinEdit; }, Effect::BackgroundAndText},
        {"labelled edit", [] { return new TLabeledEdit; }, Effect::BackgroundAndText},
        {"memo", [] { return new TMemo; }, Effect::BackgroundAndText},
        {"data lookup combo", [] { return new TDBLookupComboBox; }, Effect::BackgroundAndText},
        {"combo select", [] { return new TMVDBComboSelect; }, Effect::BackgroundAndText},
        {"bit button", [] { return new later::TMVBitButton; }, Effect::TextOnly},
        {"grid's in-place editor", [] { return new later::TDBGridInplaceEdit; }, Effect::Nothing},
        {"label", [] { return new TLabel; }, Effect::Nothing},
        {"plain Qt edit", [] { return new QLineEdit; }, Effect::Nothing},
    };
    // Each control is built on its own and freed when its iteration ends, through the unique_ptr.
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> control(c.Make());
        // The colour property and foreground colour are read before colouring, so the cases that
        // must leave them alone can be compared with their own starting values rather than a
        // guessed default.
        const QVariant colorBefore = control->property("Color");
        const QColor textBefore = control->palette().color(QPalette::Active, control->foregroundRole());
        // A false second argument disables the control and applies the colours.
        ColorizeControl(control.get(), false, Text, Bkg);
        // For example, BackgroundAndText gives disabled, background and text all true; TextOnly
        // gives disabled and text; Nothing gives all three false.
        const bool disabled = c.Expected != Effect::Nothing;
        const bool background = c.Expected == Effect::Background || c.Expected == Effect::BackgroundAndText;
        const bool text = c.Expected == Effect::TextOnly || c.Expected == Effect::BackgroundAndText;
        EXPECT_EQ(!control->isEnabled(), disabled) << c.What;
        // The background is read through the dynamic "Color" property, so the same check works for
        // every widget class, including plain Qt ones without a Color() accessor.
        EXPECT_EQ(control->property("Color"), background ? QVariant(Bkg) : colorBefore) << c.What;
        EXPECT_EQ(control->palette().color(QPalette::Active, control->foregroundRole()),
                  text ? ColorToQColor(Text) : textBefore)
            << c.What;
        // Enabling again must leave every control enabled, including the Nothing cases that were
        // never switched off.
        ColorizeControl(control.get(), true, Text, Bkg);
        EXPECT_TRUE(control->isEnabled()) << c.What;
    }
}

// A combo select passes both the disabling and both colours on to its inner Edit(): Base carries
// the background and the active Text role carries the text colour.
TEST(ControlColors, TheComboSelectsColoursReachItsEdit)
{
    TMVDBComboSelect combo;
    ColorizeControl(&combo, false, Text, Bkg);
    EXPECT_FALSE(combo.Edit()->isEnabled());
    EXPECT_EQ(combo.Edit()->palette().color(QPalette::Base), ColorToQColor(Bkg));
    EXPECT_EQ(combo.Edit()->palette().color(QPalette::Active, QPalette::Text), ColorToQColor(Text));
}

TEST(ControlColors, ADataLookupControlTakesItsChildControlsAlong)
{
    TDBLookupComboBox lookup;
    // A child widget added by hand, enabled beforehand, so its switching can only come from the
    // lookup control taking its children along.
    auto *inner = new QWidget(&lookup);
    inner->setEnabled(true);
    ColorizeControl(&lookup, false, Text, Bkg);
    EXPECT_FALSE(inner->isEnabled());
    ColorizeControl(&lookup, true, Text, Bkg);
    EXPECT_TRUE(inner->isEnabled());
}

// A menu item has two enabled states: the item's own Enabled() and the widget's isEnabled(). A
// plain item must follow both under ColorizeControl, and follow Enabled() under DisableControl and
// EnableControl too.
TEST(ControlColors, AMenuItemWithSubItemsStaysEnabled)
{
    // The item's own enabled property, which its menu and its callers read.
    TMenuItem plain;
    ColorizeControl(&plain, false, Text, Bkg);
    EXPECT_FALSE(plain.Enabled());
    EXPECT_FALSE(plain.isEnabled());
    ColorizeControl(&plain, true, Text, Bkg);
    EXPECT_TRUE(plain.Enabled());
    EXPECT_TRUE(plain.isEnabled());
    // Default-constructed colours are enough here, since a menu item is only switched, not
    // coloured.
    TControlColors colors;
    DisableControl(&plain, colors);
    EXPECT_FALSE(plain.Enabled());
    EnableControl(&plain, colors);
    EXPECT_TRUE(plain.Enabled());

    // An item with a sub-item stays enabled through both ColorizeControl and DisableControl, so
    // the sub-menu stays reachable.
    TMenuItem parent;
    parent.Add(new TMenuItem(&parent));
    ColorizeControl(&parent, false, Text, Bkg);
    EXPECT_TRUE(parent.Enabled());
    EXPECT_TRUE(parent.isEnabled());
    DisableControl(&parent, colors);
    EXPECT_TRUE(parent.Enabled());
}

// The default TControlColors use the window background with black text when enabled, and
// DisabledBkgColor with gray text when disabled; DisableControl and EnableControl apply those
// pairs to an edit.
TEST(ControlColors, EnableAndDisableUseTheWindowsColours)
{
    TControlColors colors;
    EXPECT_EQ(colors.EnaBkgColor, clWindow);
    EXPECT_EQ(colors.EnaFontColor, clBlack);
    EXPECT_EQ(colors.DisBkgColor, DisabledBkgColor);
    EXPECT_EQ(colors.DisFontColor, clGrayText);
    TEdit edit;
    DisableControl(&edit, colors);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.Color(), DisabledBkgColor);
    EXPECT_EQ(edit.palette().color(edit.foregroundRole()), ColorToQColor(clGrayText));
    EnableControl(&edit, colors);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.Color(), clWindow);
    EXPECT_EQ(edit.palette().color(edit.foregroundRole()), ColorToQColor(clBlack));
    // A check grid is switched but keeps its colour.
    TQLDBCheckGrid grid;
    // Read before disabling, so the check below proves DisableControl switched the grid without
    // writing its colour.
    const QVariant gridColor = grid.property("Color");
    DisableControl(&grid, colors);
    EXPECT_FALSE(grid.isEnabled());
    EXPECT_EQ(grid.property("Color"), gridColor);
}

} // namespace

#include "ControlColorsTest.moc"
