/*
 * Shows a balloon tip in its own frameless tool-tip window, sized and masked around its text, with
 * a tail whose tip sits on the centre of a control. Show builds the text and starts the
 * component's timer according to AutoCloseMode. When the timer runs out, BalloonTimer either
 * closes the balloon or, in acAction, arms the one shared event-filter watch and hooks the
 * screen's active control and form change handlers. The watch, a click on the balloon, a change of
 * active control or form, or a new Show all end in Close, which disarms the watch and puts the
 * saved screen handlers back.
 */
#include "tallyport/controls/indicators/zAPIBalloon.h"

#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/ApplicationFilters.h"
#include "tallyport/platform/ui/app/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace tp {

namespace {

constexpr int MaxTextLength = 255;
constexpr int Tail = 12;
constexpr int Pad = 8;
constexpr int IconSize = 16;

// A guarded pointer, so LastBalloon reads null once the balloon it names is destroyed; each new
// balloon's constructor overwrites it.
QPointer<TzAPIBalloon> &Last()
{
    static QPointer<TzAPIBalloon> last;
    return last;
}

} // namespace

// The balloon on the screen: a rounded box whose tail points up at the
// track point, with the icon and the text.
class TBalloonWindow : public QWidget {
public:
    explicit TBalloonWindow(TzAPIBalloon &balloon)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FBalloon(balloon)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    // Lays the text out and puts the tail's tip at the point.
    void Place(const QPoint &point)
    {
        const QFontMetrics metrics(font());
        // This is the wrap width for the text. A negative MaxTipWidth leaves it practically
        // unbounded; otherwise the padding on both sides and the icon are taken off, with a floor
        // of 40. MaxTipWidth 200 gives 200 - 16 - 16 = 168; 50 gives 18, raised to 40.
        const int limit = FBalloon.FMaxTipWidth < 0 ? 10000 : std::max(FBalloon.FMaxTipWidth - 2 * Pad - IconSize, 40);
        FTextRect = metrics.boundingRect(QRect(0, 0, limit, 10000), Qt::TextWordWrap, FBalloon.FTipText);
        const int iconWidth = FBalloon.FBalloonIcon == TzAPIBalloon::bNoIcon ? 0 : IconSize + Pad / 2;
        const QSize box(FTextRect.width() + iconWidth + 2 * Pad, std::max(FTextRect.height(), IconSize) + 2 * Pad);
        FTextRect.moveTopLeft(QPoint(Pad + iconWidth, Tail + Pad));
        resize(box.width(), box.height() + Tail);
        // The tail sits a quarter of the way along the box, at least 24 pixels in and at least 12
        // from the right edge: a 200-wide box gives 50, and a 60-wide box gives 24. Its tip is at
        // (FTailX, 0), which is why the move below subtracts it.
        FTailX = std::min(std::max(Tail * 2, box.width() / 4), box.width() - Tail);
        // The offscreen platform (tests) has no window masks.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            setMask(QRegion(Shape().toFillPolygon().toPolygon()));
        move(point - QPoint(FTailX, 0));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ColorToQColor(clWindowFrame), 1));
        painter.setBrush(ColorToQColor(FBalloon.FBackGroundColor));
        painter.drawPath(Shape());
        // The array is indexed by the icon enum, so its order must follow bNoIcon, bInfo,
        // bWarning, bError; the first entry is never painted because of the check below.
        const QStyle::StandardPixmap icons[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxInformation,
                                                QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical};
        if (FBalloon.FBalloonIcon != TzAPIBalloon::bNoIcon)
            style()
                ->standardIcon(icons[FBalloon.FBalloonIcon])
                .paint(&painter, QRect(Pad, Tail + Pad, IconSize, IconSize));
        painter.setPen(ColorToQColor(FBalloon.FTextColor));
        painter.drawText(FTextRect, Qt::TextWordWrap, FBalloon.FTipText);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            FBalloon.TipClicked();
    }

private:
    QPainterPath Shape() const
    {
        QPainterPath path;
        // The body starts below the tail's height, and the half-pixel offset keeps the one-pixel
        // outline inside the window and its mask.
        path.addRoundedRect(QRectF(0.5, Tail + 0.5, width() - 1, height() - Tail - 1), 6, 6);
        QPainterPath tail;
        tail.moveTo(FTailX, 0);
        tail.lineTo(FTailX + Tail, Tail + 1);
        tail.lineTo(FTailX - Tail / 2.0, Tail + 1);
        tail.closeSubpath();
        return path.united(tail);
    }

    TzAPIBalloon &FBalloon;
    QRect FTextRect;
    int FTailX = Tail * 2;
};

// The close-on-action watch: the application's event filter, armed by one
// balloon at a time. The first key press (not a repeat) or mouse action
// removes it and closes that balloon; the event goes no further.
class TBalloonWatch : public QObject {
public:
    static TBalloonWatch &Instance()
    {
        static TBalloonWatch watch;
        return watch;
    }

    void Arm(TzAPIBalloon *balloon)
    {
        // Removing first means the filter is installed once at a time, and a newly arming balloon
        // takes the watch from any earlier one.
        Remove();
        FArmedBy = balloon;
        TApplicationFilters::Install(this);
    }

    void Remove()
    {
        if (!FArmedBy)
            return;
        FArmedBy = nullptr;
        TApplicationFilters::Remove(this);
    }

    TzAPIBalloon *ArmedBy() const { return FArmedBy; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
                return false;
            break;
        case QEvent::MouseButtonPress: {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
                return false;
            break;
        }
        case QEvent::MouseMove:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        // The balloon is taken before Remove clears FArmedBy. Because the watch is gone before
        // Close runs, Close finds nothing left to disarm.
        TzAPIBalloon *balloon = FArmedBy;
        Remove();
        if (balloon)
            balloon->Close();
        return true;
    }

private:
    TzAPIBalloon *FArmedBy = nullptr;
};

TzAPIBalloon::TzAPIBalloon(QObject *owner) : TComponent(owner)
{
    FTimer.setInterval(2000);
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, [this] { Application().HandleEvent([this] { BalloonTimer(); }); });
    Last() = this;
    FFont = QFont(QStringLiteral("Tahoma"), 8);
    FBalloon = std::make_unique<TBalloonWindow>(*this);
    FTitleText = Application().Title();
}

TzAPIBalloon::~TzAPIBalloon()
{
    // FDestroying is set before Close so that Close skips AfterClose and leaves the screen
    // handlers to the lines below. The watch check is repeated because Close returns early for a
    // hidden balloon, which BalloonTimer can still have armed.
    FDestroying = true;
    Close();
    if (TBalloonWatch::Instance().ArmedBy() == this)
        TBalloonWatch::Instance().Remove();
    if (FWatchSet)
        RestoreScreenHandlers();
}

QWidget *TzAPIBalloon::TipWindow() const
{
    return FBalloon.get();
}

TzAPIBalloon *TzAPIBalloon::LastBalloon()
{
    return Last();
}

bool TzAPIBalloon::WatchArmed()
{
    return TBalloonWatch::Instance().ArmedBy() != nullptr;
}

void TzAPIBalloon::SetTitle(const QString &value)
{
    if (!value.isEmpty())
        FTitleText = value;
}

void TzAPIBalloon::SetPrompt(const QStringList &value)
{
    if (!value.join(QLatin1Char('\n')).trimmed().isEmpty())
        FMessageText = value;
}

void TzAPIBalloon::SetOnClick(std::function<void()> handler)
{
    if (handler)
        FOnClick = std::move(handler);
}

void TzAPIBalloon::Show(QWidget *control)
{
    if (BeforeShow)
        BeforeShow();
    const QRect target(control->mapToGlobal(QPoint(0, 0)), control->size());
    FTipPoint = QPoint(target.left() + target.width() / 2, target.top() + target.height() / 2);
    // PrepareTip closes a shown balloon, running AfterClose, then builds the text and starts the
    // timer; Place sizes and positions the window before it is shown.
    PrepareTip();
    FBalloon->Place(FTipPoint);
    FBalloon->show();
    FShowing = true;
    if (AfterShow)
        AfterShow();
}

void TzAPIBalloon::PrepareTip()
{
    Close();
    // The prompt as the lines' text, each line with its break.
    QString promptText;
    // Each line gets a CRLF break. trimmed then drops the last break and the outer blanks, and
    // truncate may cut the prompt, since the bullet and title count towards the 255 characters.
    for (const QString &line : FMessageText)
        promptText += line + QStringLiteral("\r\n");
    FTipText = QStringLiteral(" \u25CF ") + FTitleText + QLatin1Char('\n') + promptText.trimmed();
    FTipText.truncate(MaxTextLength);
    switch (FAutoCloseMode) {
    case acAction:
        FTimer.setInterval(2000);
        break;
    case acTimeOut:
        FTimer.setInterval(FTimeOut <= 500 ? 500 : FTimeOut);
        break;
    case acAutoCalc:
        // The interval is 100 ms per character of the title and the untrimmed prompt, breaks
        // included, never under 2000. A 10-character title and one 12-character line (14 with its
        // break) give 2400 ms.
        FTimer.setInterval(std::max<qsizetype>(100 * (FTitleText.size() + promptText.size()), 2000));
        break;
    case acNone:
        break;
    }
    if (FAutoCloseMode != acNone)
        FTimer.start();
}

void TzAPIBalloon::BalloonTimer()
{
    FTimer.stop();
    if (FAutoCloseMode != acAction) {
        Close();
        return;
    }
    TBalloonWatch::Instance().Arm(this);
    // The timer repeats, hence the stop above. The previous screen handlers are saved only on the
    // first arming; a second run would otherwise save this balloon's own lambdas as the old ones,
    // and restoring would leave them installed.
    if (!FWatchSet) {
        OldOnActiveControlChange = Screen().OnActiveControlChange;
        OldOnActiveFormChange = Screen().OnActiveFormChange;
        FWatchSet = true;
    }
    Screen().OnActiveControlChange = [this] { ActiveControlChanged(); };
    Screen().OnActiveFormChange = [this] { ActiveFormChanged(); };
}

void TzAPIBalloon::TipClicked()
{
    if (!FShowing)
        return;
    if (FOnClick)
        FOnClick();
    Close();
}

void TzAPIBalloon::ActiveControlChanged()
{
    // The handler is copied first because Close restores the screen handlers and clears the saved
    // ones. The earlier handler is still called afterwards, so the change reaches whatever
    // listened before the balloon.
    const std::function<void()> saved = OldOnActiveControlChange;
    Close();
    if (!FDestroying && saved)
        saved();
}

void TzAPIBalloon::ActiveFormChanged()
{
    const std::function<void()> saved = OldOnActiveFormChange;
    Close();
    if (!FDestroying && saved)
        saved();
}

void TzAPIBalloon::RestoreScreenHandlers()
{
    Screen().OnActiveControlChange = OldOnActiveControlChange;
    Screen().OnActiveFormChange = OldOnActiveFormChange;
    OldOnActiveControlChange = nullptr;
    OldOnActiveFormChange = nullptr;
    FWatchSet = false;
}

void TzAPIBalloon::Close()
{
    // Nothing happens for a hidden balloon. During destruction the steps stop once the watch is
    // removed: AfterClose is not raised, and the destructor puts the screen handlers back itself.
    if (!FShowing)
        return;
    FTimer.stop();
    FBalloon->hide();
    FShowing = false;
    // The watch this balloon armed goes with it.
    if (TBalloonWatch::Instance().ArmedBy() == this)
        TBalloonWatch::Instance().Remove();
    if (FDestroying)
        return;
    if (AfterClose)
        AfterClose();
    if (FWatchSet)
        RestoreScreenHandlers();
}

} // namespace tp
