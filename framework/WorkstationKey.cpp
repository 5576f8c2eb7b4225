#include "framework/WorkstationKey.h"

#include "core/DatabaseHelpers.h"
#include "core/Session.h"

namespace tp {

namespace {

// The suite's key byte of the workstation key.
constexpr char KeyByte = 0x5A;
constexpr qsizetype LineLength = 76;

} // namespace

QString ScrambleWorkstationKey(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (char &byte : bytes)
        byte = static_cast<char>(byte ^ KeyByte);
    const QByteArray base64 = bytes.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < base64.size(); at += LineLength) {
        if (at > 0)
            lines += "\r\n";
        lines += base64.mid(at, LineLength);
    }
    return QString::fromLatin1(lines);
}

void StoreWorkstationKey()
{
    ExecuteSqlFmt(QStringLiteral("update hotter set wstkey=%s where gepnev=%s"),
                  {QuotedStr(ScrambleWorkstationKey(Session().HiddenPasswordPart)), QuotedStr(GetWorkstationName())});
}

} // namespace tp
