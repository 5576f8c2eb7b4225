#include "tallyport/platform/data/IBQuery.h"

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/rtl/ScopeGuard.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>

namespace tp {

namespace {

// The rows a fetching thread gathers before it hands them over.
constexpr std::size_t RowsHandedOver = 128;

// Bytes per character of the engine's character set ids (3 UNICODE_FSS, 4 UTF8).
int BytesPerChar(int charset)
{
    return charset == 4 ? 4 : charset == 3 ? 3 : 1;
}

// Whether `error` holds an exception of class E.
template <class E>
bool Holds(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const E &) {
        return true;
    } catch (...) {
        return false;
    }
}

QStringList UniqueNames(const QStringList &names)
{
    QStringList unique;
    for (const QString &name : names)
        if (!unique.contains(name, Qt::CaseInsensitive))
            unique << name;
    return unique;
}

} // namespace

TIBQuery::TIBQuery(QObject *owner) : TDataSet(owner), FStatement(new TIBSQL(this))
{
    // Its transaction ending or its connection closing must not pull the statement from under a fetch.
    connect(FStatement, &TIBSQL::BeforeRelease, this, [this] { StopFetching(); });
}

TIBQuery::~TIBQuery()
{
    // Destroyed while it fetches (by its own waiting handler): the fetch ends
    // first, and the close raises nothing.
    StopFetching();
    SetOpening(false);
    CloseForDestroy();
}

void TIBQuery::SetDatabase(TIBDatabase *database)
{
    if (database == FDatabase)
        return;
    Close();
    FDatabase = database;
    FStatement->SetDatabase(database);
}

void TIBQuery::SetTransaction(TIBTransaction *transaction)
{
    if (transaction == FTransaction)
        return;
    Close();
    FTransaction = transaction;
    FStatement->SetTransaction(transaction);
}

void TIBQuery::SetSQL(const QString &sql)
{
    Close();
    FSQL = sql;
    FStatement->SetSQL(sql);
    FParams.Rebuild(UniqueNames(ParseNamedParams(sql).names));
}

TIBTransaction *TIBQuery::EffectiveTransaction() const
{
    if (FTransaction)
        return FTransaction;
    return FDatabase ? FDatabase->DefaultTransaction() : nullptr;
}

void TIBQuery::ActivateConnection()
{
    if (!FDatabase)
        IBClientError(TIBClientError::DatabaseNotAssigned);
    TIBTransaction *transaction = EffectiveTransaction();
    if (!transaction)
        IBClientError(TIBClientError::TransactionNotAssigned);
    if (!FDatabase->Connected())
        FDatabase->Open();
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    FStatement->SetTransaction(transaction);
}

void TIBQuery::Prepare()
{
    CheckNotOpening();
    ActivateConnection();
    FStatement->Prepare();
}

bool TIBQuery::Prepared() const
{
    return FStatement->Prepared();
}

void TIBQuery::UnPrepare()
{
    Close();
    FStatement->FreeHandle();
}

void TIBQuery::SetStatementParams()
{
    for (int i = 0; i < FParams.Count(); ++i) {
        const TParam &param = FParams.Items(i);
        FStatement->ParamByName(param.Name()).SetValue(param.Value());
    }
}

void TIBQuery::ExecSQL()
{
    Prepare();
    SetStatementParams();
    FStatement->ExecQuery();
    FStatement->Close();
}

int TIBQuery::RowsAffected() const
{
    return FStatement->RowsAffected();
}

void TIBQuery::DescribeColumns()
{
    Prepare();
    SetStatementParams();
    FieldDefs().Clear();
    FColumns = ColumnFieldDefs(*FStatement, FieldDefs());
}

void TIBQuery::InternalOpen()
{
    // OpenWaiting has fetched the rows already.
    if (FFetched)
        return;
    DescribeColumns();
    FStatement->ExecQuery();
    FetchAll();
}

void TIBQuery::InternalRefresh()
{
    ClearRecords();
    Prepare();
    SetStatementParams();
    FStatement->ExecQuery();
    FetchAll();
}

void TIBQuery::PackRow(TRecordStore::TRowBuilder &row) const
{
    const int width = static_cast<int>(FColumns.size());
    row.Start(width);
    for (int i = 0; i < width; ++i) {
        const TIBXSQLVAR &column = FStatement->Fields(FColumns[static_cast<std::size_t>(i)]);
        // Text stays the bytes it came as until it is read.
        QByteArrayView bytes;
        TTextEncoding encoding = TTextEncoding::Latin1;
        if (column.TextBytes(bytes, encoding))
            row.SetText(i, bytes, encoding);
        else
            row.SetValue(i, column.AsVariant());
    }
}

void TIBQuery::FetchAll()
{
    CheckNotOpening();
    TRecordStore::TRowBuilder row;
    while (!FStatement->Eof()) {
        PackRow(row);
        Records().Append(row);
        // An executed procedure gives its one row without a cursor.
        if (!FStatement->Open())
            break;
        FStatement->Next();
    }
    FStatement->Close();
}

struct TIBQuery::TFetch {
    std::mutex Lock;
    std::condition_variable Ready;
    std::vector<TRecordStore::TRow> Rows;
    bool Done = false;
    std::exception_ptr Error;
    // Set on the query's thread; the worker makes no engine call after it.
    bool Stop = false;
    // The worker is inside an engine call: the only time a cancel may go to the server.
    bool InCall = false;
    // The connection's number on the server, for a cancel through another connection.
    qint64 Attachment = 0;
    std::thread Worker;
};

void TIBQuery::OpenWaiting(const std::function<void()> &waiting)
{
    Close();
    Notify(BeforeOpen);
    // `waiting` may destroy this query: from then on nothing here touches it.
    const QPointer<TIBQuery> self(this);
    TScopeGuard undo([this, &self] {
        if (!self)
            return;
        ClearRecords();
        InternalClose();
    });
    DescribeColumns();
    if (!FetchWaiting(waiting))
        return;
    undo.Dismiss();
    FFetched = true;
    const TScopeGuard taken([this] { FFetched = false; });
    OpenNotified();
}

bool TIBQuery::FetchWaiting(const std::function<void()> &waiting)
{
    const QPointer<TIBQuery> self(this);
    const QPointer<TIBDatabase> database = FDatabase;
    TFetch fetch;
    // Asked here: while the worker is at work, the connection answers nothing else.
    fetch.Attachment = FDatabase->AttachmentId();
    // The worker runs the statement, fetches and packs; this thread stores and waits.
    fetch.Worker = std::thread([this, &fetch] {
        std::vector<TRecordStore::TRow> batch;
        // Rows go over a few at a time: waking the other thread costs more than a row.
        const auto handOver = [&fetch, &batch] {
            {
                const std::lock_guard<std::mutex> lock(fetch.Lock);
                std::move(batch.begin(), batch.end(), std::back_inserter(fetch.Rows));
            }
            batch.clear();
            fetch.Ready.notify_one();
        };
        // An engine call that a stop cancels on the server; false when stopped before it.
        const auto call = [&fetch](const auto &engine) {
            {
                const std::lock_guard<std::mutex> lock(fetch.Lock);
                if (fetch.Stop)
                    return false;
                fetch.InCall = true;
            }
            const TScopeGuard out([&fetch] {
                const std::lock_guard<std::mutex> lock(fetch.Lock);
                fetch.InCall = false;
            });
            engine();
            return true;
        };
        try {
            if (call([this] { FStatement->ExecQuery(); })) {
                TRecordStore::TRowBuilder packer;
                while (!FStatement->Eof()) {
                    PackRow(packer);
                    batch.push_back(TRecordStore::Pack(packer));
                    if (batch.size() >= RowsHandedOver)
                        handOver();
                    // An executed procedure gives its one row without a cursor.
                    if (!FStatement->Open() || !call([this] { FStatement->Next(); }))
                        break;
                }
            }
            handOver();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(fetch.Lock);
            fetch.Error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(fetch.Lock);
            fetch.Done = true;
        }
        fetch.Ready.notify_one();
    });
    FFetch = &fetch;
    SetOpening(true);
    // However the wait ends, the worker has ended before the statement is
    // touched here, and a loss it found is let go of on this thread, where the
    // connection's transactions and statements live, before anyone goes on.
    // A query destroyed meanwhile has ended the worker itself.
    const TScopeGuard join([this, &self, &database, &fetch] {
        if (self) {
            SetOpening(false);
            StopFetching();
        }
        if (database && Holds<EIBConnectionLost>(fetch.Error))
            database->ConnectionLost();
    });
    std::vector<TRecordStore::TRow> arrived;
    for (bool done = false; !done;) {
        {
            std::unique_lock<std::mutex> lock(fetch.Lock);
            fetch.Ready.wait_for(lock, std::chrono::milliseconds(WaitingInterval),
                                 [&fetch] { return fetch.Done || !fetch.Rows.empty(); });
            arrived.swap(fetch.Rows);
            done = fetch.Done;
        }
        for (TRecordStore::TRow &row : arrived)
            Records().Append(std::move(row));
        arrived.clear();
        if (!done && waiting) {
            waiting();
            if (!self)
                return false;
        }
    }
    // Stopped before its end: its transaction ended or its connection closed
    // meanwhile. The stop cancels the statement it finds running, so that
    // cancel is the stop, not an error.
    const bool stopped = fetch.Stop;
    StopFetching();
    if (fetch.Error && !(stopped && Holds<EIBCancelled>(fetch.Error)))
        std::rethrow_exception(fetch.Error);
    if (stopped) {
        if (FDatabase && FDatabase->Lost())
            throw EIBConnectionLost();
        DatabaseError(QStringLiteral("The transaction ended before every row was fetched"), this);
    }
    FStatement->Close();
    return true;
}

void TIBQuery::StopFetching()
{
    if (!FFetch)
        return;
    bool cancelled = false;
    bool stillAtWork = false;
    {
        std::unique_lock<std::mutex> lock(FFetch->Lock);
        FFetch->Stop = true;
        // A statement the server still works on (sorting before its first
        // row, a slow server) would keep the join waiting until its end.
        if (FFetch->InCall && FDatabase) {
            FDatabase->CancelOperation();
            cancelled = true;
            const auto ended = [this] { return FFetch->Done; };
            stillAtWork = !FFetch->Ready.wait_for(lock, std::chrono::milliseconds(CancelActs), ended)
                          && FFetch->InCall && !FDatabase->Lost();
        }
    }
    // The server has not read the cancel yet: it reads it after the first
    // fetch, which waits for the sort before the first row to end.
    if (stillAtWork) {
        try {
            FDatabase->CancelFromAnotherConnection(FFetch->Attachment);
        } catch (const std::exception &e) {
            // The statement then runs to its end, and the join waits for it.
            qWarning("TIBQuery: the statement could not be cancelled through another connection: %s", e.what());
        }
    }
    if (FFetch->Worker.joinable())
        FFetch->Worker.join();
    // A cancel that reached the server after the call had ended must not hit
    // the connection's next statement.
    if (cancelled && FDatabase)
        FDatabase->ForgetCancel();
    FFetch = nullptr;
}

void TIBQuery::InternalClose()
{
    FStatement->Close();
    FColumns.clear();
}

std::vector<int> TIBQuery::ColumnFieldDefs(const TIBSQL &statement, TFieldDefs &defs)
{
    std::vector<int> columns;
    for (int i = 0; i < statement.FieldCount(); ++i) {
        const TIBXSQLVAR &column = statement.Fields(i);
        const int scale = column.SQLScale();
        const bool required = !column.IsNullable();
        auto scaled = [&](TFieldType whole) {
            if (scale == 0)
                return whole;
            return scale < -4 ? TFieldType::ftFloat : TFieldType::ftBCD;
        };
        TFieldType type = TFieldType::ftUnknown;
        int size = 0;
        switch (column.SQLType()) {
        case IBSQLType::Varying: case IBSQLType::Text:
            type = column.SQLType() == IBSQLType::Text ? TFieldType::ftFixedChar : TFieldType::ftString;
            size = column.Size() / BytesPerChar(column.SQLSubtype() & 0xFF);
            break;
        case IBSQLType::Short: type = scale == 0 ? TFieldType::ftSmallint : TFieldType::ftBCD; break;
        case IBSQLType::Long: type = scaled(TFieldType::ftInteger); break;
        case IBSQLType::Int64: type = scaled(TFieldType::ftLargeint); break;
        case IBSQLType::Float: case IBSQLType::Double: case IBSQLType::DFloat: type = TFieldType::ftFloat; break;
        case IBSQLType::Timestamp: type = TFieldType::ftDateTime; break;
        case IBSQLType::Time: type = TFieldType::ftTime; break;
        case IBSQLType::Date: type = TFieldType::ftDate; break;
        case IBSQLType::Blob:
            type = column.IsTextBlob() ? TFieldType::ftMemo : TFieldType::ftBlob;
            size = 8;
            break;
        case IBSQLType::Boolean: type = TFieldType::ftBoolean; break;
        default: continue;
        }
        if (type == TFieldType::ftBCD)
            size = -scale;
        defs.Add(column.Name(), type, size, required);
        columns.push_back(i);
    }
    return columns;
}

} // namespace tp
