#include "platform/rtl/TextEncoding.h"

#include "platform/rtl/Cp1250.h"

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
        return FromCp1250(QByteArray::fromRawData(bytes.data(), bytes.size()));
    case TTextEncoding::Utf16: {
        QString text(bytes.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.data(), static_cast<std::size_t>(text.size()) * 2);
        return text;
    }
    }
    return QString();
}

} // namespace tp
