/*
 * Links a report label to another and, when Funct is set, turns it into that label's title or
 * summary. It does so by copying the other label's look, placing itself against it and deriving
 * its own name from it. CopyLook takes colour, font and font colour from any type that offers
 * them.
 */
#include "tallyport/controls/labels/MVLabel.h"

#include "tallyport/controls/labels/MVDBText.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/Exceptions.h"

namespace tp {

namespace {

template <class C>
void CopyLook(TMVLabel &label, const C &from)
{
    label.SetColor(from.Color());
    label.setFont(from.font());
    label.SetFontColor(from.FontColor());
}

} // namespace

void TMVLabel::SetLinkLabel(QLabel *value)
{
    if (value == this)
        throw Exception(QStringLiteral("Saját magát nem választhatod ki!"));
    FLinkLabel = value;
    // With no link or an empty Funct, only the link is stored.
    if (!value || Funct().isEmpty())
        return;
    auto *dbText = qobject_cast<TMVDBText *>(value);
    auto *label = qobject_cast<TLabel *>(value);
    auto *mvLabel = qobject_cast<TMVLabel *>(value);
    SetAutoSize(false);
    if (dbText)
        CopyLook(*this, *dbText);
    else if (label)
        CopyLook(*this, *label);
    QString suffix;
    if (Funct() == QLatin1String("TITLE")) {
        setAlignment(Qt::AlignHCenter | (alignment() & Qt::AlignVertical_Mask));
        // Centres over the linked label: x 100, width 80 and an own width of 40 give 100 + 40 - 20
        // = 120.
        move(value->x() + value->width() / 2 - width() / 2, y());
        setToolTip(value->toolTip());
        SetTag(ComponentModel::Tag(value));
        suffix = QStringLiteral("_T");
    } else {
        setGeometry(value->x(), y(), value->width(), height());
        if (dbText || label)
            setAlignment(value->alignment());
        if (dbText)
            SetCurrency(dbText->Currency());
        else if (mvLabel)
            SetCurrency(mvLabel->Currency());
        SetFontBold(true);
        suffix = QStringLiteral("_S");
    }
    const QString name = value->objectName() + suffix;
    QObject *taken = Owner() ? ComponentModel::FindComponent(Owner(), name) : nullptr;
    // Without an owner the name is always taken; a name held by another component keeps the old
    // one.
    if (!taken || taken == this)
        SetName(name);
}

} // namespace tp
