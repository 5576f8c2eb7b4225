#pragma once

#include "tallyport/platform/db/IBXSQLVAR.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBHandle.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Component.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tp {


enum class TIBSQLTypes {
    SQLUnknown, SQLSelect, SQLInsert, SQLUpdate, SQLDelete, SQLDDL, SQLGetSegment, SQLPutSegment,
    SQLExecProcedure, SQLStartTransaction, SQLCommit, SQLRollback, SQLSelectForUpdate, SQLSetGenerator
};

// The SQL text with its named parameters (":NAME" outside string literals,
// quoted names and comments) replaced by "?", and the name of each "?" in order.
struct TIBParsedSQL {
    QString sql;
    QStringList names;
};
TIBParsedSQL ParseNamedParams(const QString &sql);

// One SQL statement on a connection and a transaction. A statement runs only in
// an active transaction; it closes its cursor when the transaction ends and
// lets go of its handle when the connection closes. Parameters are named
// (":NAME"; a name used twice is one parameter); Params(i) lists each name once.
//
// The statement belongs to the thread of its connection. Another thread may
// execute it and fetch its rows while that thread leaves it alone; a lost
// connection found there is only raised, and the connection's thread lets go
// of the connection (TIBDatabase::ConnectionLost).
class TIBSQL : public TComponent {
    Q_OBJECT
public:
    explicit TIBSQL(QObject *owner = nullptr);
    ~TIBSQL() override;

    TIBDatabase *Database() const { return FDatabase; }
    // Also takes the connection's default transaction when none is set.
    void SetDatabase(TIBDatabase *database);
    TIBTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(TIBTransaction *transaction);
    QString SQL() const { return FSQL; }
    // A new text frees the prepared statement.
    void SetSQL(const QString &sql);
    // Off: the text goes to the engine as it is (procedure bodies use ":name" themselves).
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool value);
    // On (the default): executing a select fetches its first row.
    bool GoToFirstRecordOnExecute() const { return FGoToFirstRecordOnExecute; }
    void SetGoToFirstRecordOnExecute(bool value) { FGoToFirstRecordOnExecute = value; }

    void Prepare();
    bool Prepared() const { return FHandle.Assigned(); }
    TIBSQLTypes SQLType() const { return FSQLType; }
    // Runs the statement (preparing it first when needed). A select opens its
    // cursor; an executed procedure (or a statement with a returning clause)
    // leaves its one row in Fields.
    void ExecQuery();
    // Fetches the next row; false at the end of the data.
    bool Next();
    bool Eof() const { return FEof; }
    bool Open() const { return FCursorOpen; }
    // Closes the cursor; the statement stays prepared.
    void Close();
    // Closes and frees the prepared statement.
    void FreeHandle();
    // Rows inserted, updated or deleted by the last execution (all three for an
    // executed procedure); -1 for other statements.
    int RowsAffected() const;

    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TIBXSQLVAR &Fields(int index) const;
    // Letter case ignored; raises for an unknown name.
    TIBXSQLVAR &FieldByName(const QString &name) const;
    // -1 for an unknown name.
    int FieldIndex(const QString &name) const;

    // Parameters need a prepared statement: they prepare it when asked for.
    int ParamCount();
    TIBXSQLVAR &Params(int index);
    TIBXSQLVAR &ParamByName(const QString &name);

signals:
    // The statement is about to let go of its cursor or its handle because its
    // transaction ends or its connection closes: whoever fetches its rows on
    // another thread stops that first.
    void BeforeRelease();

private:
    void CheckReady() const;
    void Describe(bool output, const QStringList &names);
    void ReadStatementType();
    void OnTransactionEnding();
    void OnDisconnecting();
    QString TraceName() const;

    QPointer<TIBDatabase> FDatabase;
    QPointer<TIBTransaction> FTransaction;
    QString FSQL;
    bool FParamCheck = true;
    bool FGoToFirstRecordOnExecute = true;
    TIBHandle FHandle;
    TIBSQLTypes FSQLType = TIBSQLTypes::SQLUnknown;
    bool FCursorOpen = false;
    bool FEof = true;
    std::vector<std::unique_ptr<TIBXSQLVAR>> FFields;
    std::vector<std::unique_ptr<TIBXSQLVAR>> FParamVars; // one per "?"
    std::vector<TIBXSQLVAR *> FParams;                   // one per name
    std::unique_ptr<char[]> FOutDA;
    std::unique_ptr<char[]> FInDA;
};

} // namespace tp
