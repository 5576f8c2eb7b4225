/*
 * Sizes and paints a hint window that shows an optional bold title above word-wrapped text.
 * CalcHintRect and paintEvent both measure through Measure with the same wrap flag, so the size a
 * caller asks for matches what is drawn. ActivateHint stores both texts, widens the given
 * rectangle for the inset, and shows the window. paintEvent fills and frames the window, then
 * draws the caption below the title's measured height.
 */
#include "tallyport/controls/grids/ExHintWindow.h"

#include <QPainter>

namespace tp {

namespace {

constexpr int TextFlags = Qt::TextWordWrap;

QRect Measure(const QFont &font, int maxWidth, const QString &text)
{
    // An empty title or text takes no room, so a hint without a title is measured as its text
    // alone.
    if (text.isEmpty())
        return {};
    // The tall bounding box lets the text wrap to as many lines as it needs within maxWidth.
    return QFontMetrics(font).boundingRect(QRect(0, 0, maxWidth, 0x7FFF), TextFlags, text);
}

} // namespace

TExHintWindow::TExHintWindow(QWidget *parent) : TControl<QWidget>(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetColor(clInfoBk);
    SetFontColor(clInfoText);
}

QFont TExHintWindow::TitleFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QRect TExHintWindow::CalcHintRect(int maxWidth, const QString &hint, const QString &title) const
{
    const QRect titleRect = Measure(TitleFont(), maxWidth, title);
    const QRect textRect = Measure(font(), maxWidth, hint);
    // Example: a title 80 wide and 15 high with text 120 wide and 30 high gives a rectangle 125
    // wide and 45 high.
    return QRect(0, 0, std::max(titleRect.width(), textRect.width()) + 5, titleRect.height() + textRect.height());
}

void TExHintWindow::ActivateHint(const QRect &rect, const QString &hint, const QString &title)
{
    FTitle = title;
    FCaption = hint;
    // The text starts 2 pixels in; the window is as much larger.
    setGeometry(rect.adjusted(0, 0, 4, 4));
    show();
    raise();
    update();
}

void TExHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(Color()));
    painter.setPen(ColorToQColor(clInfoText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect area = rect().adjusted(2, 2, 0, 0);
    // The title is measured in the painted width, so the caption starts right below its wrapped
    // lines; with no title the caption starts at the top.
    const QRect titleRect = Measure(TitleFont(), area.width(), FTitle);
    painter.setFont(TitleFont());
    painter.drawText(area, TextFlags, FTitle);
    painter.setFont(font());
    painter.drawText(area.adjusted(0, titleRect.height(), 0, 0), TextFlags, FCaption);
}

} // namespace tp
