#pragma once

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/dates/DatePickerLink.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QPointer>

namespace tp {

enum class TSzMT { Character, Numeric };
// What the owner window's search handler opens: a search window or the date picker.
enum class TKerAblTip { KeresoAblak, DatumAblak };

// The search button of the framework's windows: a flat magnifier button that
// carries the settings of a search for its window. A click on it while a
// date edit that allows it has the focus opens the date picker for that
// edit; otherwise the click goes to OnXClick, the window's search handler.
// Handlers go on OnClick, not on the clicked signal, so that OnBeforeClick
// can stop them.
class TMVKerButton : public TSpeedButton {
    Q_OBJECT
public:
    explicit TMVKerButton(QWidget *parent = nullptr);

    // After the stored layout is read: the hint is the button's own.
    void Loaded();
    // The click as the user's: also run for the search shortcut key.
    void Click();

    QString Value() const { return FValue; }
    void SetValue(const QString &value) { FValue = value; }
    TDataSource *ceDataTable() const { return FDataTable; }
    void SetceDataTable(TDataSource *value) { FDataTable = value; }
    QString ceDataMezo() const { return FDataMezo; }
    void SetceDataMezo(const QString &value) { FDataMezo = value; }
    TDataSource *ceListTable() const { return FListTable; }
    void SetceListTable(TDataSource *value) { FListTable = value; }
    QString ceListMezok() const { return FListMezok; }
    void SetceListMezok(const QString &value);
    QString ceListMezokStr() const { return FListMezStr; }
    void SetceListMezokStr(const QString &value);
    QString ceListMezokSzelesseg() const { return FListMezokSzel; }
    void SetceListMezokSzelesseg(const QString &value);
    const TStringList &ListMezok() const { return FLMezok; }
    const TStringList &ListMezokStr() const { return FLMezokStr; }
    const TStringList &ListMezokSzelesseg() const { return FLMezokSzel; }
    QString ceKeyMezo() const { return FKeyMezo; }
    void SetceKeyMezo(const QString &value) { FKeyMezo = value; }
    QString ceSzuroRelacio() const { return FSzuroRel; }
    void SetceSzuroRelacio(const QString &value) { FSzuroRel = value; }
    int ceIndex() const { return FIndex; }
    void SetceIndex(int value) { FIndex = value; }
    QString ceSzuroMezo() const { return FSzuroMezo; }
    void SetceSzuroMezo(const QString &value) { FSzuroMezo = value; }
    QString ceSzuroMezoSzov() const { return FSzuroMezoSzov; }
    void SetceSzuroMezoSzov(const QString &value) { FSzuroMezoSzov = value; }
    QString ceSzuroInitValue() const { return FSzuroInit; }
    void SetceSzuroInitValue(const QString &value) { FSzuroInit = value; }
    TSzMT ceSzuroMezoType() const { return FSzurMezTip; }
    void SetceSzuroMezoType(TSzMT value) { FSzurMezTip = value; }
    TKerAblTip ceKeresoAblakTipus() const { return FKerAblTip; }
    void SetceKeresoAblakTipus(TKerAblTip value) { FKerAblTip = value; }
    TDateTime ceDatum() const { return FDatum; }
    void SetceDatum(TDateTime value) { FDatum = value; }
    int Window_X() const { return FWinX; }
    void SetWindow_X(int value) { FWinX = value; }
    int Window_Y() const { return FWinY; }
    void SetWindow_Y(int value) { FWinY = value; }
    TWinPos WindowPosition() const { return FWinPos; }
    void SetWindowPosition(TWinPos value) { FWinPos = value; }
    QString ceKeresoCaption() const { return FKerCap; }
    void SetceKeresoCaption(const QString &value) { FKerCap = value; }
    bool UseActiveFilter() const { return FUseActFil; }
    void SetUseActiveFilter(bool value) { FUseActFil = value; }
    bool AutoDate() const { return FAutoDat; }
    void SetAutoDate(bool value) { FAutoDat = value; }
    bool ceUpperCase() const { return FUCase; }
    void SetceUpperCase(bool value) { FUCase = value; }

    std::function<void()> OnClick;
    TNotifyEvent OnXClick;
    TNotifyEvent onAfterClick;
    TStopNotifyEvent onBeforeClick;

    TStringList SelectedList;
    TModalResult WindowResult = 0;
    // The control the user worked in at the last click; null once destroyed.
    QPointer<QWidget> LastFocused;

private:
    static void Rebuild(TStringList &list, const QString &text);

    QString FValue;
    // Null once the data source is destroyed.
    QPointer<TDataSource> FDataTable;
    QString FDataMezo;
    QPointer<TDataSource> FListTable;
    QString FListMezok;
    QString FListMezStr;
    QString FListMezokSzel;
    QString FKeyMezo;
    QString FSzuroRel = QStringLiteral("=");
    int FIndex = 0;
    QString FSzuroMezo;
    QString FSzuroMezoSzov;
    QString FSzuroInit;
    TSzMT FSzurMezTip = TSzMT::Character;
    TKerAblTip FKerAblTip = TKerAblTip::KeresoAblak;
    TDateTime FDatum;
    int FWinX = 0;
    int FWinY = 0;
    TWinPos FWinPos = TWinPos::Centered;
    QString FKerCap;
    bool FUseActFil = false;
    bool FAutoDat = true;
    TStringList FLMezok;
    TStringList FLMezokStr;
    TStringList FLMezokSzel;
    bool FUCase = false;
};

} // namespace tp
