#pragma once

#include "platform/db/IBDatabase.h"
#include "platform/db/IBTransaction.h"
#include "support/TempDir.h"

#include <QString>

namespace tptest {

// A fresh embedded database with the table ITEMS holding one column of every
// type the dataset layer maps, and four rows (the fourth all NULL but its ID).
// Its default transaction (read committed, as the program's) is not started;
// the connection is closed.
class ItemsDatabase {
public:
    ItemsDatabase();

    tp::TIBDatabase &Db() { return FDb; }
    tp::TIBTransaction &Tr() { return FTr; }
    // Runs `sql` in a transaction of its own, committed at once (connecting first).
    void Exec(const QString &sql);

private:
    TempDir FDir;
    tp::TIBDatabase FDb;
    tp::TIBTransaction FTr;
};

} // namespace tptest
