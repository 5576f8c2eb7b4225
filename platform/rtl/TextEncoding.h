#pragma once

#include <QByteArrayView>
#include <QString>

namespace tp {

// The encodings in which the program receives or keeps the bytes of a text:
// Latin-1 (one byte a character), UTF-8, the Windows code page 1250, and
// UTF-16 (the code units of a QString, in the machine's byte order).
enum class TTextEncoding : unsigned char { Latin1, Utf8, Cp1250, Utf16 };

// The text that `bytes` hold in `encoding`.
QString DecodeText(QByteArrayView bytes, TTextEncoding encoding);

// The length in bytes of the well-formed UTF-8 character at `at` (1 to 4);
// 0 when the bytes there are none (a stray continuation byte, an overlong
// form, an encoded surrogate, a cut-off end).
int Utf8CharacterLength(QByteArrayView bytes, qsizetype at);

} // namespace tp
