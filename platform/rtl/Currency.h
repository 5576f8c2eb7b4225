#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace tp {

// Fixed-point money value: a 64-bit count of ten-thousandths.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(std::int64_t raw) { Currency c; c.FRaw = raw; return c; }
    // Rounds to the nearest ten-thousandth, halves away from zero.
    static Currency FromDouble(double value);
    // Scaled integer of the database (value * 10^scale, scale <= 0).
    static Currency FromScaled(std::int64_t value, int scale);

    constexpr std::int64_t Raw() const { return FRaw; }
    double ToDouble() const { return static_cast<double>(FRaw) / Scale; }
    // Plain decimal text with "." and no trailing zeros ("12.5", "-3", "0.0001").
    QString ToString() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(a.FRaw + b.FRaw); }
    friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(a.FRaw - b.FRaw); }

private:
    std::int64_t FRaw = 0;
};

} // namespace tp
