#pragma once

#include "tallyport/controls/labels/MVFormatLabel.h"
#include "tallyport/platform/ui/panels/Label.h"

#include <QPointer>

namespace tp {

// A report label with a display format that can belong to another label as
// its title (Funct "TITLE": centred over it) or as its summary label (any
// other Funct: as wide as it, bold).
class TMVLabel : public TMVFormatLabel<TLabel> {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Funct READ Funct WRITE SetFunct)
public:
    using TMVFormatLabel<TLabel>::TMVFormatLabel;

    // The label this one belongs to; cleared when that label goes away.
    QLabel *LinkLabel() const { return FLinkLabel; }
    // Linking to itself raises an error and changes nothing. With a label
    // and a Funct the label takes its look, place and name from the linked
    // one (name + "_T" as title, + "_S" as summary); a name already taken in
    // the owner leaves the old name.
    void SetLinkLabel(QLabel *value);

    int NoZeroCount = 0;
    QString Formula;

private:
    QPointer<QLabel> FLinkLabel;
};

} // namespace tp
