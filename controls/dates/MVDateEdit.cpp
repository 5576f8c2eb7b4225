/*
 * Provides the date edit. Its parsed value follows every text change, a preset sets the value from
 * Session().Rendszerdatum while the text shows the preset's name, and a valid value moves the
 * linked partner back into order. Typing goes through TMVCheckDate: KeyPress and KeyDown build the
 * rule state from the text and selection, then carry the returned action out with extra keys or
 * characters. The right button steps presets or opens a menu built once, and a double click opens
 * the picker reached through DatePickerLink.
 */
#include "tallyport/controls/dates/MVDateEdit.h"

#include "tallyport/core/DateTexts.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Clipboard.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

#include <QMenu>
#include <QMouseEvent>
#include <cmath>

namespace tp {

QString DateParamTypeName(TDateParamType type)
{
    // ptNone and ptEnd have fixed captions; every other preset's caption comes from
    // TranslateByKey, and a value outside the enum gets the empty text.
    switch (type) {
    case TDateParamType::ptNone:
        return QStringLiteral("Normál szerkesztő");
    case TDateParamType::ptMa:
        return TranslateByKey(QStringLiteral("Y30_MA"));
    case TDateParamType::ptHolnap:
        return TranslateByKey(QStringLiteral("Y30_HOL"));
    case TDateParamType::ptTegnap:
        return TranslateByKey(QStringLiteral("Y30_TEG"));
    case TDateParamType::ptPluszHet:
        return TranslateByKey(QStringLiteral("Y30_PHET"));
    case TDateParamType::ptMinuszHet:
        return TranslateByKey(QStringLiteral("Y30_MHET"));
    case TDateParamType::ptPluszHo:
        return TranslateByKey(QStringLiteral("Y30_PHO"));
    case TDateParamType::ptPluszHo2:
        return TranslateByKey(QStringLiteral("Y30_PHO2"));
    case TDateParamType::ptPluszHo3:
        return TranslateByKey(QStringLiteral("Y30_PHO3"));
    case TDateParamType::ptMinuszHo:
        return TranslateByKey(QStringLiteral("Y30_MHO"));
    case TDateParamType::ptHoEleje:
        return TranslateByKey(QStringLiteral("Y30_HOE"));
    case TDateParamType::ptHoVege:
        return TranslateByKey(QStringLiteral("Y30_HOV"));
    case TDateParamType::ptEnd:
        return QStringLiteral("Gép dátum");
    }
    return QString();
}

TDateTime DateParamTypeDate(TDateParamType type, TDateTime base)
{
    // Day steps add to the raw value, so a time of day in base is kept (base 45000.5 with ptHolnap
    // gives 45001.5); the month presets build their result from a QDate alone.
    const double r = base.Value();
    const QDate day = base.Date();
    switch (type) {
    case TDateParamType::ptHolnap:
        return TDateTime(r + 1);
    case TDateParamType::ptTegnap:
        return TDateTime(r - 1);
    case TDateParamType::ptPluszHet:
        return TDateTime(r + 7);
    case TDateParamType::ptMinuszHet:
        return TDateTime(r - 7);
    // Calendar months; the day is cut to the length of the month reached.
    case TDateParamType::ptPluszHo:
        return TDateTime::FromDate(day.addMonths(1));
    case TDateParamType::ptPluszHo2:
        return TDateTime::FromDate(day.addMonths(2));
    case TDateParamType::ptPluszHo3:
        return TDateTime::FromDate(day.addMonths(3));
    // ptMinuszHo steps back 30 days, not a calendar month.
    case TDateParamType::ptMinuszHo:
        return TDateTime(r - 30);
    case TDateParamType::ptHoEleje:
        return TDateTime::FromDate(QDate(day.year(), day.month(), 1));
    case TDateParamType::ptHoVege:
        // The last day of the month plus 23:59:59.999, so the value covers that whole day.
        return TDateTime(TDateTime::FromDate(QDate(day.year(), day.month(), day.daysInMonth())).Value()
                         + EncodeTime(23, 59, 59, 999).Value());
    case TDateParamType::ptNone:
    case TDateParamType::ptMa:
    case TDateParamType::ptEnd:
        break;
    }
    return base;
}

TMVDateEdit::TMVDateEdit(QWidget *parent) : TMVLinkedEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TMVDateEdit::TextChanged);
}

void TMVDateEdit::SetValue(TDateTime value)
{
    // The format settings are reset first so the text follows the current short date format.
    DateSetting().ResetFormatSettings();
    SetText(FormatDateTime(QStringLiteral("ddddd"), value));
}

void TMVDateEdit::TextChanged()
{
    const QString text = Text();
    // Runs on every text change, SetText from code included; only a valid text moves the partner.
    const bool valid = IsValidDateText(text);
    TakeText(valid, valid ? StrToDate(text) : TDateTime());
    if (valid)
        CorrectLinkField();
}

void TMVDateEdit::SetParamType(TDateParamType value)
{
    FParamType = value;
    // The text then holds the preset's name; ApplyParamType must follow, since it sets FValue and
    // FValid directly without touching the text.
    if (value != TDateParamType::ptNone)
        SetText(DateParamTypeName(value));
}

void TMVDateEdit::ApplyParamType()
{
    switch (FParamType) {
    case TDateParamType::ptNone:
        // Only a date the edit holds is shown again; an empty or half-typed
        // text stays empty and invalid rather than becoming day zero.
        if (FValue.Value() > 0)
            SetValue(FValue);
        else
            clear();
        return;
    case TDateParamType::ptEnd:
        FParamType = TDateParamType::ptNone;
        // ptEnd is not kept as a preset: the edit returns to ptNone and shows the computer's date.
        SetValue(Date());
        return;
    default:
        FValue = DateParamTypeDate(FParamType, Session().Rendszerdatum);
        FValid = true;
    }
    // A pair started from a preset gets today as its other end.
    if (FValid && FRightSelect != TRightSelect::rsDefault && FLink && !FLink->Valid()) {
        // Reached only from the preset branch, since ptNone and ptEnd return above; the partner
        // gets ptMa only while it holds no valid date.
        FLink->SetParamType(TDateParamType::ptMa);
        FLink->ApplyParamType();
    }
}

void TMVDateEdit::DoAutoSearch()
{
    PickDate(*this);
}

TDatePickerAnswer TMVDateEdit::PickDate(QWidget &over)
{
    if (!DatePickerLink())
        return TDatePickerAnswer::dpaNoWindow;
    // FValue counts only when valid and positive; otherwise Date() supplies the start.
    const TDateTime start = FValid && FValue.Value() > 0 ? FValue : Date();
    TDateTime chosen;
    const TDatePickerAnswer answer = DatePickerLink()(over, start, chosen);
    if (answer == TDatePickerAnswer::dpaNoWindow)
        return answer;
    if (answer == TDatePickerAnswer::dpaChosen) {
        // A chosen date is the user's: it replaces any preset.
        FParamType = TDateParamType::ptNone;
        SetValue(chosen);
    }
    // Leaving and entering again runs the window's exit and enter handling.
    if (FAutoDefocus) {
        clearFocus();
        setFocus();
    }
    return answer;
}

void TMVDateEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The user changes no read-only edit, neither through the picker; only
    // the left button double-clicks.
    if (event->button() == Qt::LeftButton && !isReadOnly())
        DoAutoSearch();
    TMVLinkedEdit::mouseDoubleClickEvent(event);
}

void TMVDateEdit::SetEnabledRightSelect(TRightSelect value)
{
    if (value == FRightSelect)
        return;
    FRightSelect = value;
    // The menu is built once and kept when the setting returns to rsDefault.
    if (value != TRightSelect::rsDefault && !FMenu)
        BuildMenu();
}

void TMVDateEdit::ChoosePreset(TDateParamType type)
{
    SetParamType(type);
    ApplyParamType();
}

void TMVDateEdit::BuildMenu()
{
    FMenu = new QMenu(this);
    const auto add = [this](TDateParamType type) {
        QAction *item = FMenu->addAction(DateParamTypeName(type));
        // Each item captures its preset by value and applies it through ChoosePreset; the menu is
        // parented to the edit, which deletes it.
        ConnectHandler(item, &QAction::triggered, this, [this, type] { ChoosePreset(type); });
        return item;
    };
    FNoneItem = add(TDateParamType::ptNone);
    FNoneSeparator = FMenu->addSeparator();
    for (TDateParamType type : {TDateParamType::ptHoEleje, TDateParamType::ptMinuszHo, TDateParamType::ptMinuszHet,
                                TDateParamType::ptTegnap, TDateParamType::ptMa, TDateParamType::ptHolnap,
                                TDateParamType::ptPluszHet, TDateParamType::ptPluszHo, TDateParamType::ptPluszHo2,
                                TDateParamType::ptPluszHo3, TDateParamType::ptHoVege}) {
        QAction *item = add(type);
        if (type == TDateParamType::ptMa)
            FMenu->setDefaultAction(item);
    }
    FEndSeparator = FMenu->addSeparator();
    FEndItem = add(TDateParamType::ptEnd);
    ConnectHandler(FMenu, &QMenu::aboutToShow, this, [this] { MenuAboutToShow(); });
}

void TMVDateEdit::MenuAboutToShow()
{
    const bool preset = FParamType != TDateParamType::ptNone;
    // Reset is offered only while a preset is set, and the computer's date only when the held
    // date's day differs from it.
    FNoneItem->setVisible(preset);
    FNoneSeparator->setVisible(preset);
    const bool notToday = FValue.Date() != Date().Date();
    FEndItem->setVisible(notToday);
    FEndSeparator->setVisible(notToday);
}

void TMVDateEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        TMVLinkedEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    // Presets would change a read-only edit's date.
    if (isReadOnly())
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The menu opens for rsMenu without Ctrl or for rsEnabled with Ctrl; FMenu stays null only
    // while the setting has never left rsDefault.
    if (FMenu && ctrl != (FRightSelect == TRightSelect::rsMenu)) {
        FMenu->popup(event->globalPosition().toPoint());
        return;
    }
    // The parameter windows of the framework step presets by default.
    const bool onParamWindow = Owner() && Owner()->inherits("tp::TMVParamForm");
    // With rsDefault, stepping happens only on a TMVParamForm window.
    if (!onParamWindow && FRightSelect == TRightSelect::rsDefault)
        return;
    const bool back = FRightSelect != TRightSelect::rsDefault && (event->modifiers() & Qt::ShiftModifier);
    const int current = int(FParamType);
    // Forward steps follow the enum order; Shift steps back, stopping at ptNone. Example: ptHoVege
    // steps to ptEnd, whose ApplyParamType sets ptNone, so the next click gives ptMa.
    ChoosePreset(TDateParamType(back ? std::max(current - 1, 0) : current + 1));
}

void TMVDateEdit::SetPartnerValue(TDateTime value)
{
    FLink->SetValue(value);
}

void TMVDateEdit::CorrectLinkField()
{
    if (!FLink || !FValid || FCorrecting)
        return;
    FCorrecting = true;
    const TScopeGuard restore([this] { FCorrecting = false; });

    const double v = FValue.Value();
    double p = FLink->Value().Value();
    switch (FRelation) {
    // A partner value of 0 is always corrected. Example with lrK: v = 45000 and p = 45000 set the
    // partner to 45001.
    case TRelation::lrK:
        if (v >= p || p == 0)
            SetPartnerValue(TDateTime(v + 1));
        break;
    case TRelation::lrKE:
        if (v > p || p == 0)
            SetPartnerValue(FValue);
        break;
    case TRelation::lrNE:
        if (v < p || p == 0)
            SetPartnerValue(FValue);
        break;
    case TRelation::lrN:
        if (v <= p || p == 0)
            SetPartnerValue(TDateTime(v - 1));
        break;
    }
    // SetPartnerValue runs the partner's own text handling, so the link and its value are read
    // again before the interval check.
    if (!FLink)
        return;
    p = FLink->Value().Value();
    const bool upward = FRelation == TRelation::lrK || FRelation == TRelation::lrKE;
    // Pulls the partner to exactly days away in the relation's direction. Example: lrK, iMonthly,
    // v = 100, p = 140: the gap 40 reaches 31, so the partner becomes 131.
    const auto limit = [&](double days) {
        if (std::abs(v - p) >= days)
            SetPartnerValue(TDateTime(upward ? v + days : v - days));
    };
    switch (FInterval) {
    case TInterval::iDaily:
        if (std::abs(v - p) >= 1)
            SetPartnerValue(FValue);
        break;
    case TInterval::iMonthly:
        limit(31);
        break;
    case TInterval::iAnnual:
        limit(366);
        break;
    case TInterval::iNone:
        break;
    }
}

TCheckDateState TMVDateEdit::RuleState() const
{
    TCheckDateState state;
    state.Text = Text();
    // SelStart is the selection's start when text is selected, else the caret, matching the rules'
    // count of characters before the caret.
    state.SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
    state.SelLength = hasSelectedText() ? int(selectedText().size()) : 0;
    state.PresetActive = FParamType != TDateParamType::ptNone;
    return state;
}

bool TMVDateEdit::KeyDown(int key, Qt::KeyboardModifiers, bool simulated)
{
    if (key != Qt::Key_Delete)
        return false;
    const TCheckDateResult r = FCheck.CheckDelete(RuleState(), simulated);
    switch (r.Action) {
    case TCheckDateAction::cdaReject:
        // true swallows the Delete; for the move and delete actions the standard key goes first,
        // and false lets the Delete then run as usual.
        return true;
    case TCheckDateAction::cdaMoveRightFirst:
        StandardKeyDown(Qt::Key_Right);
        return false;
    case TCheckDateAction::cdaDeleteRightFirst:
        StandardKeyDown(Qt::Key_Delete);
        return false;
    default:
        return false;
    }
}

void TMVDateEdit::KeyPress(QChar &ch)
{
    const QString clipboard = ch.unicode() == TMVCheckDate::CtrlV ? Clipboard().AsText() : QString();
    const TCheckDateResult r = FCheck.CheckChar(RuleState(), ch, clipboard);
    // clear() runs before the action, so a preset's name never mixes with typed characters; the
    // rules already judged the key against an empty text.
    if (r.ClearPreset) {
        FParamType = TDateParamType::ptNone;
        clear();
    }
    const QChar sep = DateSetting().DateSeparator();
    switch (r.Action) {
    case TCheckDateAction::cdaPlain:
        break;
    case TCheckDateAction::cdaReject:
        ch = QChar();
        break;
    case TCheckDateAction::cdaCopy:
        copy();
        ch = QChar();
        break;
    case TCheckDateAction::cdaReplaceText:
        // A pasted date is the user's choice: it replaces any preset.
        FParamType = TDateParamType::ptNone;
        SetText(r.Text);
        ch = QChar();
        break;
    case TCheckDateAction::cdaExtraBackspace:
        // The extra Backspace is processed now and ch, the typed Backspace, afterwards, so two
        // characters go.
        ProcessChar(QChar(CodeBackspace));
        break;
    case TCheckDateAction::cdaSeparatorBefore:
        ProcessChar(sep);
        break;
    case TCheckDateAction::cdaSeparatorAfter:
        // The digit is processed here and ch becomes the separator, which is then processed after
        // it.
        ProcessChar(ch);
        ch = sep;
        break;
    case TCheckDateAction::cdaMoveLeftFirst:
        // The key moves or deletes first; ch is then processed at the new caret.
        SimulateKeyDown(Qt::Key_Left);
        break;
    case TCheckDateAction::cdaMoveRightFirst:
        SimulateKeyDown(Qt::Key_Right);
        break;
    case TCheckDateAction::cdaDeleteRightFirst:
        SimulateKeyDown(Qt::Key_Delete);
        break;
    }
}

} // namespace tp
