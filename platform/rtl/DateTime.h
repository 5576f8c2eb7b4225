#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <compare>

namespace tp {

// A point in time as the program counts it: days since 1899-12-30, the fraction
// being the time of day. Negative values count days before that date, the
// fraction still counting forward from midnight.
class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : FValue(value) {}
    static TDateTime FromDate(const QDate &date);
    static TDateTime FromTime(const QTime &time);
    static TDateTime FromDateTime(const QDateTime &dateTime);

    constexpr double Value() const { return FValue; }
    QDate Date() const;
    QTime Time() const;
    QDateTime ToDateTime() const;

    friend constexpr auto operator<=>(TDateTime, TDateTime) = default;

private:
    double FValue = 0;
};

} // namespace tp
