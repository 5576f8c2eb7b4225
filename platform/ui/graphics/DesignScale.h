#pragma once

#include <QFont>

namespace tp {

// Sizes in pixels that the suite's layouts give (column widths, window and
// panel sizes) were measured for its design font, the Windows default of its
// time: Tahoma 8 pt at 96 dots per inch (MS Sans Serif 8 pt measures the
// same), where a digit is 6 pixels wide and a line of text 13 pixels high.
// The factors say how much wider and higher a running font writes: widths
// follow the average width of the ten digits (dates, codes and amounts are
// digits, and a font's letters grow with its digits), heights follow the line
// height. A design size times its factor holds the same text as it did there.
class TDesignScale {
public:
    // Of the application's font.
    TDesignScale();
    explicit TDesignScale(const QFont &font);

    double X() const { return FX; }
    double Y() const { return FY; }
    // A design width or height in pixels of the running font, rounded.
    int Width(int designPixels) const;
    int Height(int designPixels) const;

    static constexpr double DesignDigitWidth = 6.0;
    static constexpr double DesignLineHeight = 13.0;

private:
    double FX = 1.0;
    double FY = 1.0;
};

} // namespace tp
