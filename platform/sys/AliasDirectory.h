#pragma once

#include <QString>
#include <QStringList>

namespace tp {

// The database aliases of the installation: a named alias carries parameter
// lines such as "SERVER NAME=host:/path/db.fdb". They live in an ini-style
// file, one section per alias:
//
//     [HOTDAT]
//     SERVER NAME=dbhost:/data/hotel.fdb
//
// The file is $TP_ALIAS_FILE when that is set; otherwise
// ~/.config/tallyport/aliases.conf when it exists, else
// /etc/tallyport/aliases.conf. No file means no aliases. Alias and parameter
// names ignore letter case.
class TAliasDirectory {
public:
    TAliasDirectory();
    explicit TAliasDirectory(const QString &fileName);

    static QString DefaultFile();
    QString FileName() const { return FFileName; }

    bool IsAlias(const QString &name) const;
    // The alias's "KEY=value" lines in file order; empty for an unknown alias.
    QStringList GetAliasParams(const QString &name) const;
    // One parameter of the alias; empty when the alias or the key is missing.
    QString AliasParam(const QString &name, const QString &key) const;

private:
    QString FFileName;
};

} // namespace tp
