#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QStatusBar>
#include <functional>
#include <vector>

class QLabel;

namespace tp {

class TCanvas;

enum class TStatusPanelStyle { Text, OwnerDraw };

// One panel of a status bar: a fixed width; the last panel takes the rest
// of the bar.
struct TStatusPanel {
    int Width = 50;
    Qt::Alignment Alignment = Qt::AlignLeft;
    TStatusPanelStyle Style = TStatusPanelStyle::Text;
    QString Text;
};

// A status bar showing one text across its width, or, once it has panels,
// a row of panels side by side. Text panels draw their text themselves;
// owner-drawn ones are drawn by OnDrawPanel.
class TStatusBar : public TControl<QStatusBar> {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString &text);

    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    TStatusPanel &AddPanel(const TStatusPanel &panel);
    const TStatusPanel &Panel(int index) const { return FPanels.at(static_cast<size_t>(index)); }
    void SetPanelText(int index, const QString &text);
    void SetPanelStyle(int index, TStatusPanelStyle style);
    // The panel's rectangle in the bar.
    QRect PanelRect(int index) const;

    // Draws an owner-drawn panel: the canvas's brush is the bar's colour.
    std::function<void(TStatusBar &bar, TCanvas &canvas, int index, const QRect &rect)> OnDrawPanel;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *FText;
    std::vector<TStatusPanel> FPanels;
};

} // namespace tp
