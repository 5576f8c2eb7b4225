#include "tallyport/platform/ui/panels/Gauge.h"

#include <QCoreApplication>
#include <QPainter>

namespace tp {

TGauge::TGauge(QWidget *parent) : TControl<QWidget>(parent)
{
    SetColor(clWhite);
    SetFontColor(clBlack);
}

void TGauge::SetMinValue(int value)
{
    FMinValue = value;
    Changed();
}

void TGauge::SetMaxValue(int value)
{
    FMaxValue = value;
    Changed();
}

void TGauge::SetProgress(int value)
{
    if (value == FProgress)
        return;
    const int shown = PercentDone();
    FProgress = value;
    // A long run advances it once per row: only a change that shows is painted.
    if (PercentDone() != shown)
        Changed();
}

void TGauge::Changed()
{
    update();
    PaintPending();
}

void TGauge::PaintPending()
{
    // The window's pending repaint, delivered as the event loop delivers it,
    // without the input and timers a waiting run must not see.
    if (isVisible() && (!FPainted.isValid() || FPainted.hasExpired(PaintInterval)))
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

int TGauge::PercentDone() const
{
    if (FMaxValue <= FMinValue)
        return 0;
    const qint64 done = qBound<qint64>(0, qint64(FProgress) - FMinValue, qint64(FMaxValue) - FMinValue);
    return static_cast<int>(done * 100 / (qint64(FMaxValue) - FMinValue));
}

void TGauge::paintEvent(QPaintEvent *)
{
    FPainted.start();
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    QRect done = frame.adjusted(1, 1, 0, 0);
    done.setWidth(done.width() * PercentDone() / 100);
    painter.fillRect(done, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(PercentDone()));
}

} // namespace tp
