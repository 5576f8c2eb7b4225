#include "tallyport/platform/sys/FileNames.h"

#include "tallyport/platform/rtl/TextEncoding.h"

namespace tp {

namespace {

constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t FirstEscape = 0xDC80;
constexpr char16_t LastEscape = 0xDCFF;

bool IsEscape(const QString &name, qsizetype at)
{
    const char16_t unit = name.at(at).unicode();
    return unit >= FirstEscape && unit <= LastEscape && (at == 0 || !name.at(at - 1).isHighSurrogate());
}

} // namespace

QString FileNameFromBytes(const QByteArray &name)
{
    QString text;
    qsizetype run = 0;
    for (qsizetype at = 0; at < name.size();) {
        const int length = Utf8CharacterLength(name, at);
        if (length > 0) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(name.constData() + run, at - run);
        text += QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(name[at])));
        run = ++at;
    }
    return text + QString::fromUtf8(name.constData() + run, name.size() - run);
}

QByteArray FileNameBytes(const QString &name)
{
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (!IsEscape(name, at))
            continue;
        bytes += name.mid(run, at - run).toUtf8();
        bytes += static_cast<char>(name.at(at).unicode() - EscapeBase);
        run = at + 1;
    }
    return bytes + name.mid(run).toUtf8();
}

QString ShownFileName(const QString &name)
{
    QString shown = name;
    for (qsizetype at = 0; at < shown.size(); ++at) {
        const QChar unit = shown.at(at);
        const bool paired = unit.isHighSurrogate() ? at + 1 < shown.size() && shown.at(at + 1).isLowSurrogate()
                            : unit.isLowSurrogate() ? at > 0 && shown.at(at - 1).isHighSurrogate()
                                                    : true;
        if (!paired)
            shown[at] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace tp
