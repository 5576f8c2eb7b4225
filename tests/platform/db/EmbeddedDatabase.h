#pragma once

#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBTransaction.h"
#include "platform/rtl/Variant.h"
#include "support/TempDir.h"

#include <QString>
#include <QStringList>

namespace tptest {

// A fresh database file in a temporary folder, opened with the embedded engine
// as SYSDBA with lc_ctype=UTF8, with a default transaction not yet started.
class EmbeddedDatabase {
public:
    EmbeddedDatabase();

    QString Path() const { return FPath; }
    QStringList Login() const;
    tp::TIBDatabase &Db() { return FDb; }
    tp::TIBTransaction &Tr() { return FTr; }

    // Runs `sql` in a transaction of its own, committed at once.
    void Exec(const QString &sql);
    // The first column of the first row of `sql`, read in a transaction of its own.
    tp::Variant Value(const QString &sql);

private:
    TempDir FDir;
    QString FPath;
    tp::TIBDatabase FDb;
    tp::TIBTransaction FTr;
};

} // namespace tptest
