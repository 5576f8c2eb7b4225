/*
 * Converts between the day-count TDateTime and Qt's date and time types.
 */
#include "tallyport/platform/rtl/DateTime.h"

#include <cmath>

namespace tp {

namespace {
const QDate Epoch(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;
}

TDateTime TDateTime::FromDate(const QDate &date)
{
    return TDateTime(static_cast<double>(Epoch.daysTo(date)));
}

TDateTime TDateTime::FromTime(const QTime &time)
{
    return TDateTime(time.msecsSinceStartOfDay() / MsPerDay);
}

TDateTime TDateTime::FromDateTime(const QDateTime &dateTime)
{
    double days = FromDate(dateTime.date()).Value();
    double frac = FromTime(dateTime.time()).Value();
    // Before the epoch the fraction is subtracted: 1899-12-29 06:00 is -1.25. Date truncates this
    // back to -1, while Time takes 0.25.
    return TDateTime(days >= 0 ? days + frac : days - frac);
}

QDate TDateTime::Date() const
{
    return Epoch.addDays(static_cast<qint64>(std::trunc(FValue)));
}

QTime TDateTime::Time() const
{
    double frac = std::fabs(FValue - std::trunc(FValue));
    auto ms = static_cast<int>(std::llround(frac * MsPerDay));
    // Rounding near midnight can reach a full day, so the last millisecond is kept instead.
    if (ms >= 86400000)
        ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(ms);
}

QDateTime TDateTime::ToDateTime() const
{
    return QDateTime(Date(), Time());
}

} // namespace tp
