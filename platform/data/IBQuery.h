#pragma once

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Param.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace tp {

class TIBSQL;

// A dataset over one SQL statement of a Firebird connection. Opening connects
// the database and starts the transaction when needed (Transaction, or the
// database's default transaction when none is set), runs the statement with
// the values of Params and reads all its rows into memory. Params follow the
// ":NAME" parameters of the SQL text.
class TIBQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TIBQuery(QObject *owner = nullptr);
    ~TIBQuery() override;

    TIBDatabase *Database() const { return FDatabase; }
    void SetDatabase(TIBDatabase *database);
    TIBTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(TIBTransaction *transaction);
    QString SQL() const { return FSQL; }
    // Closes the query and frees the prepared statement; parameters whose
    // name stays keep their values.
    void SetSQL(const QString &sql);

    TParams &Params() { return FParams; }
    int ParamCount() const { return FParams.Count(); }
    // Raises "Parameter '<name>' not found" for a name the SQL does not use.
    TParam &ParamByName(const QString &name) { return FParams.ParamByName(name, this); }

    void Prepare();
    bool Prepared() const;
    void UnPrepare();
    // Runs a statement that returns no rows.
    void ExecSQL();
    // Rows inserted, updated or deleted by the last ExecSQL.
    int RowsAffected() const;
    // Reads the rows not yet read; the open has read them all, so an open query has none left.
    void FetchAll();
    // Opens the query as Open does, with the statement run and its rows
    // fetched on a thread of its own while this thread waits: `waiting` runs
    // here meanwhile, as rows come and at least every WaitingInterval
    // milliseconds (a window can paint). While it runs the query is not open
    // yet. It may paint and read other datasets; opening, closing, refreshing
    // or changing this query (its SQL, connection or transaction) raises
    // there, and ending the query's transaction or closing its connection
    // stops the fetch first, so that the open raises. The first error, of the
    // engine or of `waiting`, stops the fetch and is raised here with the
    // query closed; a lost connection is let go of on this thread first.
    // Stopping the fetch cancels the statement on the server when it is at
    // work there (sorting before its first row, a slow server), so an error
    // of `waiting` (the user gave up) ends the wait at once. The cancel goes
    // on the connection first; a server acts on it only once it has read what
    // the client library sent before it, which for a statement that sorts
    // before its first row is the first fetch, read at the sort's end. So when
    // the statement is still at work a moment (CancelActs) later, it is
    // cancelled through a connection of its own
    // (TIBDatabase::CancelFromAnotherConnection), and the statement ends on
    // the server within about a second, its transaction and the connection's
    // others going on untouched. Where that cannot be done (the login may not
    // delete from MON$STATEMENTS; the connection's connect, given up after
    // TIBDatabase::CancelConnectTimeout seconds whatever holds it up, or when a
    // termination signal comes in meanwhile, was given up), a warning says
    // why, and the stop waits for the statement's end, as anything else asked
    // of the connection meanwhile would. Destroying the query (or
    // its owner) in `waiting` stops the fetch too; OpenWaiting then returns
    // without touching the query.
    void OpenWaiting(const std::function<void()> &waiting);
    static constexpr int WaitingInterval = 20;
    // How long a stop waits for the cancel sent on the connection, in
    // milliseconds, before it cancels through a connection of its own: where
    // the first acts at all, it acts at once.
    static constexpr int CancelActs = 200;

    // The field definitions of the statement's result columns: text as
    // ftString (ftFixedChar for CHAR) sized in characters, integers by their
    // width with scale 0, ftBCD for scales down to 4 decimals (Size = the
    // scale), ftFloat beyond and for floating types, date, time, timestamp,
    // memo for text BLOBs and blob for the others, Boolean. Columns of other
    // types (arrays) get none; the result lists, per definition, its column.
    static std::vector<int> ColumnFieldDefs(const TIBSQL &statement, TFieldDefs &defs);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    // Its rows are read only: an edit would never reach the database.
    bool CanModify() const override { return false; }
    // Runs the statement again with the current parameter values.
    void InternalRefresh() override;

private:
    struct TFetch;

    // The current row of the statement, packed.
    void PackRow(TRecordStore::TRowBuilder &row) const;
    // Prepares the statement, sets its parameters and reads its columns.
    void DescribeColumns();
    // Runs the prepared statement and fetches its rows on a thread of its
    // own; false when `waiting` destroyed the query.
    bool FetchWaiting(const std::function<void()> &waiting);
    // Stops a fetch on the other thread (cancelling the engine call it is
    // in, see OpenWaiting) and waits for it to end.
    void StopFetching();
    TIBTransaction *EffectiveTransaction() const;
    void ActivateConnection();
    void SetStatementParams();

    QPointer<TIBDatabase> FDatabase;
    QPointer<TIBTransaction> FTransaction;
    QString FSQL;
    TParams FParams;
    TIBSQL *FStatement;
    std::vector<int> FColumns;
    // The rows are in already (OpenWaiting): the open takes them.
    bool FFetched = false;
    // The fetch under way on the other thread; null when none.
    TFetch *FFetch = nullptr;
};

} // namespace tp
