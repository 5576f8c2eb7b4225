/*
 * Keeps the registry as one text file per root. Each public call loads the whole root file into a
 * Hive, finds or creates the key path, changes it, and saves the file again, so between calls only
 * the open key's path and the read-only flag are kept. Values are stored as "T:data" text, built
 * by Encode and parsed by Decode into a Value. Paths are normalised by dropping empty
 * "\"-separated parts and are matched ignoring letter case.
 */
#include "tallyport/platform/sys/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace tp {

struct TRegistry::Value {
    // Decode also gives '?' for data with an unknown prefix or a bad integer; the typed readers
    // reject that as another type, while ValueExists counts it as present.
    char Type = 0; // 0 missing, 'S' string, 'I' integer, 'B' binary
    QString Text;
    int Integer = 0;
    QByteArray Bytes;
};

namespace {

// One root's file: "[key path]" lines, each followed by its "name=T:data"
// lines. Names and texts escape "\", "=", "[" and line breaks so that every
// line stays one line and is read back exactly.
struct Hive {
    // Parents are separate Key entries in Keys, each holding its full normalised path, not nested
    // keys.
    struct Key {
        QString Path;
        QList<std::pair<QString, QString>> Values; // name, "T:data"
    };
    QList<Key> Keys;

    static QString Normalise(const QString &path)
    {
        // For example, "\Software\\Tp\" becomes "Software\Tp", so leading, doubled and trailing
        // separators make no difference.
        return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
    }

    Key *Find(const QString &path)
    {
        const QString wanted = Normalise(path);
        for (Key &key : Keys)
            if (key.Path.compare(wanted, Qt::CaseInsensitive) == 0)
                return &key;
        return nullptr;
    }

    // Adds each missing ancestor before the key itself: "A\B\C" on an empty hive appends "A",
    // "A\B" and "A\B\C" in that order. An empty path gives the root key, whose Path is empty and
    // which is put first in the list.
    Key &Create(const QString &path)
    {
        const QStringList parts = Normalise(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        QString sofar;
        for (const QString &part : parts) {
            sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('\\') + part;
            if (!Find(sofar))
                Keys.append(Key{sofar, {}});
        }
        if (Key *key = Find(sofar))
            return *key;
        Keys.prepend(Key{QString(), {}});
        return Keys.first();
    }

    // For example, "a=b" is written as "a\=b", and a line break becomes the two characters "\n".
    // Escaping "[" keeps a value line from being taken as a header on load.
    static QString Escape(const QString &text)
    {
        QString out;
        for (QChar c : text) {
            if (c == QLatin1Char('\n'))
                out += QStringLiteral("\\n");
            else if (c == QLatin1Char('\r'))
                out += QStringLiteral("\\r");
            else if (c == QLatin1Char('\\') || c == QLatin1Char('=') || c == QLatin1Char('['))
                out += QLatin1Char('\\') + c;
            else
                out += c;
        }
        return out;
    }

    // Reads an escaped text up to an unescaped "=" (or the end); returns the
    // position after it.
    static qsizetype Unescape(const QString &line, qsizetype from, QString &out, bool stopAtEquals)
    {
        qsizetype i = from;
        for (; i < line.size(); ++i) {
            QChar c = line[i];
            // After a backslash, "n" and "r" give line breaks and any other character is taken
            // literally, so "\=" yields "=" without ending the name; a lone backslash at the very
            // end is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                QChar n = line[++i];
                out += n == QLatin1Char('n') ? QLatin1Char('\n') : n == QLatin1Char('r') ? QLatin1Char('\r') : n;
            } else if (stopAtEquals && c == QLatin1Char('=')) {
                return i + 1;
            } else {
                out += c;
            }
        }
        // A line without "=" gives the whole line as the name; the data read from this end
        // position is then empty and decodes as '?'.
        return i;
    }

    bool Load(const QString &fileName)
    {
        Keys.clear();
        QFile file(fileName);
        // A missing file counts as an empty hive and as success, so the first write creates the
        // file; only a file that exists but cannot be opened fails.
        if (!file.exists())
            return true;
        if (!file.open(QIODevice::ReadOnly))
            return false;
        Key *current = nullptr;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // A header is any line that both begins with "[" and ends with "]"; "[]" stands for
            // the root key.
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                QString path;
                Unescape(line.mid(1, line.size() - 2), 0, path, false);
                current = &Create(path);
            } else if (!line.isEmpty()) {
                QString name, data;
                Unescape(line, Unescape(line, 0, name, true), data, false);
                // Value lines before any header belong to the root key.
                if (!current)
                    current = &Create(QString());
                current->Values.append({name, data});
            }
        }
        return true;
    }

    bool Save(const QString &fileName) const
    {
        // The root's folder may not exist yet, so it is created first. QSaveFile only replaces the
        // old file on commit, so a failed save leaves the old file as it was.
        if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
            return false;
        QString text;
        for (const Key &key : Keys) {
            text += QLatin1Char('[') + Escape(key.Path) + QStringLiteral("]\n");
            for (const auto &[name, data] : key.Values)
                text += Escape(name) + QLatin1Char('=') + Escape(data) + QLatin1Char('\n');
        }
        QSaveFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    }

    // Matches ignoring letter case and returns the first match, or -1 when no name matches.
    static qsizetype IndexOf(const Key &key, const QString &name)
    {
        for (qsizetype i = 0; i < key.Values.size(); ++i)
            if (key.Values[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

QString RootName(TRootKey rootKey)
{
    switch (rootKey) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_CURRENT_USER:
        // The current user's name is returned after the switch, so every path through the function
        // returns a value.
        break;
    }
    return QStringLiteral("HKEY_CURRENT_USER");
}

} // namespace

TRegistry::TRegistry(TRootKey rootKey) : FRootKey(rootKey) {}

// For example, the integer 42 becomes "I:42" and the bytes 01 FF become "B:01ff"; type 0 and any
// other type are written as strings.
QString TRegistry::Encode(const Value &value)
{
    switch (value.Type) {
    case 'I':
        return QStringLiteral("I:") + QString::number(value.Integer);
    case 'B':
        return QStringLiteral("B:") + QString::fromLatin1(value.Bytes.toHex());
    default:
        return QStringLiteral("S:") + value.Text;
    }
}

TRegistry::Value TRegistry::Decode(const QString &data)
{
    Value value;
    const QString body = data.mid(2);
    if (data.startsWith(QStringLiteral("I:"))) {
        bool ok = false;
        // "I:abc" fails toInt and gives '?', not an integer.
        value.Integer = body.toInt(&ok);
        value.Type = ok ? 'I' : '?';
    } else if (data.startsWith(QStringLiteral("B:"))) {
        value.Type = 'B';
        value.Bytes = QByteArray::fromHex(body.toLatin1());
    } else if (data.startsWith(QStringLiteral("S:"))) {
        value.Type = 'S';
        value.Text = body;
    } else {
        value.Type = '?';
    }
    return value;
}

void TRegistry::SetRootKey(TRootKey rootKey)
{
    // The open path belongs to the old root's file, so the key is closed before the root changes.
    CloseKey();
    FRootKey = rootKey;
}

QString TRegistry::RootFile(TRootKey rootKey)
{
    // When set, the variable holds every root: "/tmp/r" gives "/tmp/r/HKEY_LOCAL_MACHINE.reg".
    QString folder = qEnvironmentVariable("TP_REGISTRY_ROOT");
    if (folder.isEmpty())
        folder = rootKey == HKEY_CURRENT_USER
                     ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/tallyport/registry")
                     : QStringLiteral("/etc/xdg/tallyport/registry");
    return folder + QLatin1Char('/') + RootName(rootKey) + QStringLiteral(".reg");
}

QString TRegistry::Resolve(const QString &key) const
{
    // A key is relative only while one is open: with "Software\Tp" open, "Opts" gives
    // "Software\Tp\Opts". "\Opts", or any key while none is open, starts from the root.
    if (!key.startsWith(QLatin1Char('\\')) && FKeyOpen)
        return Hive::Normalise(FCurrentPath + QLatin1Char('\\') + key);
    return Hive::Normalise(key);
}

bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const QString path = Resolve(key);
    Hive hive;
    if (!hive.Load(RootFile(FRootKey)))
        return false;
    const Hive::Key *found = hive.Find(path);
    if (!found) {
        if (!canCreate)
            return false;
        found = &hive.Create(path);
        // The new key is saved at once, so other objects on the same root see it.
        if (!hive.Save(RootFile(FRootKey)))
            return false;
    }
    // The stored path is kept, so its letter case follows the file, not the argument.
    FCurrentPath = found->Path;
    FKeyOpen = true;
    // Every open clears the read-only flag; OpenKeyReadOnly sets it again afterwards.
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    if (!OpenKey(key, false))
        return false;
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    FCurrentPath.clear();
    FKeyOpen = false;
    FReadOnly = false;
}

bool TRegistry::KeyExists(const QString &key) const
{
    Hive hive;
    return hive.Load(RootFile(FRootKey)) && hive.Find(Resolve(key));
}

TRegistry::Value TRegistry::Read(const QString &name) const
{
    Hive hive;
    // A failed load leaves the hive empty, so the value then reads as missing; with no key open,
    // the empty path finds the root key.
    hive.Load(RootFile(FRootKey));
    if (const Hive::Key *key = hive.Find(FCurrentPath)) {
        const qsizetype index = Hive::IndexOf(*key, name);
        if (index >= 0)
            return Decode(key->Values[index].second);
    }
    return Value();
}

void TRegistry::Write(const QString &name, const Value &value)
{
    Hive hive;
    bool saved = false;
    if (!FReadOnly && hive.Load(RootFile(FRootKey))) {
        // Create returns the open key, adding it and its parents again if the file no longer holds
        // them.
        Hive::Key &key = hive.Create(FCurrentPath);
        const qsizetype index = Hive::IndexOf(key, name);
        if (index >= 0)
            key.Values[index].second = Encode(value);
        else
            key.Values.append({name, Encode(value)});
        saved = hive.Save(RootFile(FRootKey));
    }
    // A read-only key, an unreadable file and a failed save all end in this exception.
    if (!saved)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

bool TRegistry::ValueExists(const QString &name) const
{
    return Read(name).Type != 0;
}

bool TRegistry::DeleteValue(const QString &name)
{
    Hive hive;
    if (FReadOnly || !hive.Load(RootFile(FRootKey)))
        return false;
    Hive::Key *key = hive.Find(FCurrentPath);
    const qsizetype index = key ? Hive::IndexOf(*key, name) : -1;
    // Returns false for a missing key or name, as it does for a read-only key.
    if (index < 0)
        return false;
    key->Values.removeAt(index);
    return hive.Save(RootFile(FRootKey));
}

QString TRegistry::ReadString(const QString &name) const
{
    const Value value = Read(name);
    // A missing value gives an empty text, but a '?' value raises.
    if (value.Type != 0 && value.Type != 'S')
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.Text;
}

void TRegistry::WriteString(const QString &name, const QString &text)
{
    Value value;
    value.Type = 'S';
    value.Text = text;
    Write(name, value);
}

int TRegistry::ReadInteger(const QString &name) const
{
    const Value value = Read(name);
    // Unlike ReadString, a missing value raises here.
    if (value.Type == 0)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (value.Type != 'I')
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.Integer;
}

void TRegistry::WriteInteger(const QString &name, int integer)
{
    Value value;
    value.Type = 'I';
    value.Integer = integer;
    Write(name, value);
}

QByteArray TRegistry::ReadBinaryData(const QString &name) const
{
    const Value value = Read(name);
    if (value.Type == 0)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (value.Type != 'B')
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.Bytes;
}

void TRegistry::WriteBinaryData(const QString &name, const QByteArray &bytes)
{
    Value value;
    value.Type = 'B';
    value.Bytes = bytes;
    Write(name, value);
}

} // namespace tp
