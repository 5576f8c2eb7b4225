#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>

namespace tp {

// The registry roots the program uses.
enum TRootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

// A registry value that cannot be read or written as asked.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// The program's registry: keys with "\"-separated paths (letter case ignored)
// holding named string, integer and binary values. Each root is one file: the
// current user's under the user's configuration folder, the machine's roots
// under the system's one; TP_REGISTRY_ROOT, when set, holds all of them.
// Every call reads the file afresh and every change is saved at once, so
// several objects on the same root always agree.
class TRegistry {
public:
    explicit TRegistry(TRootKey rootKey = HKEY_CURRENT_USER);

    TRootKey RootKey() const { return FRootKey; }
    // Changing the root closes the open key.
    void SetRootKey(TRootKey rootKey);
    // The file that holds the root's keys.
    static QString RootFile(TRootKey rootKey);

    // A key not starting with "\" is relative to the open key. Creating a key
    // creates its parents too. False when the key is missing (and not to be
    // created) or cannot be created.
    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    // The open key's path, empty while none is open (values then live at the root).
    QString CurrentPath() const { return FCurrentPath; }
    bool KeyExists(const QString &key) const;

    bool ValueExists(const QString &name) const;
    bool DeleteValue(const QString &name);
    // A missing value reads as an empty text; a value of another type raises.
    QString ReadString(const QString &name) const;
    void WriteString(const QString &name, const QString &value);
    // A missing value or one of another type raises.
    int ReadInteger(const QString &name) const;
    void WriteInteger(const QString &name, int value);
    QByteArray ReadBinaryData(const QString &name) const;
    void WriteBinaryData(const QString &name, const QByteArray &value);

private:
    struct Value;
    static QString Encode(const Value &value);
    static Value Decode(const QString &data);
    Value Read(const QString &name) const;
    void Write(const QString &name, const Value &value);
    QString Resolve(const QString &key) const;

    TRootKey FRootKey;
    QString FCurrentPath;
    bool FKeyOpen = false;
    bool FReadOnly = false;
};

} // namespace tp
