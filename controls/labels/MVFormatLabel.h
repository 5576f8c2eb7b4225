#pragma once

#include <QString>

namespace tp {

// The date format choice of the report labels.
enum class TMVDateFormatType { Standard, YY_MM_DD, YYYY_MM_DD, DD_MM_YYYY, MM_DD_YYYY };

// The display format of the choice: empty for Standard, else "YY.MM.DD" and
// the like.
QString DateDisFormat(TMVDateFormatType format);

// What the report labels carry on top of their platform label: the display
// format, the role towards a linked label (Funct) and the summary values that
// the list and report windows fill.
template <class Base>
class TMVFormatLabel : public Base {
public:
    using Base::Base;

    bool Currency() const { return FCurr; }
    void SetCurrency(bool value) { FCurr = value; }
    QString DisFormat() const { return FDisFormat; }
    void SetDisFormat(const QString &value) { FDisFormat = value; }
    TMVDateFormatType DateFormat() const { return FDateFormat; }
    // A change sets DisFormat by the choice.
    void SetDateFormat(TMVDateFormatType value)
    {
        if (value == FDateFormat)
            return;
        FDateFormat = value;
        FDisFormat = DateDisFormat(value);
    }
    QString Funct() const { return FFunct; }
    void SetFunct(const QString &value) { FFunct = value; }

    double Summary = 0;
    int Count = 0;
    double Min = 0;
    double Max = 0;

private:
    bool FCurr = false;
    TMVDateFormatType FDateFormat = TMVDateFormatType::Standard;
    QString FDisFormat;
    QString FFunct;
};

} // namespace tp
