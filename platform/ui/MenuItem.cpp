#include "platform/ui/MenuItem.h"

namespace tp {

TMenuItem::TMenuItem(QObject *owner) : QAction(owner)
{
    ComponentModel::SetOwner(this, owner);
}

void TMenuItem::SetCaption(const QString &caption)
{
    FCaption = caption;
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    setText(separator ? QString() : caption);
}

} // namespace tp
