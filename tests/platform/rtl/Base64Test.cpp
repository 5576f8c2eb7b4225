/*
 * Checks EncodeBase64 padding and its CRLF line breaking: 57 input bytes fill one 76-character
 * line, and a break goes only between lines, never after the last.
 */
#include "tallyport/platform/rtl/Base64.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(Base64Test, BreaksLinesAfter76Characters)
{
    EXPECT_EQ(EncodeBase64(QByteArray()), "");
    EXPECT_EQ(EncodeBase64("Man"), "TWFu");
    EXPECT_EQ(EncodeBase64("M"), "TQ==");
    // 57 bytes fill one line exactly; one more starts the next.
    EXPECT_EQ(EncodeBase64(QByteArray(57, ';')), QByteArray("Ozs7").repeated(19));
    // Byte 58 starts a second line, padded with two '=' signs.
    EXPECT_EQ(EncodeBase64(QByteArray(58, ';')), QByteArray("Ozs7").repeated(19) + "\r\nOw==");
    EXPECT_EQ(EncodeBase64(QByteArray(114, ';')), QByteArray("Ozs7").repeated(19) + "\r\n" + QByteArray("Ozs7").repeated(19));
}

} // namespace
