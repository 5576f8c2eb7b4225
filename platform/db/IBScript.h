#pragma once

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Component.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace tp {


// Runs a text of SQL statements, each ending with Terminator (";" unless set;
// "!!" lets procedure bodies hold ";"). A terminator inside a string literal,
// quoted name or comment does not end a statement; text after the last
// terminator runs as a last statement. Statements go to the engine as written
// (no named parameters). With AutoDDL (the default) a data-definition statement
// runs in a transaction of its own, committed at once and rolled back on error,
// so the next statement sees its object. Other statements run in Transaction;
// when the script had to start it, it is committed at the end (and after each
// definition, so later statements see the new object), or rolled back when a
// statement fails. The first failing statement ends the run. A transaction the
// caller started is left open for the caller to end.
class TIBScript : public TComponent {
    Q_OBJECT
public:
    explicit TIBScript(QObject *owner = nullptr);

    TIBDatabase *Database() const { return FDatabase; }
    void SetDatabase(TIBDatabase *database) { FDatabase = database; }
    TIBTransaction *Transaction() const { return FTransaction; }
    void SetTransaction(TIBTransaction *transaction) { FTransaction = transaction; }
    QString Script() const { return FScript; }
    void SetScript(const QString &script) { FScript = script; }
    QString Terminator() const { return FTerminator; }
    void SetTerminator(const QString &terminator) { FTerminator = terminator; }
    bool AutoDDL() const { return FAutoDDL; }
    void SetAutoDDL(bool value) { FAutoDDL = value; }

    void ExecuteScript();

    // The statements of `script`, split at `terminator`, trimmed, empty ones left out.
    static QStringList SplitStatements(const QString &script, const QString &terminator);

private:
    // True when it was a definition, committed on its own.
    bool ExecuteStatement(const QString &sql);

    QPointer<TIBDatabase> FDatabase;
    QPointer<TIBTransaction> FTransaction;
    QString FScript;
    QString FTerminator = QStringLiteral(";");
    bool FAutoDDL = true;
};

} // namespace tp
