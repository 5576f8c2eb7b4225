/*
 * Turns a text into the workstation-key form and stores the session's hidden password piece, in
 * that form, on this workstation's row.
 */
#include "tallyport/framework/startscreen/WorkstationKey.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/Base64.h"

namespace tp {

namespace {

// The suite's key byte of the workstation key.
constexpr char KeyByte = 0x5A;

} // namespace

QString ScrambleWorkstationKey(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (char &byte : bytes)
        byte = static_cast<char>(byte ^ KeyByte);
    return QString::fromLatin1(EncodeBase64(bytes));
}

void StoreWorkstationKey()
{
    // The row is matched by workstation name only; the update changes every row with that name.
    ExecuteSqlFmt(QStringLiteral("update hotter set wstkey=%s where gepnev=%s"),
                  {QuotedStr(ScrambleWorkstationKey(Session().HiddenPasswordPart)), QuotedStr(GetWorkstationName())});
}

} // namespace tp
