#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tp {

enum TCryptType { ctNone, ctExeString, ctCreditCard };
enum TCryptVersion { cvNone, cv01, cv02 };

// A failure of the key material or of the RSA layer.
class ECryptError : public Exception {
public:
    using Exception::Exception;
};

// The protected credential store. The program's string table (the resource
// "STRINGTABLE") holds entries by numeric id, each a 3-character tag ("a" or
// "b" for the kind, "01" or "02" for the version) and a protected payload;
// the store turns them back into plain text on request. The key material of
// the RSA entries is itself kept in protected form (resources "RSAPUBLIC",
// "RSAPRIVATE" and its pass phrase "RSAPASS"). The class operations may be
// called from any thread.
class TMVRSACrypt {
public:
    TMVRSACrypt();
    ~TMVRSACrypt();
    TMVRSACrypt(const TMVRSACrypt &) = delete;
    TMVRSACrypt &operator=(const TMVRSACrypt &) = delete;

    // The one instance of the program, created on first use.
    static TMVRSACrypt &Global();
    // Frees the global instance (tests start afresh with it).
    static void ResetGlobal();

    // The plain text of entry `Index` (code page 1250), empty when the table lacks it.
    static QString GetRSAString(int Index);
    // Decodes `StrInput` as the kind and version its tag names; a tag letter
    // or version it does not know keeps the kind or version of the previous call.
    static QByteArray DoDecrypt(const QByteArray &StrVersion, const QByteArray &StrInput);

    TCryptType CryptType() const { return FCryptType; }
    TCryptVersion CryptVersion() const { return FCryptVersion; }
    // A change (re)loads the key material when the kind and version become
    // ctCreditCard and cv01; a failure to load raises ECryptError.
    void SetCryptType(TCryptType value);
    void SetCryptVersion(TCryptVersion value);
    bool PublicKeyLoaded() const { return FPublicKeyLoaded; }
    bool PrivateKeyLoaded() const { return FPrivateKeyLoaded; }

private:
    struct TKey;
    void LoadKeys();
    QByteArray Decrypt(const QByteArray &input) const;

    TCryptType FCryptType = ctNone;
    TCryptVersion FCryptVersion = cvNone;
    bool FPublicKeyLoaded = false;
    bool FPrivateKeyLoaded = false;
    std::unique_ptr<TKey> FPublicKey;
    std::unique_ptr<TKey> FPrivateKey;
};

// The machine-local piece of the database password (9 characters), built from
// the binary value "ISDN" of the classes root's key "Software\System\AddOn";
// empty when that key can be neither opened nor created.
QString ReadHiddenPasswordPart();

} // namespace tp
