#pragma once

#include "tallyport/platform/db/IBDatabase.h"

#include <QString>

namespace tp {

// The library's database connection: every connect adds the hidden connection
// parameter that suits the server generation, switches to SQL dialect 3 on a
// Firebird 3 server, and knows the server's version text (read once per object
// through the server's service manager with the service login of the
// credential store).
class TMVIBDatabase : public TIBDatabase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TMVIBDatabase(QObject *owner = nullptr);

    QString ServerVersion();
    bool IsFB3();

protected:
    void DoConnect() override;
    // The server version read once goes along with the settings.
    void CopySettings(const TIBDatabase &source) override;
    // Asks the service manager of the database's server for its version text.
    virtual QString FetchServerVersion();

private:
    QString FServerVersion;
};

} // namespace tp
