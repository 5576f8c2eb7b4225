#pragma once

#include "support/EmbeddedDatabase.h"
#include "support/FrameworkTables.h"

#include <QString>

namespace tptest {

// A fresh embedded database with the framework tables the session routines
// use (HOTUSR, HOTPRM with its generator; the login's tables when asked) and
// a small table ITEMS: (1, 'x', '  A  '), (2, 'y', NULL). It is the
// framework's connection while the object lives; the session state is reset
// when it goes.
class FrameworkDatabase {
public:
    explicit FrameworkDatabase(TFrameworkTables tables = TFrameworkTables::Session);
    ~FrameworkDatabase();
    FrameworkDatabase(const FrameworkDatabase &) = delete;
    FrameworkDatabase &operator=(const FrameworkDatabase &) = delete;

    tp::TIBDatabase &Db() { return FBase.Db(); }
    const TempDir &Dir() const { return FBase.Dir(); }
    // Runs a statement in a transaction of its own, committed.
    void Exec(const QString &sql) { FBase.Exec(sql); }
    // The first column of the first row as text, read in a transaction of its
    // own ("<none>" when there is no row, "<null>" for NULL).
    QString Value(const QString &sql);

private:
    EmbeddedDatabase FBase;
};

} // namespace tptest
