#include "tallyport/framework/login/EncodePassword.h"

#include <QCryptographicHash>

namespace tp {

QByteArray Utf16LeBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

QString TEncodePassword::EncodePassword(const QString &pass, const QString &salt)
{
    const QByteArray input = QByteArray::fromBase64(salt.toLatin1()) + Utf16LeBytes(pass);
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha1).toBase64());
}

} // namespace tp
