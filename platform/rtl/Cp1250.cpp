#include "tallyport/platform/rtl/Cp1250.h"

#include "tallyport/platform/rtl/Exceptions.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tp {

namespace {

class Converter {
public:
    Converter(const char *to, const char *from) : FHandle(iconv_open(to, from))
    {
        if (FHandle == reinterpret_cast<iconv_t>(-1))
            throw Exception(QStringLiteral("Code page conversion %1 -> %2 is not available").arg(QLatin1String(from), QLatin1String(to)));
    }
    ~Converter() { iconv_close(FHandle); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts the whole input; an input sequence the target cannot hold is
    // replaced by `substitute` and the conversion goes on after it.
    QByteArray Run(const QByteArray &input, const QByteArray &substitute, int inputStep)
    {
        QByteArray out;
        std::vector<char> buf(4096);
        char *in = const_cast<char *>(input.constData());
        size_t inLeft = static_cast<size_t>(input.size());
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char *o = buf.data();
            size_t oLeft = buf.size();
            size_t rc = iconv(FHandle, &in, &inLeft, &o, &oLeft);
            out.append(buf.data(), static_cast<qsizetype>(buf.size() - oLeft));
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one unit of input.
            size_t step = std::min(static_cast<size_t>(inputStep), inLeft);
            in += step;
            inLeft -= step;
            out.append(substitute);
        }
        return out;
    }

private:
    iconv_t FHandle;
};

} // namespace

QByteArray ToCp1250(const QString &text)
{
    // UTF-32 input lets an unmappable character be skipped as one unit.
    QList<uint> ucs = text.toUcs4();
    QByteArray input(reinterpret_cast<const char *>(ucs.constData()), ucs.size() * 4);
    Converter conv("CP1250", "UTF-32LE");
    return conv.Run(input, QByteArrayLiteral("?"), 4);
}

QString FromCp1250(const QByteArray &bytes)
{
    Converter conv("UTF-8", "CP1250");
    return QString::fromUtf8(conv.Run(bytes, QByteArray("\xEF\xBF\xBD"), 1));
}

} // namespace tp
