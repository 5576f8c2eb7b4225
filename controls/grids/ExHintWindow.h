#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QWidget>

namespace tp {

// A hint window whose text may carry a bold title line above it; a
// top-level window of its own, in the screen's hint colours.
class TExHintWindow : public TControl<QWidget> {
    Q_OBJECT
public:
    explicit TExHintWindow(QWidget *parent = nullptr);

    QString Title() const { return FTitle; }
    QString Caption() const { return FCaption; }
    // Keeps the title and shows the hint text in the rectangle (screen coordinates).
    void ActivateHint(const QRect &rect, const QString &hint, const QString &title);
    // The size the title (bold) and the text need, each word-wrapped in
    // maxWidth: at (0, 0), the wider of the two + 5 wide, the two heights high.
    QRect CalcHintRect(int maxWidth, const QString &hint, const QString &title) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont TitleFont() const;

    QString FTitle;
    QString FCaption;
};

} // namespace tp
