/*
 * Turns bytes into a one-line protected text and back. Protect encodes to Base64, swaps characters
 * inside each block by the pair table, then escapes line breaks. Reveal undoes these steps in
 * reverse order: escapes first, because they change the text's length and with it every block
 * position, then unswapping, then stripping the line breaks before a strict Base64 decode.
 */
#include "tallyport/core/ExeStringCipher.h"

#include "tallyport/platform/rtl/Base64.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <array>
#include <utility>

namespace tp {

namespace {

constexpr int BlockSize = 64;

// Positions inside a block, counted from 1.
constexpr std::array<std::pair<int, int>, 64> SwapPairs = {{
    {35, 6}, {1, 37}, {54, 57}, {5, 22}, {34, 39}, {62, 33}, {22, 34}, {26, 41},
    {44, 64}, {28, 42}, {39, 23}, {18, 63}, {8, 15}, {59, 58}, {53, 32}, {58, 51},
    {19, 48}, {32, 53}, {54, 10}, {56, 13}, {52, 63}, {33, 35}, {52, 43}, {34, 14},
    {34, 62}, {51, 29}, {3, 9}, {24, 58}, {33, 53}, {54, 19}, {56, 60}, {6, 54},
    {45, 51}, {42, 30}, {10, 36}, {60, 37}, {47, 9}, {16, 11}, {44, 29}, {14, 8},
    {17, 8}, {40, 35}, {64, 28}, {62, 12}, {21, 31}, {57, 27}, {11, 1}, {18, 31},
    {27, 6}, {1, 64}, {33, 26}, {16, 2}, {57, 13}, {21, 31}, {53, 53}, {32, 64},
    {6, 15}, {10, 47}, {61, 36}, {1, 61}, {61, 38}, {5, 15}, {62, 1}, {26, 52},
}};

void SwapPair(QByteArray &text, qsizetype blockStart, qsizetype blockLength, const std::pair<int, int> &pair)
{
    // In the last, shorter block, a pair that reaches past its end is skipped, and it is skipped
    // alike in both directions, so the result still reverses.
    if (pair.first <= blockLength && pair.second <= blockLength)
        std::swap(text[blockStart + pair.first - 1], text[blockStart + pair.second - 1]);
}

// Each swap is its own inverse, so the table read backwards undoes it read forwards.
void Shuffle(QByteArray &text, bool backwards)
{
    for (qsizetype start = 0; start < text.size(); start += BlockSize) {
        const qsizetype length = qMin<qsizetype>(BlockSize, text.size() - start);
        if (backwards)
            for (auto pair = SwapPairs.rbegin(); pair != SwapPairs.rend(); ++pair)
                SwapPair(text, start, length, *pair);
        else
            for (const auto &pair : SwapPairs)
                SwapPair(text, start, length, pair);
    }
}

} // namespace

QByteArray TExeStringCipher::Protect(const QByteArray &plain)
{
    QByteArray text = EncodeBase64(plain);
    Shuffle(text, false);
    // The line breaks of the Base64 text were swapped along with the other characters, so they are
    // escaped wherever the shuffle left them.
    return text.replace("\r", "**0D").replace("\n", "**0A");
}

QByteArray TExeStringCipher::Reveal(const QByteArray &payload)
{
    QByteArray text = payload;
    text.replace("**0A", "\n").replace("**0D", "\r");
    Shuffle(text, true);
    text.replace("\r", "").replace("\n", "");
    // The abort mode makes any non-Base64 character fail the decode instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // A lone character past the last group of four cannot stand for any byte.
    if (!decoded || text.size() % 4 == 1)
        throw EConvertError(QStringLiteral("Invalid Base64 text in a protected entry"));
    return decoded.decoded;
}

} // namespace tp
