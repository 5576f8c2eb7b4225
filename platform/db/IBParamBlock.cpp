/*
 * Turns text parameter lines into the byte blocks that the client library takes for an attach, a
 * transaction start and a service attach. Each line is split into a lower-cased name, with its
 * block's prefix removed, and an optional trimmed value. The name picks a tag from that block's
 * table, and the value is appended as a length-prefixed string, as a four-byte little-endian
 * integer, or not at all for a transaction flag. Database and service blocks always end with a
 * connect timeout. ConnectTimeoutOf, WithConnectTimeout and LineValue read or rewrite the lines
 * themselves without building a block.
 */
#include "tallyport/platform/db/IBParamBlock.h"

#include "tallyport/platform/db/IBError.h"

#include <ibase.h>

#include <map>

namespace tp::IBParamBlock {

namespace {

struct Line {
    QString name;
    QString value;
    bool hasValue = false;
};

// The line is split at its first '='. For example, " ISC_DPB_LC_CTYPE = UTF8" gives the name
// "lc_ctype", the value "UTF8" and hasValue true, while "read" gives an empty value and hasValue
// false. The prefix is compared after lower-casing, so it must be given in lower case.
Line SplitLine(const QString &text, const QString &prefix)
{
    Line line;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    line.name = (eq < 0 ? text : text.left(eq)).trimmed().toLower();
    if (line.name.startsWith(prefix))
        line.name = line.name.mid(prefix.size());
    if (eq >= 0) {
        line.value = text.mid(eq + 1).trimmed();
        line.hasValue = true;
    }
    return line;
}

// Values of the blocks are bytes of the connection's own text; names and paths are ASCII in practice.
void AppendString(QByteArray &block, char tag, const QString &value)
{
    // The block stores the length in a single byte, so the value is cut to at most 255 bytes.
    const QByteArray bytes = value.toUtf8().left(255);
    block.append(tag);
    block.append(static_cast<char>(bytes.size()));
    block.append(bytes);
}

void AppendInt(QByteArray &block, char tag, int value)
{
    block.append(tag);
    block.append(static_cast<char>(4));
    // The bytes go least significant first: 30 is appended as the tag, then 4, then 0x1E, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        block.append(static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF));
}

// A value that is not a whole number, including a missing one, raises `unknown` with the whole raw
// line as its text.
void AppendInt(QByteArray &block, char tag, const Line &line, TIBClientError unknown, const QString &raw)
{
    bool ok = false;
    const int value = line.value.toInt(&ok);
    if (!ok)
        IBClientError(unknown, raw);
    AppendInt(block, tag, value);
}

const QString ConnectTimeoutName = QStringLiteral("connect_timeout");

// The seconds of a "connect_timeout" line: a whole number, 1 or more. The
// client library takes any number, and one below 1 would wait for ever.
int ConnectTimeoutSeconds(const Line &line, const QString &raw)
{
    bool ok = false;
    // "connect_timeout=0", "connect_timeout=abc" and a bare "connect_timeout" all raise, and the
    // error text is the trimmed raw line.
    const int seconds = line.value.toInt(&ok);
    if (!ok || seconds < 1)
        IBClientError(TIBClientError::ConnectTimeoutInvalid, raw.trimmed());
    return seconds;
}

// A line of a database or a service block, its name without the block's prefix.
Line BlockLine(const QString &raw)
{
    Line line = SplitLine(raw, QStringLiteral("isc_dpb_"));
    if (line.name.startsWith(QLatin1String("isc_spb_")))
        line.name = line.name.mid(8);
    return line;
}

} // namespace

// The block is a version byte, then one entry per line in the order given, then the default
// timeout if no line set one. Blank lines are skipped, and an unknown name raises with the name,
// without its prefix.
QByteArray DatabaseParams(const QStringList &lines)
{
    static const std::map<QString, char> strings = {
        {QStringLiteral("user_name"), isc_dpb_user_name},
        {QStringLiteral("password"), isc_dpb_password},
        {QStringLiteral("lc_ctype"), isc_dpb_lc_ctype},
        {QStringLiteral("sql_role_name"), isc_dpb_sql_role_name},
        {QStringLiteral("lc_messages"), isc_dpb_lc_messages},
    };
    static const std::map<QString, char> integers = {
        {QStringLiteral("num_buffers"), isc_dpb_num_buffers},
        {QStringLiteral("dummy_packet_interval"), isc_dpb_dummy_packet_interval},
        {QStringLiteral("sql_dialect"), isc_dpb_sql_dialect},
        {QStringLiteral("force_write"), isc_dpb_force_write},
        {QStringLiteral("sweep_interval"), isc_dpb_sweep_interval},
    };
    QByteArray block;
    block.append(static_cast<char>(isc_dpb_version1));
    bool timeout = false;
    for (const QString &raw : lines) {
        if (raw.trimmed().isEmpty())
            continue;
        const Line line = SplitLine(raw, QStringLiteral("isc_dpb_"));
        // The timeout is checked before the tables because it is in neither of them. A line that
        // names it more than once adds one entry each time.
        if (line.name == ConnectTimeoutName) {
            timeout = true;
            AppendInt(block, isc_dpb_connect_timeout, ConnectTimeoutSeconds(line, raw));
        } else if (auto s = strings.find(line.name); s != strings.end()) {
            AppendString(block, s->second, line.value);
        } else if (auto i = integers.find(line.name); i != integers.end()) {
            AppendInt(block, i->second, line, TIBClientError::DPBConstantUnknown, raw);
        } else {
            IBClientError(TIBClientError::DPBConstantUnknown, line.name);
        }
    }
    // The default is appended only when no line named a timeout, so a caller's value is never
    // followed by a second one.
    if (!timeout)
        AppendInt(block, isc_dpb_connect_timeout, ConnectTimeout);
    return block;
}

// Unlike the other two blocks, this block has no timeout default, and no line is required.
QByteArray TransactionParams(const QStringList &lines)
{
    static const std::map<QString, char> flags = {
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("shared"), isc_tpb_shared},
        {QStringLiteral("protected"), isc_tpb_protected},
        {QStringLiteral("exclusive"), isc_tpb_exclusive},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("nowait"), isc_tpb_nowait},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
        {QStringLiteral("verb_time"), isc_tpb_verb_time},
        {QStringLiteral("commit_time"), isc_tpb_commit_time},
        {QStringLiteral("ignore_limbo"), isc_tpb_ignore_limbo},
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("autocommit"), isc_tpb_autocommit},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("restart_requests"), isc_tpb_restart_requests},
        {QStringLiteral("no_auto_undo"), isc_tpb_no_auto_undo},
    };
    QByteArray block;
    block.append(static_cast<char>(isc_tpb_version3));
    for (const QString &raw : lines) {
        if (raw.trimmed().isEmpty())
            continue;
        const Line line = SplitLine(raw, QStringLiteral("isc_tpb_"));
        // A flag is accepted only without '=': "read=1" falls through to the error, and so does a
        // flag name given with a value.
        if (auto f = flags.find(line.name); f != flags.end() && !line.hasValue) {
            block.append(f->second);
        } else if ((line.name == QLatin1String("lock_read") || line.name == QLatin1String("lock_write"))
                   && !line.value.isEmpty()) {
            AppendString(block, line.name == QLatin1String("lock_read") ? isc_tpb_lock_read : isc_tpb_lock_write,
                         line.value);
        } else if (line.name == QLatin1String("lock_timeout")) {
            AppendInt(block, isc_tpb_lock_timeout, line, TIBClientError::TPBConstantUnknown, raw);
        } else {
            IBClientError(TIBClientError::TPBConstantUnknown, line.name);
        }
    }
    return block;
}

QByteArray ServiceParams(const QStringList &lines)
{
    static const std::map<QString, char> strings = {
        {QStringLiteral("user_name"), isc_spb_user_name},
        {QStringLiteral("password"), isc_spb_password},
        {QStringLiteral("sql_role_name"), isc_spb_sql_role_name},
    };
    QByteArray block;
    // The service block opens with two version bytes, where the database and transaction blocks
    // have one.
    block.append(static_cast<char>(isc_spb_version));
    block.append(static_cast<char>(isc_spb_current_version));
    bool timeout = false;
    for (const QString &raw : lines) {
        if (raw.trimmed().isEmpty())
            continue;
        const Line line = SplitLine(raw, QStringLiteral("isc_spb_"));
        if (line.name == ConnectTimeoutName) {
            timeout = true;
            AppendInt(block, isc_spb_connect_timeout, ConnectTimeoutSeconds(line, raw));
            continue;
        }
        auto s = strings.find(line.name);
        // The service block accepts only string entries and the timeout, so any integer name that
        // the database block takes raises here.
        if (s == strings.end())
            IBClientError(TIBClientError::SPBConstantUnknown, line.name);
        AppendString(block, s->second, line.value);
    }
    if (!timeout)
        AppendInt(block, isc_spb_connect_timeout, ConnectTimeout);
    return block;
}

int ConnectTimeoutOf(const QStringList &lines)
{
    // The last timeout line wins, and an invalid one raises. Blank lines give an empty name and
    // never match.
    int seconds = ConnectTimeout;
    for (const QString &raw : lines) {
        const Line line = BlockLine(raw);
        if (line.name == ConnectTimeoutName)
            seconds = ConnectTimeoutSeconds(line, raw);
    }
    return seconds;
}

QStringList WithConnectTimeout(const QStringList &lines, int seconds)
{
    // Every timeout line is dropped and one new line is appended at the end. For example,
    // ["user_name=a", "isc_dpb_connect_timeout=5"] with 60 becomes ["user_name=a",
    // "connect_timeout=60"].
    QStringList result;
    for (const QString &raw : lines)
        if (BlockLine(raw).name != ConnectTimeoutName)
            result << raw;
    result << ConnectTimeoutName + QLatin1Char('=') + QString::number(seconds);
    return result;
}

QString LineValue(const QStringList &lines, const QString &name)
{
    // Only the "isc_dpb_" prefix is removed, and the first matching line wins. A missing line and
    // a line with an empty value both return an empty string.
    for (const QString &raw : lines) {
        const Line line = SplitLine(raw, QStringLiteral("isc_dpb_"));
        if (line.name == name.toLower())
            return line.value;
    }
    return QString();
}

} // namespace tp::IBParamBlock
