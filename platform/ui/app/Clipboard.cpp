#include "tallyport/platform/ui/app/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tp {

QString TClipboard::AsText() const
{
    return QGuiApplication::clipboard()->text();
}

void TClipboard::SetAsText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

TClipboard &Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

} // namespace tp
