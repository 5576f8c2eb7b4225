#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QFont>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

namespace tp {

class TBalloonWindow;

// A balloon tip pointing at a control: an icon, a title line and a prompt.
// It closes on a click, after a time, or at the user's next action. The tip
// is a frameless top-level window of its own; the close-on-action watch is an
// application-wide event filter that removes itself when it fires.
class TzAPIBalloon : public TComponent {
    Q_OBJECT
public:
    enum TBalloonIconType { bNoIcon, bInfo, bWarning, bError };
    Q_ENUM(TBalloonIconType)
    enum TAutoCloseMode { acNone, acAction, acTimeOut, acAutoCalc };
    Q_ENUM(TAutoCloseMode)

    explicit TzAPIBalloon(QObject *owner = nullptr);
    ~TzAPIBalloon() override;

    // Shows the balloon pointing at the centre of the control; a shown one is
    // closed first.
    void Show(QWidget *control);
    void Close();
    bool Showing() const { return FShowing; }

    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor value) { FBackGroundColor = value; }
    TBalloonIconType BalloonIcon() const { return FBalloonIcon; }
    void SetBalloonIcon(TBalloonIconType value) { FBalloonIcon = value; }
    QString Title() const { return FTitleText; }
    // An empty title is ignored.
    void SetTitle(const QString &value);
    QStringList Prompt() const { return FMessageText; }
    // Lines whose text is all blank are ignored.
    void SetPrompt(const QStringList &value);
    // Kept for the layouts; the balloon writes in the tool tips' font.
    QFont Font() const { return FFont; }
    void SetFont(const QFont &value) { FFont = value; }
    TAutoCloseMode AutoCloseMode() const { return FAutoCloseMode; }
    void SetAutoCloseMode(TAutoCloseMode value) { FAutoCloseMode = value; }
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int value) { FTimeOut = value; }
    // -1: no limit.
    int MaxTipWidth() const { return FMaxTipWidth; }
    void SetMaxTipWidth(int value) { FMaxTipWidth = value; }

    // Writing an empty handler keeps the old one.
    void SetOnClick(std::function<void()> handler);
    std::function<void()> AfterShow;
    std::function<void()> BeforeShow;
    std::function<void()> AfterClose;

    // What the balloon shows: " ● " + title, a line break, the prompt;
    // at most 255 characters.
    QString TipText() const { return FTipText; }
    // The screen point the balloon points at.
    QPoint TipPoint() const { return FTipPoint; }
    QWidget *TipWindow() const;
    const QTimer &Timer() const { return FTimer; }
    // The timer running out: closes the balloon, or in acAction arms the
    // close-on-action watch.
    void BalloonTimer();

    // The most recently created balloon; null once it is destroyed.
    static TzAPIBalloon *LastBalloon();
    // Whether the close-on-action watch is armed (by any balloon).
    static bool WatchArmed();

private:
    friend class TBalloonWindow;
    friend class TBalloonWatch;

    void PrepareTip();
    void TipClicked();
    void ActiveControlChanged();
    void ActiveFormChanged();
    void RestoreScreenHandlers();

    std::unique_ptr<TBalloonWindow> FBalloon;
    QString FTipText;
    QPoint FTipPoint;
    bool FShowing = false;
    bool FDestroying = false;
    TColor FBackGroundColor = clInfoBk;
    TColor FTextColor = clInfoText;
    TBalloonIconType FBalloonIcon = bInfo;
    QString FTitleText;
    QStringList FMessageText;
    QFont FFont;
    TAutoCloseMode FAutoCloseMode = acNone;
    int FTimeOut = 5000;
    // The balloon's own, so that no timer outlives it.
    QTimer FTimer;
    bool FWatchSet = false;
    std::function<void()> OldOnActiveControlChange;
    std::function<void()> OldOnActiveFormChange;
    std::function<void()> FOnClick;
    int FMaxTipWidth = -1;
};

} // namespace tp
