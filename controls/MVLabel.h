#pragma once

#include "controls/MVDateFormat.h"
#include "platform/ui/Label.h"

#include <QPointer>

namespace tp {

// A report label with a display format that can belong to another label as
// its title (Funct "TITLE": centred over it) or as its summary label (any
// other Funct: as wide as it, bold). The summary values are kept for the
// list and report windows that fill them.
class TMVLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Funct READ Funct WRITE SetFunct)
public:
    using TLabel::TLabel;

    bool Currency() const { return FCurr; }
    void SetCurrency(bool value) { FCurr = value; }
    QString DisFormat() const { return FDisFormat; }
    void SetDisFormat(const QString &value) { FDisFormat = value; }
    TMVDateFormatType DateFormat() const { return FDateFormat; }
    // A change sets DisFormat by the choice.
    void SetDateFormat(TMVDateFormatType value);
    QString Funct() const { return FFunct; }
    void SetFunct(const QString &value) { FFunct = value; }
    // The label this one belongs to; cleared when that label goes away.
    QLabel *LinkLabel() const { return FLinkLabel; }
    // Linking to itself raises an error and changes nothing. With a label
    // and a Funct the label takes its look, place and name from the linked
    // one (name + "_T" as title, + "_S" as summary); a name already taken in
    // the owner leaves the old name.
    void SetLinkLabel(QLabel *value);

    double Summary = 0;
    int Count = 0;
    int NoZeroCount = 0;
    double Min = 0;
    double Max = 0;
    QString Formula;

private:
    bool FCurr = false;
    TMVDateFormatType FDateFormat = TMVDateFormatType::Standard;
    QString FDisFormat;
    QString FFunct;
    QPointer<QLabel> FLinkLabel;
};

} // namespace tp
