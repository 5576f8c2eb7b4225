#include "platform/data/IBQuery.h"

#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/ScopeGuard.h"

#include <atomic>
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

QStringList UniqueNames(const QStringList &names)
{
    QStringList unique;
    for (const QString &name : names)
        if (!unique.contains(name, Qt::CaseInsensitive))
            unique << name;
    return unique;
}

} // namespace

TIBQuery::TIBQuery(QObject *owner) : TDataSet(owner), FStatement(new TIBSQL(this)) {}

TIBQuery::~TIBQuery()
{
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

void TIBQuery::InternalOpen()
{
    Prepare();
    SetStatementParams();
    FStatement->ExecQuery();
    FieldDefs().Clear();
    FColumns = ColumnFieldDefs(*FStatement, FieldDefs());
    if (!FRowByRow)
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

void TIBQuery::OpenRowByRow(const std::function<void()> &row)
{
    Close();
    bool calculated = false;
    for (int i = 0; i < FieldCount(); ++i)
        calculated = calculated || Fields(i)->Calculated();
    if (Filtered() || calculated) {
        // Their rows need the dataset's whole work before a field can be read.
        Open();
        TScopeGuard closeOnError([this] { Close(); });
        for (First(); !Eof(); Next())
            row();
        closeOnError.Dismiss();
        First();
        return;
    }
    FRowByRow = true;
    {
        const TScopeGuard reset([this] { FRowByRow = false; });
        Open();
    }
    TScopeGuard closeOnError([this] { Close(); });
    // The worker fetches and packs; this thread stores, makes current and hands over.
    struct TShared {
        std::mutex Lock;
        std::condition_variable Ready;
        std::vector<TRecordStore::TRow> Rows;
        bool Done = false;
        std::exception_ptr Error;
        std::atomic<bool> Stop{false};
    } shared;
    std::thread worker([this, &shared] {
        std::vector<TRecordStore::TRow> batch;
        // Rows go over a few at a time: waking the other thread costs more than a row.
        const auto handOver = [&shared, &batch] {
            {
                const std::lock_guard<std::mutex> lock(shared.Lock);
                std::move(batch.begin(), batch.end(), std::back_inserter(shared.Rows));
            }
            batch.clear();
            shared.Ready.notify_one();
        };
        try {
            TRecordStore::TRowBuilder packer;
            while (!shared.Stop && !FStatement->Eof()) {
                PackRow(packer);
                batch.push_back(TRecordStore::Pack(packer));
                if (batch.size() >= RowsHandedOver)
                    handOver();
                if (!FStatement->Open())
                    break;
                FStatement->Next();
            }
            handOver();
        } catch (...) {
            // The rows fetched before the error are handed over first.
            const std::lock_guard<std::mutex> lock(shared.Lock);
            std::move(batch.begin(), batch.end(), std::back_inserter(shared.Rows));
            shared.Error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(shared.Lock);
            shared.Done = true;
        }
        shared.Ready.notify_one();
    });
    const auto stop = [&] {
        shared.Stop = true;
        if (worker.joinable())
            worker.join();
    };
    // Also when `row` fails: the worker stops after the fetch it is in.
    const TScopeGuard join(stop);
    std::vector<TRecordStore::TRow> arrived;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(shared.Lock);
            shared.Ready.wait(lock, [&shared] { return shared.Done || !shared.Rows.empty(); });
            if (shared.Rows.empty()) {
                if (shared.Error)
                    std::rethrow_exception(shared.Error);
                break;
            }
            arrived.swap(shared.Rows);
        }
        for (TRecordStore::TRow &fetched : arrived) {
            Records().Append(std::move(fetched));
            SetCurrentPosition(RecordCount() - 1);
            row();
        }
        arrived.clear();
    }
    stop();
    FStatement->Close();
    closeOnError.Dismiss();
    First();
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
