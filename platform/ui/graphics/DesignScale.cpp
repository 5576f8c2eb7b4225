#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

namespace tp {

TDesignScale::TDesignScale() : TDesignScale(QApplication::font()) {}

TDesignScale::TDesignScale(const QFont &font)
{
    FX = QFontMetricsF(font).horizontalAdvance(QStringLiteral("0123456789")) / 10.0 / DesignDigitWidth;
    // The line height in whole pixels, as lines of text take it.
    FY = QFontMetrics(font).height() / DesignLineHeight;
}

int TDesignScale::Width(int designPixels) const
{
    return static_cast<int>(std::lround(designPixels * FX));
}

int TDesignScale::Height(int designPixels) const
{
    return static_cast<int>(std::lround(designPixels * FY));
}

} // namespace tp
