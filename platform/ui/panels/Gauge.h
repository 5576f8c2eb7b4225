#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QElapsedTimer>
#include <QWidget>

namespace tp {

// A horizontal progress bar with the percentage in its middle. A change of
// the percentage shown asks for the ordinary repaint of the event loop; while
// a long run keeps the loop waiting, the change is painted at once, but at
// most once a screen frame (PaintInterval): the bar moves as smoothly as the
// screen can show it, and a run that changes it thousands of times a second
// pays for a paint only now and then. A run that waits for something else
// calls PaintPending meanwhile, so that the last value does not wait for the
// loop.
class TGauge : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TGauge(QWidget *parent = nullptr);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value);
    int Progress() const { return FProgress; }
    void SetProgress(int value);
    void AddProgress(int value) { SetProgress(FProgress + value); }
    // 0..100; 0 while the range is empty.
    int PercentDone() const;
    // While a run keeps the event loop waiting: paints what the window has
    // asked to repaint (this gauge's last change among it), unless the gauge
    // painted less than PaintInterval ago.
    void PaintPending();

    // The shortest time between two paints while the event loop waits: a
    // frame of a 60 Hz screen.
    static constexpr int PaintInterval = 16;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The percentage shown has changed.
    void Changed();

    QElapsedTimer FPainted;
    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
};

} // namespace tp
