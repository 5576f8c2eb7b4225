#include "tallyport/controls/buttons/MVKerButton.h"

#include "tallyport/controls/buttons/ButtonPictures.h"
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/ui/app/SignalHandler.h"

namespace tp {

namespace {

const char *const SearchHint = "Keresés";

} // namespace

TMVKerButton::TMVKerButton(QWidget *parent) : TSpeedButton(parent)
{
    SetGlyph(LoadZoomedJpgGlyph(QStringLiteral("SEARCH")));
    SetNumGlyphs(2);
    SetHint(QString::fromUtf8(SearchHint));
    resize(40, 40);
    FDatum = Date();
    SetFlat(true);
    ConnectHandler(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TMVKerButton::Loaded()
{
    SetHint(QString::fromUtf8(SearchHint));
    Rebuild(FLMezok, FListMezok);
    Rebuild(FLMezokStr, FListMezStr);
    Rebuild(FLMezokSzel, FListMezokSzel);
}

void TMVKerButton::SetceListMezok(const QString &value)
{
    FListMezok = value;
    Rebuild(FLMezok, value);
}

void TMVKerButton::SetceListMezokStr(const QString &value)
{
    FListMezStr = value;
    Rebuild(FLMezokStr, value);
}

void TMVKerButton::SetceListMezokSzelesseg(const QString &value)
{
    FListMezokSzel = value;
    Rebuild(FLMezokSzel, value);
}

// Every piece before a ";" counts, empty ones too; a text ending in ";"
// gives no empty last entry.
void TMVKerButton::Rebuild(TStringList &list, const QString &text)
{
    list.Clear();
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (i + 1 < pieces.size() || !pieces[i].isEmpty())
            list.Add(pieces[i]);
}

void TMVKerButton::Click()
{
    // The button never takes the focus: the focused control of its owner's
    // window is the one the user was working in (an owning frame only
    // remembers the last of its own controls that had the focus).
    auto *owner = qobject_cast<QWidget *>(Owner());
    LastFocused = owner ? owner->window()->focusWidget() : nullptr;
    bool stop = false;
    if (onBeforeClick)
        onBeforeClick(this, stop);
    if (stop)
        return;
    if (OnClick)
        OnClick();
    auto *edit = qobject_cast<TMVDateEdit *>(LastFocused.data());
    FAutoDat = edit && edit->AutoDateSearch();
    bool handled = false;
    if (FAutoDat && edit->isEnabled()) {
        const TDatePickerAnswer answer = edit->PickDate(*this);
        handled = answer != TDatePickerAnswer::dpaNoWindow;
        if (answer == TDatePickerAnswer::dpaChosen) {
            WindowResult = mrOk;
            FValue = edit->Text();
        } else if (handled) {
            WindowResult = mrCancel;
        }
    }
    if (!handled && OnXClick)
        OnXClick(this);
    if (onAfterClick)
        onAfterClick(this);
}

} // namespace tp
