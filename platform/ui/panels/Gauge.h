#pragma once

#include "platform/ui/app/Control.h"

#include <QWidget>

namespace tp {

// A horizontal progress bar with the percentage in its middle. It repaints
// at once when its progress changes the percentage shown, so it moves even
// while a long run keeps the message loop waiting.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
};

} // namespace tp
