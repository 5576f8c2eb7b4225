#pragma once

#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/db/IBSQL.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/Variant.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tptest {

// A fresh database file in a temporary folder, opened with the embedded engine
// as SYSDBA with lc_ctype=UTF8, with a default transaction not yet started.
class EmbeddedDatabase {
public:
    explicit EmbeddedDatabase(const QString &fileName = QStringLiteral("test.fdb"));
    QString Path() const { return FPath; }
    const TempDir &Dir() const { return FDir; }
    QStringList Login() const;
    tp::TIBDatabase &Db() { return FDb; }
    tp::TIBTransaction &Tr() { return FTr; }
    // Runs `sql` in a transaction of its own, committed at once (connecting
    // first when closed). The text goes to the engine as written, so
    // procedure bodies may use ":NAME".
    void Exec(const QString &sql);
    // The first column of the first row of `sql`, read in a transaction of its
    // own: Empty when there is no row, Null for NULL.
    tp::Variant Value(const QString &sql);

private:
    void Run(const QString &sql, const std::function<void(tp::TIBSQL &)> &read);

    TempDir FDir;
    QString FPath;
    tp::TIBDatabase FDb;
    tp::TIBTransaction FTr;
};

} // namespace tptest
