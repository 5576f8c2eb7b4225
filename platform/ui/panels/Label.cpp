/*
 * AutoSize is applied with adjustSize whenever the caption changes or AutoSize is switched on.
 * MakeLabel creates the label through MakeControl and then sets its caption.
 */
#include "tallyport/platform/ui/panels/Label.h"

namespace tp {

TLabel::TLabel(QWidget *parent) : TControl<QLabel>(parent)
{
    // Captions are plain text, never markup.
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    if (FAutoSize)
        adjustSize();
}

void TLabel::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    // Switching AutoSize off keeps the current size.
    if (autoSize)
        adjustSize();
}

TLabel *MakeLabel(QObject *owner, QWidget *parent, const char *name, const QString &caption)
{
    auto *label = MakeControl<TLabel>(owner, parent, name);
    label->SetCaption(caption);
    return label;
}

} // namespace tp
