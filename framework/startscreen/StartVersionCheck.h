#pragma once

#include <QString>
#include <functional>

namespace tp {

class TIBTransaction;

// What TStartVersionCheck::IsVersionOK answers.
enum TVersionCheckResult : int {
    vcGoOn = 0,
    vcStop = 1,
    // The user goes on with a program older than required.
    vcWrongVersion = 2,
    // The user goes on after accepting a database patch newer than the registered one.
    vcNewerPatch = 3,
};

// B's part minus A's part at the first part that differs, the texts split at
// "." and each part read as an integer (0 when it is none); 0 when every part
// both texts have agrees, so "7.6" and "7.6.1" are equal.
int CompareVersions(const QString &a, const QString &b);

// One string of a program file's version record: `which` counts from 1 the
// names CompanyName, FileDescription, FileVersion, InternalName,
// LegalCopyright, LegalTradeMarks, OriginalFilename, ProductName,
// ProductVersion, Comments, Author. Our files' record holds the version
// numbers only: FileVersion and ProductVersion give them, the rest is empty,
// and so is everything of a file without a record.
QString VersionInformation(const QString &fileName, int which);

// The start screen's version checks, run once after the login: the version
// text of the about box, the database client against the server, and the
// program's version against the one the system requires and the newest one
// registered in HOTVHY, registering a newer one. Starts with an outdated
// program or a newer patch are written to HOTNPL.
class TStartVersionCheck {
public:
    TStartVersionCheck();
    ~TStartVersionCheck();
    TStartVersionCheck(const TStartVersionCheck &) = delete;
    TStartVersionCheck &operator=(const TStartVersionCheck &) = delete;

    // What the checks are told of the running program: its file's version
    // and path (the running program's unless set otherwise).
    QString ProgramVersion;
    QString ProgramPath;
    // The server's version text (asked from the service manager of the
    // database's server with the database login) and the client library's
    // "major.minor". A failing server query counts as "2.5".
    std::function<QString()> ServerVersion;
    std::function<QString()> ClientVersion;
    // Called after a newer version was registered, with the system code as
    // stored (its first five characters).
    std::function<void(const QString &systemCode)> OnNewVersionRegistered;

    // The start-up steps in order; False when the program must end. Sets
    // Versio, and the session's VersionWarning and RunningVersion.
    bool Run();
    // The version text shown in the about box.
    QString Versio() const { return FVersio; }

    // The program version check alone: a TVersionCheckResult.
    int IsVersionOK();

    // The transaction of the event-log row.
    TIBTransaction *NativeTr() const { return FNativeTr; }

private:
    QString VersionText() const;
    bool ClientVersionAccepted(const QString &server, const QString &client) const;
    QString ServerGeneration() const;
    void RegisterVersion(int patch) const;
    void LogVersionEvent(const QString &remark);

    TIBTransaction *FNativeTr;
    QString FVersio;
};

} // namespace tp
