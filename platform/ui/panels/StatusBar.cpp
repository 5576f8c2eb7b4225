/*
 * Runs a status bar in two modes. Until the first panel is added, a stretching plain-text label
 * shows SimpleText; AddPanel hides that label, and from then on paintEvent draws the panels
 * itself. PanelRect places the panels left to right with a two-pixel gap, and the last panel
 * stretches to the bar's right edge. The text and style setters change one panel and repaint only
 * its rectangle.
 */
#include "tallyport/platform/ui/panels/StatusBar.h"

#include "tallyport/platform/ui/graphics/Canvas.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace tp {

TStatusBar::TStatusBar(QWidget *parent) : TControl<QStatusBar>(parent), FText(new QLabel(this))
{
    FText->setTextFormat(Qt::PlainText);
    addWidget(FText, 1);
    setSizeGripEnabled(false);
}

QString TStatusBar::SimpleText() const
{
    return FText->text();
}

void TStatusBar::SetSimpleText(const QString &text)
{
    FText->setText(text);
}

TStatusPanel &TStatusBar::AddPanel(const TStatusPanel &panel)
{
    FText->hide();
    FPanels.push_back(panel);
    update();
    return FPanels.back();
}

void TStatusBar::SetPanelText(int index, const QString &text)
{
    // at throws on an index out of range, before any repaint is asked for.
    FPanels.at(static_cast<size_t>(index)).Text = text;
    update(PanelRect(index));
}

void TStatusBar::SetPanelStyle(int index, TStatusPanelStyle style)
{
    FPanels.at(static_cast<size_t>(index)).Style = style;
    update(PanelRect(index));
}

QRect TStatusBar::PanelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += FPanels.at(static_cast<size_t>(i)).Width + 2;
    const bool last = index == PanelCount() - 1;
    // For example, with widths 50 and 80 on a 300-pixel bar, panel 1 starts at 52 and, being last,
    // is 248 wide. The max stops a bar narrower than left from giving a negative width.
    const int width = last ? std::max(0, this->width() - left) : Panel(index).Width;
    return {left, 2, width, std::max(0, height() - 2)};
}

void TStatusBar::paintEvent(QPaintEvent *event)
{
    if (FPanels.empty()) {
        TControl<QStatusBar>::paintEvent(event);
        return;
    }
    QPainter painter(this);
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect rect = PanelRect(i);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        const TStatusPanel &panel = Panel(i);
        painter.save();
        // The clip keeps text and owner drawing inside the panel's border. Save and restore stop
        // the clip and pen from reaching the next panel.
        painter.setClipRect(inner);
        if (panel.Style == TStatusPanelStyle::OwnerDraw) {
            if (OnDrawPanel) {
                TCanvas canvas(painter);
                canvas.SetFont(font());
                canvas.SetBrushColor(Color());
                // With no handler set, an owner-drawn panel shows only its border.
                OnDrawPanel(*this, canvas, i, inner);
            }
        } else {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(inner.adjusted(2, 0, -2, 0), static_cast<int>(panel.Alignment | Qt::AlignVCenter),
                             panel.Text);
        }
        painter.restore();
    }
}

} // namespace tp
