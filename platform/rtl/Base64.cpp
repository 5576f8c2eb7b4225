/*
 * Wraps Qt's Base64 text every 76 characters: 100 bytes give 136 characters, as a line of 76, CR
 * LF, then 60.
 */
#include "tallyport/platform/rtl/Base64.h"

namespace tp {

namespace {

constexpr qsizetype LineLength = 76;

} // namespace

QByteArray EncodeBase64(const QByteArray &bytes)
{
    const QByteArray base64 = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < base64.size(); at += LineLength) {
        if (at > 0)
            lines += "\r\n";
        lines += base64.mid(at, LineLength);
    }
    return lines;
}

} // namespace tp
