#pragma once

#include "controls/MVDateFormat.h"
#include "platform/ui/DBText.h"

namespace tp {

// The data-aware text label of the list windows and reports, carrying a
// display format. The summary values are kept for the list and report
// windows that sum the column.
class TMVDBText : public TDBText {
    Q_OBJECT
    Q_PROPERTY(QString Funct READ Funct WRITE SetFunct)
public:
    using TDBText::TDBText;

    bool Currency() const { return FCurr; }
    void SetCurrency(bool value) { FCurr = value; }
    QString DisFormat() const { return FDisFormat; }
    void SetDisFormat(const QString &value) { FDisFormat = value; }
    TMVDateFormatType DateFormat() const { return FDateFormat; }
    // A change sets DisFormat by the choice.
    void SetDateFormat(TMVDateFormatType value);
    QString Funct() const { return FFunct; }
    void SetFunct(const QString &value) { FFunct = value; }

    double Summary = 0;
    int Count = 0;
    double Min = 0;
    double Max = 0;

private:
    bool FCurr = false;
    QString FDisFormat;
    TMVDateFormatType FDateFormat = TMVDateFormatType::Standard;
    QString FFunct;
};

} // namespace tp
