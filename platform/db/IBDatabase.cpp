/*
 * Manages one database connection's life. Open runs SetConnected(true), which calls DoConnect;
 * DoConnect attaches through AttachWaiting and passes &FServer for the address reached. Close
 * emits BeforeDisconnect so transactions and statements let go, then detaches. FLost marks a
 * connection that ConnectionLost dropped: a later failing connect raises EIBConnectionLost, and a
 * successful open or a close clears it. FAttachmentId and FServer belong to a single connect and
 * are reset whenever the handle goes. CancelFromAnotherConnection opens a short-lived copy made by
 * CreateCopy and deletes a MON$STATEMENTS row through it.
 */
#include "tallyport/platform/db/IBDatabase.h"

#include "tallyport/platform/db/IBApi.h"
#include "tallyport/platform/db/IBAttachWait.h"
#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBInfoReader.h"
#include "tallyport/platform/db/IBParamBlock.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Cp1250.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tp {

TIBDatabase::TIBDatabase(QObject *owner) : TComponent(owner) {}

TIBDatabase::~TIBDatabase()
{
    try {
        Close();
    } catch (const Exception &e) {
        // Nothing can be raised from here; the engine drops what is left on detach.
        qWarning("TIBDatabase: closing on destruction failed: %s", e.what());
        // Close raised with the handle still held, so it is detached here with its status ignored
        // and then dropped.
        if (FHandle.Assigned()) {
            TIBStatus status;
            isc_detach_database(status, Raw(FHandle));
            FHandle.Clear();
        }
    }
}

void TIBDatabase::SetDatabaseName(const QString &name)
{
    // Setting the same name again while connected is allowed; only a change raises.
    if (Connected() && name != FDatabaseName)
        IBClientError(TIBClientError::NotPermitted);
    FDatabaseName = name;
}

void TIBDatabase::SetConnected(bool value)
{
    // Closing a connection that is already closed still clears FLost, which is how Close forgets a
    // lost connection.
    if (!value && !Connected()) {
        FLost = false;
        return;
    }
    if (value == Connected())
        return;
    if (value) {
        if (FDatabaseName.trimmed().isEmpty())
            IBClientError(TIBClientError::DatabaseNameMissing);
        try {
            DoConnect();
        } catch (const EIBConnectionLost &) {
            throw;
        } catch (const EIBError &e) {
            // Connecting again after a loss: the user still learns of the loss, with the reason it lasts.
            if (!FLost)
                throw;
            throw EIBConnectionLost(e);
        }
        // Cleared only after success, so a failed reconnect leaves FLost set and the next attempt
        // still reports the loss.
        FLost = false;
        if (AfterConnect)
            AfterConnect(this);
        return;
    }
    // These belong to the connect that is ending, so they are reset before anything else runs.
    FAttachmentId = 0;
    FServer.clear();
    emit BeforeDisconnect();
    // A transaction ending above may have found the connection gone and let go of it.
    if (!FHandle.Assigned()) {
        FLost = false;
        return;
    }
    TIBStatus status;
    isc_detach_database(status, Raw(FHandle));
    // The server side is already gone, so the handle is dropped without raising and the connection
    // counts as closed.
    if (status.ConnectionLost()) {
        FHandle.Clear();
        return;
    }
    // If Check raises here, FHandle is not cleared and the connection still counts as connected.
    status.Check("detach database");
    FHandle.Clear();
}

void TIBDatabase::ConnectionLost()
{
    // Set first: the transactions and statements letting go below see it, and
    // a second report while they do is the same loss.
    if (!FHandle.Assigned() || FLost)
        return;
    FLost = true;
    FAttachmentId = 0;
    FServer.clear();
    qWarning("TIBDatabase: the connection to %s is gone", qUtf8Printable(FDatabaseName));
    emit BeforeDisconnect();
    // Frees what the client library keeps of it; the server side is gone already.
    TIBStatus ignored;
    // The server side is already gone, so an error from this detach would change nothing.
    isc_detach_database(ignored, Raw(FHandle));
    FHandle.Clear();
}

void TIBDatabase::CancelOperation()
{
    if (!FHandle.Assigned())
        return;
    TIBStatus ignored;
    fb_cancel_operation(ignored, Raw(FHandle), fb_cancel_raise);
}

void TIBDatabase::ForgetCancel()
{
    if (!FHandle.Assigned())
        return;
    // Disabling drops a pending cancel; the next one counts again once enabled.
    TIBStatus ignored;
    fb_cancel_operation(ignored, Raw(FHandle), fb_cancel_disable);
    fb_cancel_operation(ignored, Raw(FHandle), fb_cancel_enable);
}

qint64 TIBDatabase::AttachmentId()
{
    // Cached per connect; 0 means not asked yet, and a close or ConnectionLost resets it.
    if (FAttachmentId != 0)
        return FAttachmentId;
    if (!Connected())
        IBClientError(TIBClientError::DatabaseClosed);
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char buffer[32] = {};
    TIBStatus status;
    isc_database_info(status, Raw(FHandle), sizeof items, items, sizeof buffer, buffer);
    // The dead handle is let go before Check raises, so the connection is already marked lost when
    // the error reaches the caller.
    if (status.ConnectionLost())
        ConnectionLost();
    status.Check("read attachment id");
    // If the reply lacks the item, FAttachmentId stays 0 and the next call asks again.
    TIBInfoReader reader(buffer, sizeof buffer);
    while (reader.Next())
        if (reader.Item() == isc_info_attachment_id)
            FAttachmentId = reader.Integer();
    return FAttachmentId;
}

void TIBDatabase::CancelFromAnotherConnection(qint64 attachment) const
{
    const std::unique_ptr<TIBDatabase> other = CreateCopy();
    // The copy's timeout is capped: a connect timeout of 10 becomes 2, and one of 1 stays 1.
    const int seconds = std::min(IBParamBlock::ConnectTimeoutOf(other->Params()), CancelConnectTimeout);
    other->SetParams(IBParamBlock::WithConnectTimeout(other->Params(), seconds));
    // "host:path" or "host/port:path"; a host in brackets is an IPv6 address.
    const qsizetype hostEnd = FDatabaseName.startsWith(u'[') ? FDatabaseName.indexOf(u']') : 0;
    const qsizetype path = FDatabaseName.indexOf(u':', std::max<qsizetype>(hostEnd, 0));
    if (!FServer.isEmpty() && hostEnd >= 0 && path > 0 && !FDatabaseName.mid(path + 1).startsWith(QLatin1String("//")))
        other->SetDatabaseName(FServer + FDatabaseName.mid(path));
    {
        // A stop that a termination request brought on cancels so that the
        // program can end sooner; a request that comes in meanwhile gives it up.
        const TIBAttachThroughTermination ending;
        const TIBAttachWithin bound(seconds);
        other->Open();
    }
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(other.get());
    // nowait makes the delete fail at once on a lock conflict instead of waiting behind other
    // transactions.
    transaction.SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    TIBSQL cancel;
    cancel.SetDatabase(other.get());
    cancel.SetTransaction(&transaction);
    // State 1: at work (0 is idle, 2 an open cursor nobody fetches from).
    cancel.SetSQL(QStringLiteral("delete from MON$STATEMENTS where MON$ATTACHMENT_ID = :ATTACHMENT and MON$STATE = 1"));
    transaction.StartTransaction();
    cancel.ParamByName(QStringLiteral("ATTACHMENT")).SetValue(Variant(static_cast<std::int64_t>(attachment)));
    cancel.ExecQuery();
    transaction.Commit();
}

void TIBDatabase::DoConnect()
{
    const QByteArray dpb = IBParamBlock::DatabaseParams(FParams);
    const QByteArray name = FDatabaseName.toUtf8();
    const QString charset = CharacterSet();
    // FUtf8 is set before the attach; CharacterSet upper-cases the value, so "utf8" counts too.
    FUtf8 = charset == QLatin1String("UTF8") || charset == QLatin1String("UNICODE_FSS");
    // The attach lambda holds its own copies of name and dpb because it may outlive this call on
    // its own thread. isc_detach_database releases a handle whose attach was let go.
    FHandle = AttachWaiting(
        "attach database", name, IBParamBlock::ConnectTimeoutOf(FParams),
        [name, dpb](ISC_STATUS *status, FB_API_HANDLE *handle) {
            isc_attach_database(status, static_cast<short>(name.size()), name.constData(), handle,
                                static_cast<short>(dpb.size()), dpb.constData());
        },
        isc_detach_database, &FServer);
}

std::unique_ptr<TIBDatabase> TIBDatabase::CreateCopy() const
{
    // newInstance calls the Q_INVOKABLE constructor of the object's most-derived class. It yields
    // null when that class declares none.
    std::unique_ptr<TIBDatabase> copy(qobject_cast<TIBDatabase *>(metaObject()->newInstance(Q_ARG(QObject *, nullptr))));
    if (!copy)
        throw Exception(QStringLiteral("%1: no invokable constructor").arg(QLatin1String(metaObject()->className())));
    copy->CopySettings(*this);
    return copy;
}

void TIBDatabase::TakeOver(TIBDatabase &opened)
{
    if (Connected())
        IBClientError(TIBClientError::NotPermitted);
    CopySettings(opened);
    FHandle = opened.FHandle;
    // Clearing it means the copy's destructor or close cannot detach the connection now owned
    // here.
    opened.FHandle.Clear();
    FServer = std::exchange(opened.FServer, QString());
    FUtf8 = opened.FUtf8;
    FLost = false;
    if (AfterConnect)
        AfterConnect(this);
}

void TIBDatabase::CopySettings(const TIBDatabase &source)
{
    FDatabaseName = source.FDatabaseName;
    FParams = source.FParams;
    FSQLDialect = source.FSQLDialect;
    FTraceFlags = source.FTraceFlags;
}

TIBTransaction *TIBDatabase::DefaultTransaction() const
{
    return FDefaultTransaction;
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction *transaction)
{
    FDefaultTransaction = transaction;
    // The back link is set only when the transaction has no database yet; an existing one is kept.
    if (transaction && !transaction->DefaultDatabase())
        transaction->SetDefaultDatabase(this);
}

void TIBDatabase::CreateDatabase()
{
    if (Connected())
        IBClientError(TIBClientError::NotPermitted);
    if (FDatabaseName.trimmed().isEmpty())
        IBClientError(TIBClientError::DatabaseNameMissing);
    // Doubles embedded quotes, so O'Brien becomes 'O''Brien'.
    auto quoted = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
    QString sql = QStringLiteral("create database ") + quoted(FDatabaseName);
    const QString user = IBParamBlock::LineValue(FParams, QStringLiteral("user_name"));
    const QString password = IBParamBlock::LineValue(FParams, QStringLiteral("password"));
    if (!user.isEmpty())
        sql += QStringLiteral(" user ") + quoted(user);
    if (!password.isEmpty())
        sql += QStringLiteral(" password ") + quoted(password);
    sql += QStringLiteral(" page_size 8192 default character set UTF8");
    const QByteArray bytes = sql.toUtf8();
    TIBStatus status;
    // Both handles start at zero. The create statement fills the database handle with the new
    // attachment, which is then detached to leave the database closed.
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    isc_dsql_execute_immediate(status, &handle, &transaction, static_cast<unsigned short>(bytes.size()),
                               bytes.constData(), static_cast<unsigned short>(FSQLDialect), nullptr);
    status.CheckConnect("create database");
    isc_detach_database(status, &handle);
    status.Check("detach database");
}

QString TIBDatabase::CharacterSet() const
{
    const QString charset = IBParamBlock::LineValue(FParams, QStringLiteral("lc_ctype")).toUpper();
    // "utf8" yields "UTF8"; a missing lc_ctype line yields "NONE".
    return charset.isEmpty() ? QStringLiteral("NONE") : charset;
}

QByteArray TIBDatabase::EncodeString(const QString &text) const
{
    // FUtf8 comes from the last DoConnect, so before any connect text is encoded as code page
    // 1250.
    return FUtf8 ? text.toUtf8() : ToCp1250(text);
}

QString TIBDatabase::DecodeString(const QByteArray &bytes) const
{
    return DecodeText(bytes, TextEncoding());
}

} // namespace tp
