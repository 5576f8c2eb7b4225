/*
 * Turns raw bytes in one of four encodings into a QString, and measures the well-formed UTF-8
 * character starting at a given byte offset.
 */
#include "tallyport/platform/rtl/TextEncoding.h"

#include "tallyport/platform/rtl/Cp1250.h"

#include <cstring>

namespace tp {

QString DecodeText(QByteArrayView bytes, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Latin1:
        return QString::fromLatin1(bytes);
    case TTextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TTextEncoding::Cp1250:
        // fromRawData wraps the bytes without copying them.
        return FromCp1250(QByteArray::fromRawData(bytes.data(), bytes.size()));
    case TTextEncoding::Utf16: {
        // Halving the size drops an odd trailing byte; code units are copied in the machine's byte
        // order.
        QString text(bytes.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.data(), static_cast<std::size_t>(text.size()) * 2);
        return text;
    }
    }
    return QString();
}

int Utf8CharacterLength(QByteArrayView bytes, qsizetype at)
{
    // `at` must lie inside `bytes`, because its byte is read before any bounds check.
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads C0 and C1 only start overlong forms, and F5 to FF start nothing, so they give 0. E0
    // needs a second byte of A0 or above, ED at most 9F (no surrogates), F0 at least 90, and F4 at
    // most 8F (nothing above U+10FFFF).
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

} // namespace tp
