/*
 * Menu items as QActions; triggering one runs OnClick through HandleEvent, so its errors are
 * shown.
 */
#include "platform/ui/MenuItem.h"

#include "platform/ui/Application.h"

namespace tp {

TMenuItem::TMenuItem(QObject *owner) : QAction(owner)
{
    ComponentModel::SetOwner(this, owner);
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick)
            Application().HandleEvent([this] { OnClick(this); });
    });
}

void TMenuItem::SetCaption(const QString &caption)
{
    FCaption = caption;
    // Only the exact caption "-" makes a separator, and it shows no text while Caption still
    // returns "-".
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    setText(separator ? QString() : caption);
}

} // namespace tp
