#pragma once

#include "support/EmbeddedDatabase.h"
#include "support/FrameworkTables.h"

#include <QString>

namespace tptest {

// A fresh embedded database with the login's tables and sample users (and
// the web users when asked). It is the framework's connection while the
// object lives, for a login into system "HOT" on 15 March 2024 with the
// built-in language 1; when it goes, the session, the login's seams and the
// global translator's built-in texts are reset.
class LoginDatabase {
public:
    explicit LoginDatabase(TFrameworkTables tables = TFrameworkTables::Login);
    ~LoginDatabase();
    LoginDatabase(const LoginDatabase &) = delete;
    LoginDatabase &operator=(const LoginDatabase &) = delete;

    tp::TIBDatabase &Db() { return FBase.Db(); }
    QString Path() const { return FBase.Path(); }
    void Exec(const QString &sql) { FBase.Exec(sql); }
    // The first column of the first row as text ("<none>" without a row).
    QString Value(const QString &sql);
    // The program versions table (HOTVHY), empty: windows read it for their caption.
    void AddVersionTable();
    // The fixture's attachment folders of the systems, and that of "HOT" at
    // `folder`.
    void AddAttachmentFolders(const QString &folder);

private:
    EmbeddedDatabase FBase;
};

} // namespace tptest
