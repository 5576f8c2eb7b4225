#pragma once

#include "tallyport/controls/dates/DatePickerLink.h"
#include "tallyport/controls/dates/MVCheckDate.h"
#include "tallyport/controls/dates/MVLinkedEdit.h"
#include "tallyport/core/DateTexts.h"

class QMenu;
class QAction;

namespace tp {

// How far apart the dates of a pair may be: same day, 31 days, 366 days, unlimited.
enum class TInterval { iDaily, iMonthly, iAnnual, iNone };
// What the right mouse button does: nothing (steps presets on a parameter
// window), steps presets with the menu on Ctrl, or opens the menu with
// stepping on Ctrl.
enum class TRightSelect { rsDefault, rsEnabled, rsMenu };
// Relative dates counted from the business date; ptEnd is the computer's date.
enum class TDateParamType {
    ptNone,
    ptMa,
    ptHolnap,
    ptTegnap,
    ptPluszHet,
    ptMinuszHet,
    ptPluszHo,
    ptPluszHo2,
    ptPluszHo3,
    ptMinuszHo,
    ptHoEleje,
    ptHoVege,
    ptEnd
};

// The caption of a preset: two fixed names, the others translated by key.
QString DateParamTypeName(TDateParamType type);
// The date of a preset counted from `base` (ptNone and ptEnd: `base`).
TDateTime DateParamTypeDate(TDateParamType type, TDateTime base);

// A date typed in the program's short date format, with its parsed value,
// validity (an invalid text shows in the warning colour), a relative preset
// and an optional partner kept in order with it.
class TMVDateEdit : public TMVLinkedEdit<TMVDateEdit> {
    Q_OBJECT
public:
    explicit TMVDateEdit(QWidget *parent = nullptr);

    // Shows the date in the run-time short date format.
    void SetValue(TDateTime value);
    // After the stored layout is read.
    void Loaded() { TakeLoadedLayout(IsValidDateText(Text())); }
    TMVDateEdit *LinkMVDateEdit() const { return FLink; }
    void SetLinkMVDateEdit(TMVDateEdit *value) { Link(value); }
    TInterval Interval() const { return FInterval; }
    void SetInterval(TInterval value) { FInterval = value; }

    TDateParamType ParamType() const { return FParamType; }
    // Shows the preset's name; ApplyParamType then sets the date.
    void SetParamType(TDateParamType value);
    void ApplyParamType();

    TRightSelect EnabledRightSelect() const { return FRightSelect; }
    // Builds the preset menu the first time it becomes other than rsDefault.
    void SetEnabledRightSelect(TRightSelect value);
    QMenu *PresetMenu() const { return FMenu; }

    bool AutoDateSearch() const { return FAutoDateSearch; }
    void SetAutoDateSearch(bool value) { FAutoDateSearch = value; }
    bool AutoDefocus() const { return FAutoDefocus; }
    void SetAutoDefocus(bool value) { FAutoDefocus = value; }

    // Opens the date picker over the edit's window on its date (today when
    // it has none) and takes the chosen date; also run by a double click.
    void DoAutoSearch();
    // The same over the window of `over` (a control of the window that
    // asks): how the picker answered.
    TDatePickerAnswer PickDate(QWidget &over);

    // Moves the partner into order with this edit's date.
    void CorrectLinkField();

protected:
    bool KeyDown(int key, Qt::KeyboardModifiers modifiers, bool simulated) override;
    void KeyPress(QChar &ch) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void BuildMenu();
    void MenuAboutToShow();
    void ChoosePreset(TDateParamType type);
    TCheckDateState RuleState() const;
    void TextChanged();
    void SetPartnerValue(TDateTime value);

    TMVCheckDate FCheck;
    TInterval FInterval = TInterval::iAnnual;
    TDateParamType FParamType = TDateParamType::ptNone;
    bool FAutoDateSearch = true;
    bool FAutoDefocus = true;
    TRightSelect FRightSelect = TRightSelect::rsDefault;
    QMenu *FMenu = nullptr;
    QAction *FNoneItem = nullptr;
    QAction *FNoneSeparator = nullptr;
    QAction *FEndItem = nullptr;
    QAction *FEndSeparator = nullptr;
};

} // namespace tp
