#pragma once

#include "support/EmbeddedDatabase.h"

#include <QString>

namespace tptest {

// A fresh embedded database with the suite's common schema (HOTSYS) and the
// framework's settings and translation tables (HOTAKI, HOTTEN, HOTTRL). It
// is the framework's connection while the object lives; the session state
// (translation switch, language, workstation) is reset when it goes.
class SettingsDatabase {
public:
    SettingsDatabase();
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase &) = delete;
    SettingsDatabase &operator=(const SettingsDatabase &) = delete;

    tp::TIBDatabase &Db() { return FBase.Db(); }
    // Runs a statement in a transaction of its own, committed.
    void Exec(const QString &sql) { FBase.Exec(sql); }
    // The first column of the first row as text ("<none>" without a row).
    QString Value(const QString &sql);

private:
    EmbeddedDatabase FBase;
};

} // namespace tptest
