#pragma once

#include <QString>
#include <memory>

namespace tp {

class TIBDatabase;

// Writes a changed password into the web users' table (DOTUSE) in the web
// users' own format, through a second connection to the suite's database
// made with the service login of the credential store.
class TDotUse {
public:
    // Opens the second connection to the database that `database` names; an
    // open error leaves the constructor as an exception.
    explicit TDotUse(const TIBDatabase &database);
    ~TDotUse();
    TDotUse(const TDotUse &) = delete;
    TDotUse &operator=(const TDotUse &) = delete;

    // Stores the digest of the password for the web user that the employee's
    // HOTALK row points to. 0 when done or when there is no such web user;
    // -1 after an error, which the simple message window has shown.
    int UpdatePassword(int alkkod, const QString &password);

    // Opens the connection, updates and closes it; a connection that cannot be
    // opened is reported like an error of the update.
    static int SyncPassword(const TIBDatabase &database, int alkkod, const QString &password);

private:
    std::unique_ptr<TIBDatabase> FConnection;
};

} // namespace tp
