#include "tallyport/platform/sys/FileNames.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(FileNames, EveryNameGoesBackToItsOwnBytes)
{
    struct Case {
        QByteArray Bytes;
        QString Shown;
    };
    const QString bad(QChar::ReplacementCharacter);
    const Case cases[] = {
        {"számla 2024.pdf", QStringLiteral("számla 2024.pdf")},
        // U+10080, whose second half lies where the stand-ins of bytes lie.
        {"\xF0\x90\x82\x80.txt", QString::fromUtf8("\xF0\x90\x82\x80.txt")},
        // Latin-2 from an old archive: á and ő.
        {"sz\xE1mla \xF5.pdf", QStringLiteral("sz") + bad + QStringLiteral("mla ") + bad + QStringLiteral(".pdf")},
        {"\x80\xFF", bad + bad},
        // An overlong slash, an encoded surrogate, a character cut off at the end.
        {"a\xC0\xAF", QStringLiteral("a") + bad + bad},
        {"\xED\xA0\x80x", bad + bad + bad + QStringLiteral("x")},
        {"\xE2\x82", bad + bad},
        {"\xF0\x90\x82\x80\x80", QString::fromUtf8("\xF0\x90\x82\x80") + bad},
    };
    for (const Case &c : cases) {
        const QString name = FileNameFromBytes(c.Bytes);
        EXPECT_EQ(FileNameBytes(name), c.Bytes) << c.Bytes.toHex().toStdString();
        EXPECT_EQ(ShownFileName(name), c.Shown) << c.Bytes.toHex().toStdString();
    }
    // A UTF-8 name is its text, as Qt's own names are.
    EXPECT_EQ(FileNameFromBytes("számla.pdf"), QFile::decodeName("számla.pdf"));
    EXPECT_EQ(FileNameBytes(QStringLiteral("számla.pdf")), QFile::encodeName(QStringLiteral("számla.pdf")));
}

} // namespace
