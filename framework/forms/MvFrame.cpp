/*
 * Turns the window's frame messages into the FrameCreate, FirstActivate and FrameDestroy hooks,
 * and applies a data-set state to the frame's components through the code in each component's Tag.
 * The create message names the frame and loads its texts and constants before its hook runs. The
 * first-activation message sets First and the translator's constants before FirstActivate.
 * SetState decodes each Tag with EnabledIn, then ColorizeComponent enables or disables the control
 * and sets colours by its kind.
 */
#include "tallyport/framework/forms/MvFrame.h"

#include "tallyport/core/Session.h"
#include "tallyport/core/Translatro0.h"
#include "tallyport/framework/forms/ControlColors.h"
#include "tallyport/framework/forms/ControlKinds.h"
#include "tallyport/framework/forms/FrameworkMessages.h"

#include <optional>

namespace tp {

namespace {

// Whether the state enables (true) or disables (false) a component of that
// Tag remainder; nothing for a state or remainder that leaves it alone.
std::optional<bool> EnabledIn(TDataSetState state, qint64 remainder)
{
    // Remainders outside 0..7, such as 8 or the negative remainder of a negative Tag, leave the
    // component untouched in every state.
    if (remainder < 0 || remainder > 7)
        return std::nullopt;
    // Each state reads one bit: browse enables on 4, edit disables on 1, insert disables on 2; any
    // other state changes nothing.
    switch (state) {
    case TDataSetState::dsBrowse:
        return (remainder & 4) != 0;
    case TDataSetState::dsEdit:
        return (remainder & 1) == 0;
    case TDataSetState::dsInsert:
        return (remainder & 2) == 0;
    default:
        return std::nullopt;
    }
}

} // namespace

TMvFrame::TMvFrame(QWidget *parent) : TTranslateFrame(parent) {}

void TMvFrame::FirstActivate(QObject *) {}

void TMvFrame::FrameCreate(QObject *) {}

void TMvFrame::FrameDestroy(QObject *) {}

bool TMvFrame::event(QEvent *event)
{
    if (event->type() != TMessageEvent::EventType())
        return TTranslateFrame::event(event);
    switch (static_cast<TMessageEvent *>(event)->Msg()) {
    case WM_FRAMECREATE:
        // An unnamed frame takes its unqualified class name without the first character.
        if (Name().isEmpty())
            SetName(UnqualifiedClassName(metaObject()).mid(1));
        LoadFrameTexts();
        LoadConst();
        // With SkipFormSetup the texts and constants still load; only the descendant's hook is
        // left out.
        if (!Session().SkipFormSetup)
            FrameCreate(this);
        return true;
    case WM_FRAMEFIRSTACTIVATE:
        First = true;
        Transl->SetConst();
        FirstActivate(this);
        return true;
    case WM_FRAMEDESTROY:
        FrameDestroy(this);
        return true;
    default:
        return TTranslateFrame::event(event);
    }
}

void TMvFrame::SetState(TDataSetState state)
{
    FState = state;
    for (QObject *component : ComponentModel::Components(this)) {
        const qint64 tag = ComponentModel::Tag(component);
        // The remainder picks enabling and the quotient the background. Tag 13 gives 4 and 1, so
        // the component is enabled in browse, edit and insert with the highlight background.
        const std::optional<bool> enable = EnabledIn(state, tag % 9);
        if (!enable)
            continue;
        const qint64 background = tag / 9;
        // An enabled component whose quotient is above 1 keeps its present colours.
        if (!*enable)
            ColorizeComponent(component, false, clGrayText, DisabledBkgColor);
        else if (background == 0)
            ColorizeComponent(component, true, clBlack, clWindow);
        else if (background == 1)
            ColorizeComponent(component, true, clBlack, HighlightBkgColor);
    }
}

void TMvFrame::ColorizeComponent(QObject *component, bool enable, TColor fontColor, TColor color)
{
    auto *control = qobject_cast<QWidget *>(component);
    if (!control)
        return;
    // Only the edit and lookup branch below also sets the font colour; the grid, button and panel
    // branch changes only the enabled state.
    if (IsOneOfClasses(control, {"TQLDBCheckGrid"})) {
        control->setEnabled(enable);
        SetWidgetColor(control, color);
    } else if (IsControlKind(control, TControlKind::Grid) || IsControlKind(control, TControlKind::SpeedButton)
               || IsControlKind(control, TControlKind::GroupBox) || IsControlKind(control, TControlKind::ButtonControl)
               || IsOneOfClasses(control, {"THotKey", "TPanel", "TPageControl", "TTabSheet", "TMVNTButton"})) {
        control->setEnabled(enable);
    } else if (IsOneOfClasses(control, {"TCheckListBox", "TListView"})) {
        control->setEnabled(enable);
        SetWidgetColor(control, color);
    } else if (IsControlKind(control, TControlKind::Edit) || IsControlKind(control, TControlKind::DataLookup)
               || IsControlKind(control, TControlKind::ComboBox) || InheritsOneOfClasses(control, {"TXDBLookupComboBox"})
               || IsControlKind(control, TControlKind::ListBox)
               || IsOneOfClasses(control, {"TMVDBComboSelect", "TMVDBLookup", "TDateTimePicker"})) {
        control->setEnabled(enable);
        SetWidgetColor(control, color);
        SetWidgetFontColor(control, fontColor);
    }
}

} // namespace tp
