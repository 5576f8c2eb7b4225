#pragma once

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBHandle.h"
#include "tallyport/platform/db/IBSQLMonitor.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/TextEncoding.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace tp {

class TIBTransaction;

// A connection to one Firebird database. DatabaseName is a plain path (the
// embedded engine opens the file), "host:path" or "host/port:path" (a server).
// Params are lines like "user_name=SYSDBA", "password=...", "lc_ctype=UTF8",
// "sql_role_name=..." (names in any letter case) that become the attach block.
//
// Text on the wire follows lc_ctype: UTF8 (or UNICODE_FSS) is UTF-8; any other
// character set, and none at all, is taken as Windows code page 1250.
class TIBDatabase : public TComponent {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TIBDatabase(QObject *owner = nullptr);
    ~TIBDatabase() override;

    QString DatabaseName() const { return FDatabaseName; }
    // Raises while connected: the name of an open connection cannot change.
    void SetDatabaseName(const QString &name);
    QStringList &Params() { return FParams; }
    const QStringList &Params() const { return FParams; }
    void SetParams(const QStringList &lines) { FParams = lines; }
    int SQLDialect() const { return FSQLDialect; }
    void SetSQLDialect(int dialect) { FSQLDialect = dialect; }
    TTraceFlags TraceFlags() const { return FTraceFlags; }
    void SetTraceFlags(TTraceFlags flags) { FTraceFlags = flags; }

    bool Connected() const { return FHandle.Assigned(); }
    void SetConnected(bool value);
    // Opening a lost connection connects again as the first open did; when
    // that fails too, the error is a lost connection's.
    void Open() { SetConnected(true); }
    // Ends the open transactions of this connection by their default action,
    // frees the statements' handles, then detaches. A connection found gone on
    // the way counts as closed; a lost one is forgotten.
    void Close() { SetConnected(false); }

    // The connection was open and is gone (a call on it found so): nothing of
    // it is held any more, and the next open or transaction start connects
    // again.
    bool Lost() const { return FLost; }
    // Lets go of a connection that is gone: its transactions and statements
    // drop their handles without asking the server, and it counts as lost.
    // Nothing happens when it is not connected.
    void ConnectionLost();

    // Cancels on the server the call that another thread runs on this
    // connection now (a statement still working towards its next row): that
    // call raises EIBCancelled. A cancel that reaches the server after the
    // call has ended waits there for the connection's next call:
    // ForgetCancel drops it. Failures are ignored: the call then runs to its
    // end.
    void CancelOperation();
    void ForgetCancel();

    // The server's number of this connection (CURRENT_CONNECTION), asked once
    // per connect: ask it while no other thread runs a call on the connection.
    qint64 AttachmentId();
    // Cancels on the server, through a connection of its own, the statement
    // that the connection numbered `attachment` (this one's AttachmentId) is
    // at work on, as CancelOperation does. A server reads a cancel only after
    // the packets sent on the connection before it, and the client library
    // sends a cursor's execute together with its first fetch: a statement that
    // sorts before its first row keeps such a cancel waiting until it is done.
    // The other connection, a copy of this one (CreateCopy), deletes the
    // statement's row of MON$STATEMENTS, which needs the right to delete there
    // (SYSDBA, the database's owner, or a grant of it). It goes to the
    // address this connection reached the server at, so no name is looked up
    // again. Its whole connect (the connection made and the login, or where
    // the address is not known, the name looked up first) is given up after
    // CancelConnectTimeout seconds (or this connection's shorter connect
    // timeout), raising EIBConnectTimeout, or when a termination signal comes
    // in meanwhile, raising EAbort; a termination request that came in before
    // it began does not give it up. Raises what its connect or its statement
    // raise.
    void CancelFromAnotherConnection(qint64 attachment) const;
    static constexpr int CancelConnectTimeout = 2;

    // Run with the connection as sender once a connect has attached.
    std::function<void(QObject *sender)> AfterConnect;

    // Connecting on another thread without sharing this object: a new
    // connection of the same class (a subclass declares Q_OBJECT and a
    // Q_INVOKABLE constructor taking the owner) with this one's settings
    // (CopySettings), unconnected, without transactions or after-connect
    // work. The other thread opens it; TakeOver takes the result back.
    std::unique_ptr<TIBDatabase> CreateCopy() const;
    // Takes over the open connection of `opened`, a copy opened elsewhere,
    // with the settings its connect step left (parameter lines, dialect and
    // what a subclass keeps), then runs AfterConnect as an open does.
    // `opened` is left unconnected. Raises while this one is connected.
    void TakeOver(TIBDatabase &opened);

    TIBTransaction *DefaultTransaction() const;
    void SetDefaultTransaction(TIBTransaction *transaction);

    // Creates the database file named by DatabaseName with the user and password
    // of Params, UTF8 as default character set and pages of 8 KB; leaves it closed.
    void CreateDatabase();

    TIBHandle &Handle() { return FHandle; }
    // lc_ctype of Params in upper case, "NONE" when absent.
    QString CharacterSet() const;
    QByteArray EncodeString(const QString &text) const;
    QString DecodeString(const QByteArray &bytes) const;
    // The encoding of text on the wire: UTF-8 or the Windows code page 1250.
    TTextEncoding TextEncoding() const { return FUtf8 ? TTextEncoding::Utf8 : TTextEncoding::Cp1250; }

signals:
    // The connection is about to detach: transactions and statements let go.
    void BeforeDisconnect();

protected:
    // The connect step: attaches with the parameter lines. Subclasses extend it
    // (adjusting Params or the dialect) and call this one to attach.
    virtual void DoConnect();
    // Takes the database name, the parameter lines, the dialect and the trace
    // flags of `source`; a subclass adds what its connect step keeps.
    virtual void CopySettings(const TIBDatabase &source);

private:
    QString FDatabaseName;
    QStringList FParams;
    int FSQLDialect = 3;
    TTraceFlags FTraceFlags;
    TIBHandle FHandle;
    QPointer<TIBTransaction> FDefaultTransaction;
    bool FUtf8 = false;
    bool FLost = false;
    // AttachmentId once asked; 0 before.
    qint64 FAttachmentId = 0;
    // The address the connection reached its server at ("ip/port"); empty
    // for the embedded engine, and when not known.
    QString FServer;
};

} // namespace tp
