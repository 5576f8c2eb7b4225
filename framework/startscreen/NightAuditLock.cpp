/*
 * Reads the night-audit lock from the HOTSYS setting and decides whether the caller may go on.
 * NightAuditTimeLeft turns the stored end into an hours:minutes:seconds countdown.
 * NightAuditRunning reads the lock, compares its end with now and warns with that countdown, and
 * only the service login is offered to clear the lock.
 */
#include "tallyport/framework/startscreen/NightAuditLock.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/MessageBox.h"

namespace tp {

namespace {

// How the lock stores its end, and the same in Qt's notation.
const QString StoredFormat = QStringLiteral("yyyy.MM.dd. HH:mm:ss");

} // namespace

QString NightAuditTimeLeft(const QString &until, const QDateTime &now)
{
    // Surrounding spaces are dropped before parsing; a text that does not match the format gives
    // an invalid time.
    const QDateTime end = QDateTime::fromString(until.trimmed(), StoredFormat);
    if (!end.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(until));
    // An end already passed clamps to 0 and gives "00:00:00". Hours are not wrapped at 24: 98100
    // seconds left give 27:15:00.
    const qint64 seconds = std::max<qint64>(0, now.secsTo(end));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool NightAuditRunning(const QDateTime &now)
{
    const QString value =
        SelectValue(QStringLiteral("select ERTEKE from HOTSYS where ALREND = 'HOT' and SYSKOD = 'UPD_LOCK'"), QString());
    if (value.isEmpty())
        return false;
    // A value without ";" gives an empty machine name, as QStringList::value returns an empty
    // string past the end.
    const QStringList fields = value.split(QLatin1Char(';'));
    const QString until = fields.value(0);
    const QString machine = fields.value(1);
    // Both texts are in the stored format, so they compare as times do.
    if (now.toString(StoredFormat) >= until)
        return false;
    const QString left = NightAuditTimeLeft(until, now);
    const QString message = TranslateByKey(QStringLiteral("HRobj_NightAuditRunning"));
    // Any other login only sees the warning and is held back.
    if (Session().LoginName != ServiceLoginName) {
        MessageBox(Format(message, {left, machine}), Application().Title(), MB_OK | MB_ICONWARNING);
        return true;
    }
    const QString question =
        message + QStringLiteral("\r\n\r\n") + TranslateByKey(QStringLiteral("HRobj_NightAuditRunningQ"));
    if (MessageBox(Format(question, {left, machine}), Application().Title(), MB_YESNO | MB_ICONWARNING) != IDYES)
        return true;
    // With ERTEKE cleared, the next call finds no lock and returns false.
    ExecuteSqlFmt(QStringLiteral("update HOTSYS set ERTEKE = '%s' where SYSKOD = 'UPD_LOCK' and ALREND = 'HOT'"),
                  {QString()});
    return false;
}

} // namespace tp
