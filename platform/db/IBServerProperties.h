#pragma once

#include "tallyport/platform/db/IBError.h"
#include "tallyport/platform/db/IBHandle.h"
#include "tallyport/platform/rtl/Component.h"

#include <QString>
#include <QStringList>

namespace tp {

// What the service manager tells about its server.
struct TVersionInfo {
    QString ServerVersion;        // e.g. "LI-V3.0.11.33637 Firebird 3.0"
    QString ServerImplementation; // e.g. "Firebird/Linux/AMD/Intel/x64"
    int ServiceVersion = 0;
};

// The service manager of a server: ServerName "host" or "host/port" reaches a
// server, an empty name the local engine. Params are its own login lines
// ("user_name=...", "password=...").
class TIBServerProperties : public TComponent {
    Q_OBJECT
public:
    explicit TIBServerProperties(QObject *owner = nullptr);
    ~TIBServerProperties() override;

    QString ServerName() const { return FServerName; }
    void SetServerName(const QString &name) { FServerName = name; }
    QStringList &Params() { return FParams; }
    void SetParams(const QStringList &lines) { FParams = lines; }

    bool Active() const { return FHandle.Assigned(); }
    void Attach();
    void Detach();
    // Asks the attached service manager for its versions.
    void FetchVersionInfo();
    const TVersionInfo &VersionInfo() const { return FVersionInfo; }

    // The version text of the server that holds a database ("server:path";
    // a plain path means the local engine), asked with the login lines.
    static QString ServerVersionOf(const QString &databasePath, const QStringList &loginLines);

private:
    QString FServerName;
    QStringList FParams;
    TIBHandle FHandle;
    TVersionInfo FVersionInfo;
};

} // namespace tp
