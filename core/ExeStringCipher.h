#pragma once

#include <QByteArray>

namespace tp {

// The protected form of the credential store's plain entries: Base64 text in
// 64-character blocks whose characters are swapped by a fixed table of position
// pairs, with line breaks written as "**0A" (line feed) and "**0D" (carriage
// return) so that the whole text stays on one line.
class TExeStringCipher {
public:
    // The protected form of the bytes; Base64 lines longer than 76 characters
    // are broken as in mail, which the escapes then carry.
    static QByteArray Protect(const QByteArray &plain);
    // The bytes back from their protected form; a text that is no valid
    // Base64 once unswapped raises EConvertError.
    static QByteArray Reveal(const QByteArray &payload);
};

} // namespace tp
