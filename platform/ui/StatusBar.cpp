/*
 * A status bar whose single plain-text label holds the simple text.
 */
#include "platform/ui/StatusBar.h"

#include <QLabel>

namespace tp {

TStatusBar::TStatusBar(QWidget *parent) : TControl<QStatusBar>(parent), FText(new QLabel(this))
{
    FText->setTextFormat(Qt::PlainText);
    // A stretch factor of 1 gives the label all the bar's width.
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

} // namespace tp
