/*
 * Listens to focus changes across the application and acts only on those inside its window. It
 * first restores the colour saved for the last marked edit, then marks the new edit with
 * FocusColor.
 */
#include "tallyport/framework/forms/FocusHighlighter.h"

#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/ControlColors.h"
#include "tallyport/framework/forms/ControlKinds.h"

#include <QApplication>
#include <QWidget>

namespace tp {

namespace {

bool IsEditButNoMemo(const QObject *control)
{
    // Memos count as edits in the kind table, so they have to be excluded by name.
    return IsControlKind(control, TControlKind::Edit) && !IsControlKind(control, TControlKind::Memo);
}

} // namespace

TFocusHighlighter::TFocusHighlighter(QWidget *window) : QObject(window), FWindow(window)
{
    LastControl = window->focusWidget();
    SavedColor = LastControl ? WidgetColor(LastControl) : clWhite;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus changes in other windows are filtered out here.
        if (now && now->window() == FWindow)
            FocusChanged(now);
    });
}

void TFocusHighlighter::FocusChanged(QWidget *control)
{
    if (DisableChangeColor)
        return;
    // LastControl is a QPointer, so a destroyed edit reads as null and is skipped.
    if (LastControl)
        SetWidgetColor(LastControl, SavedColor);
    if (control && IsEditButNoMemo(control)) {
        SavedColor = WidgetColor(control);
        SetWidgetColor(control, FocusColor);
        LastControl = control;
    } else {
        LastControl = nullptr;
    }
}

} // namespace tp
