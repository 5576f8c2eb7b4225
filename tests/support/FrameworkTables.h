#pragma once

namespace tp {
class TIBDatabase;
}

namespace tptest {

// Which of the framework's fixture tables a database gets.
enum class TFrameworkTables {
    // HOTUSR and HOTPRM with its generator.
    Session,
    // Also the suite's common tables, the settings and translation tables and
    // the login's tables with their sample users, rights and shortcuts.
    Login,
    // Also the web users (DOTUSE) and the employees' links to them.
    LoginWithWebUsers,
};

// Builds the tables in the open database from tests/fixtures.
void AddFrameworkTables(tp::TIBDatabase &db, TFrameworkTables tables);
// Adds the start screen's tables (versions, favourites, workstations) to a
// database with the login's tables.
void AddStartScreenTables(tp::TIBDatabase &db);

} // namespace tptest
