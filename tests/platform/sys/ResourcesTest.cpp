/*
 * Tests of the resource lookup: ResourceData finds data by name in any letter case and reports
 * through its flag whether it did, and ResourceText gives that data as code page 1250 text with
 * every line break made CRLF.
 */
#include "tallyport/platform/sys/Resources.h"

#include <gtest/gtest.h>

using namespace tp;

TEST(Resources, FindsDataByNameInAnyLetterCase)
{
    for (const QString &name : {QStringLiteral("SAMPLE_TEXT"), QStringLiteral("sample_text"), QStringLiteral("Sample_Text")}) {
        bool found = false;
        const QByteArray data = ResourceData(name, &found);
        EXPECT_TRUE(found) << name.toStdString();
        // The raw bytes: 23 single-byte letters plus one CRLF, one LF and one CR.
        EXPECT_EQ(data.size(), 27) << name.toStdString();
    }
}

TEST(Resources, MissingResourceIsEmptyAndNotFound)
{
    for (const QString &name : {QStringLiteral("NO_SUCH_RESOURCE"), QString()}) {
        // The flag starts true, so the test proves it is set false; an empty name is also not
        // found.
        bool found = true;
        EXPECT_TRUE(ResourceData(name, &found).isEmpty());
        EXPECT_FALSE(found);
        EXPECT_TRUE(ResourceText(name).isEmpty());
    }
}

TEST(Resources, TextIsCodePage1250WithCrLfLineBreaks)
{
    // The file mixes CRLF, LF and a lone CR.
    EXPECT_EQ(ResourceText(QStringLiteral("sample_text")),
              QStringLiteral("első sor\r\nmásodik\r\nharmadik\r\n"));
}
