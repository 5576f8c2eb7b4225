/*
 * Checks TIBInfoReader, which walks a buffer of tagged items. Each item is a tag byte, a two-byte
 * little-endian length and that many value bytes, and an end marker closes the buffer. Buffers are
 * built by hand with Item and LittleEndian, and Integers drains a reader into tag and value pairs.
 * The tests cover integers of 1, 2 and 4 bytes, stopping at truncation, at a length past the
 * buffer or at a missing end, text mixed with bare integers, and clusters read through Items().
 */
#include "tallyport/platform/db/IBInfoReader.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <gtest/gtest.h>

using namespace tp;

namespace {

// The engine's markers and little-endian lengths, written out by hand.
constexpr char End = 1;
// The marker for a buffer that ran short; the reader stops there.
constexpr char Truncated = 2;

// Writes the tag, the low length byte, the high length byte and then the value. A 4-byte value
// gives tag, 4, 0 and then its bytes.
QByteArray Item(char tag, const QByteArray &value)
{
    QByteArray bytes(1, tag);
    bytes.append(static_cast<char>(value.size() & 0xFF));
    bytes.append(static_cast<char>((value.size() >> 8) & 0xFF));
    return bytes + value;
}

// Least significant byte first: LittleEndian(300, 2) gives 0x2C, 0x01.
QByteArray LittleEndian(quint32 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// Every item's tag and integer value until the reader stops.
QList<QPair<int, long>> Integers(const QByteArray &buffer)
{
    QList<QPair<int, long>> items;
    TIBInfoReader reader(buffer.constData(), static_cast<std::size_t>(buffer.size()));
    while (reader.Next())
        items.append({reader.Item(), reader.Integer()});
    return items;
}

TEST(IBInfoReaderTest, ReadsIntegersOfEverySizeUpToTheEndMarker)
{
    // The item after End is never read, so the value 9 is absent from expected.
    const QByteArray buffer = Item(21, LittleEndian(7, 1)) + Item(22, LittleEndian(300, 2))
                              + Item(23, LittleEndian(70000, 4)) + End + Item(24, LittleEndian(9, 4));
    const QList<QPair<int, long>> expected{{21, 7}, {22, 300}, {23, 70000}};
    EXPECT_EQ(Integers(buffer), expected);
}

TEST(IBInfoReaderTest, StopsAtTruncationAndAtALengthPastTheBuffer)
{
    struct Case {
        const char *what;
        QByteArray buffer;
        QList<QPair<int, long>> expected;
    };
    const QByteArray first = Item(21, LittleEndian(5, 4));
    // In the "length past the end" case, left(5) keeps the tag, both length bytes and only two of
    // the four value bytes.
    const Case cases[] = {
        {"truncation marker", first + Truncated + Item(22, LittleEndian(6, 4)), {{21, 5}}},
        {"length past the end", first + Item(22, LittleEndian(6, 4)).left(5), {{21, 5}}},
        {"tag without a length", first + char(22), {{21, 5}}},
        {"no end marker", first, {{21, 5}}},
        {"empty", QByteArray(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Integers(c.buffer), c.expected) << c.what;
}

TEST(IBInfoReaderTest, TextAndBareIntegersAsTheServiceManagerSendsThem)
{
    const char version = 3;
    const QByteArray buffer = Item(4, QByteArray("LI-V3.0 Firebird 3.0")) + version + LittleEndian(2, 4)
                              + Item(5, QByteArray("Firebird/Linux")) + End;
    // The third argument lists tags whose value is a bare 4-byte integer with no length in front,
    // so version is read as 2.
    TIBInfoReader reader(buffer.constData(), static_cast<std::size_t>(buffer.size()), {version});
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Item(), 4);
    EXPECT_EQ(reader.Text(), QStringLiteral("LI-V3.0 Firebird 3.0"));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Item(), version);
    EXPECT_EQ(reader.Integer(), 2);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Text(), QStringLiteral("Firebird/Linux"));
    EXPECT_FALSE(reader.Next());
}

TEST(IBInfoReaderTest, ClusterIsReadAsItemsOfItsOwn)
{
    // A statement's record counts: one item holding a count per kind of change.
    const QByteArray counts = Item(13, LittleEndian(0, 4)) + Item(14, LittleEndian(3, 4)) + End;
    // Item 23's value is itself a buffer of items, with its own End.
    const QByteArray buffer = Item(23, counts) + Item(21, LittleEndian(1, 4)) + End;
    TIBInfoReader reader(buffer.constData(), static_cast<std::size_t>(buffer.size()));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Item(), 23);
    QList<QPair<int, long>> inside;
    // Items() reads only the current item's value, and the outer reader then resumes after the
    // whole cluster, at item 21.
    for (TIBInfoReader cluster = reader.Items(); cluster.Next();)
        inside.append({cluster.Item(), cluster.Integer()});
    const QList<QPair<int, long>> expected{{13, 0}, {14, 3}};
    EXPECT_EQ(inside, expected);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Item(), 21);
}

} // namespace
