#include "tallyport/platform/ui/graphics/DesignScale.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace tp;

// Texts that fitted their design widths in the design font (a date in the
// pre-selection grid's "Dátum", the settings list's titles) fit the scaled
// widths in running fonts of other faces and sizes, with the cell's margin
// of 2 pixels on either side.
TEST(DesignScale, TextsFitTheScaledDesignWidthsInAnyFont)
{
    const struct {
        const char *text;
        int designWidth;
    } texts[] = {{"2024.02.29.", 65}, {"A1/FA-2024/14", 100}, {"Alrendszer", 60}, {"Küldés", 40}, {"Bruttó összeg", 75}};
    for (const char *family : {"DejaVu Sans", "DejaVu Serif"}) {
        for (int points : {7, 8, 9, 10, 12, 16, 24}) {
            const QFont font(QString::fromLatin1(family), points);
            ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(family));
            const TDesignScale scale(font);
            const QFontMetrics metrics(font);
            for (const auto &t : texts) {
                const QString text = QString::fromUtf8(t.text);
                EXPECT_LE(metrics.horizontalAdvance(text) + 4, scale.Width(t.designWidth))
                    << family << ' ' << points << " pt: " << t.text;
            }
            // A line of the font fits where a line of the design font did.
            EXPECT_LE(metrics.height(), scale.Height(13)) << family << ' ' << points;
        }
    }
}

TEST(DesignScale, SizesGrowWithTheFont)
{
    const TDesignScale small(QFont(QStringLiteral("DejaVu Sans"), 8));
    const TDesignScale large(QFont(QStringLiteral("DejaVu Sans"), 16));
    // Twice the points, nearly twice the size (hinting rounds small fonts' glyphs).
    EXPECT_GT(large.Width(800), 1.8 * small.Width(800));
    EXPECT_GT(large.Height(641), 1.8 * small.Height(641));
    // Without a font: the application's.
    EXPECT_EQ(TDesignScale().Width(800), TDesignScale(QApplication::font()).Width(800));
}
