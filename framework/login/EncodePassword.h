#pragma once

#include <QByteArray>
#include <QString>

namespace tp {

// The text as the suite's programs hold it in memory: two bytes per UTF-16
// code unit, low byte first, no byte-order mark and no terminator.
QByteArray Utf16LeBytes(const QString &text);

// The web users' password digest.
class TEncodePassword {
public:
    TEncodePassword() = delete;

    // Base64 of the SHA-1 digest of the Base64-decoded salt followed by the
    // password's UTF-16LE bytes (28 characters).
    static QString EncodePassword(const QString &pass, const QString &salt);
};

} // namespace tp
