/*
 * Decodes entries of the program's string table into plain text. Each entry's 3-byte tag sets the
 * kind and version on the one global store, and the kind chooses between the exe-string reveal and
 * RSA-OAEP decryption with a private key loaded from protected resources. Because reading a tag
 * changes that shared state before decoding, a recursive lock serialises each decode. The file
 * also builds the machine-local password piece from a registry value.
 */
#include "tallyport/core/MVRSACrypt.h"

#include "tallyport/core/ExeStringCipher.h"
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/sys/Registry.h"
#include "tallyport/platform/sys/Resources.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <string_view>

namespace tp {

// EVP_PKEY_free accepts null, so a key that never loaded is destroyed without harm.
struct TMVRSACrypt::TKey {
    EVP_PKEY *Key = nullptr;
    ~TKey() { EVP_PKEY_free(Key); }
};

namespace {

// Made lazily by Global and dropped by ResetGlobal, both under StoreLock.
std::unique_ptr<TMVRSACrypt> GlobalStore;
// The login connects on a thread of its own while windows may ask for
// entries: the one instance, whose kind and version change with every
// entry decoded, serves one caller at a time.
QRecursiveMutex StoreLock;

// The string table is a run of records: the id as a little-endian 16-bit
// number, the length in one byte, then that many bytes of the entry.
bool LoadStringEntry(int index, QByteArray &entry)
{
    const QByteArray table = ResourceData(QStringLiteral("STRINGTABLE"));
    const auto byte = [&table](qsizetype at) { return static_cast<unsigned char>(table[at]); };
    // A record needs its 3 header bytes; one whose length runs past the table ends the scan as not
    // found. Bytes 0x21 0x4E 0x05 give id 0x4E21 = 20001 with 5 entry bytes. With duplicate ids
    // the first one wins.
    for (qsizetype at = 0; at + 3 <= table.size();) {
        const int id = byte(at) | byte(at + 1) << 8;
        const qsizetype length = byte(at + 2);
        if (at + 3 + length > table.size())
            break;
        if (id == index) {
            entry = table.mid(at + 3, length);
            return true;
        }
        at += 3 + length;
    }
    return false;
}

QString OpenSslError(const QString &what)
{
    // Only the oldest queued error is reported; the queue is then emptied so later messages do not
    // pick up stale errors.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return what;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return what + QStringLiteral(": ") + QString::fromLatin1(text);
}

QByteArray RevealResource(const QString &name)
{
    bool found = false;
    const QByteArray payload = ResourceData(name, &found);
    if (!found)
        throw ECryptError(QStringLiteral("The key material \"%1\" is missing").arg(name));
    // A missing resource throws instead of yielding empty key material; whitespace around the
    // payload is trimmed before the reveal.
    return TExeStringCipher::Reveal(payload.trimmed());
}

} // namespace

TMVRSACrypt::TMVRSACrypt() = default;
TMVRSACrypt::~TMVRSACrypt() = default;

TMVRSACrypt &TMVRSACrypt::Global()
{
    const QMutexLocker lock(&StoreLock);
    if (!GlobalStore)
        GlobalStore = std::make_unique<TMVRSACrypt>();
    return *GlobalStore;
}

void TMVRSACrypt::ResetGlobal()
{
    const QMutexLocker lock(&StoreLock);
    GlobalStore.reset();
}

QString TMVRSACrypt::GetRSAString(int Index)
{
    QByteArray entry;
    if (!LoadStringEntry(Index, entry))
        return QString();
    // The first 3 bytes are the tag and the rest the payload; the result is read as code page
    // 1250.
    return FromCp1250(DoDecrypt(entry.left(3), entry.mid(3)));
}

QByteArray TMVRSACrypt::DoDecrypt(const QByteArray &StrVersion, const QByteArray &StrInput)
{
    const QMutexLocker lock(&StoreLock);
    // Global takes StoreLock again on the same thread, which works only because the mutex is
    // recursive.
    TMVRSACrypt &store = Global();
    // An empty tag returns empty and leaves the kind and version untouched.
    if (StrVersion.isEmpty())
        return QByteArray();
    // The kind is set before the version, and each change may call LoadKeys, so a key load failure
    // throws with the kind already changed.
    if (StrVersion[0] == 'a')
        store.SetCryptType(ctExeString);
    else if (StrVersion[0] == 'b')
        store.SetCryptType(ctCreditCard);
    // Only the two characters after the kind letter are compared; any other value keeps the
    // previous version.
    const QByteArray version = StrVersion.mid(1, 2);
    if (version == "01")
        store.SetCryptVersion(cv01);
    else if (version == "02")
        store.SetCryptVersion(cv02);
    // Until a known kind letter has been seen, the kind is ctNone and the result is empty.
    switch (store.FCryptType) {
    case ctExeString:
        return TExeStringCipher::Reveal(StrInput);
    case ctCreditCard:
        return store.Decrypt(StrInput);
    case ctNone:
        break;
    }
    return QByteArray();
}

void TMVRSACrypt::SetCryptType(TCryptType value)
{
    // An unchanged value skips the reload, so keys are read once per change into ctCreditCard with
    // cv01.
    if (value == FCryptType)
        return;
    FCryptType = value;
    LoadKeys();
}

void TMVRSACrypt::SetCryptVersion(TCryptVersion value)
{
    if (value == FCryptVersion)
        return;
    FCryptVersion = value;
    LoadKeys();
}

void TMVRSACrypt::LoadKeys()
{
    // For any other combination, the keys and loaded flags stay as they were.
    if (FCryptType != ctCreditCard || FCryptVersion != cv01)
        return;
    // The flags are cleared first, so a throw partway through leaves the failed key marked as not
    // loaded.
    FPublicKeyLoaded = false;
    FPrivateKeyLoaded = false;
    const QByteArray passPhrase = RevealResource(QStringLiteral("RSAPASS"));
    const auto read = [&passPhrase](const QByteArray &pem, bool isPrivate) {
        auto key = std::make_unique<TKey>();
        BIO *bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
        // With a null callback, OpenSSL takes the user-data pointer as the pass phrase of an
        // encrypted PEM; the cast only suits its non-const parameter.
        auto *phrase = const_cast<char *>(passPhrase.constData());
        key->Key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, phrase)
                             : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, phrase);
        // The BIO is freed before the failure check, so a throw does not leak it.
        BIO_free(bio);
        if (!key->Key)
            throw ECryptError(OpenSslError(isPrivate ? QStringLiteral("The private key cannot be loaded")
                                                     : QStringLiteral("The public key cannot be loaded")));
        return key;
    };
    FPublicKey = read(RevealResource(QStringLiteral("RSAPUBLIC")), false);
    FPublicKeyLoaded = true;
    FPrivateKey = read(RevealResource(QStringLiteral("RSAPRIVATE")), true);
    FPrivateKeyLoaded = true;
}

QByteArray TMVRSACrypt::Decrypt(const QByteArray &input) const
{
    if (!FPrivateKeyLoaded)
        throw ECryptError(QStringLiteral("No private key is loaded to decrypt with"));
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new(FPrivateKey->Key, nullptr);
    QByteArray output;
    size_t length = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(input.constData());
    // A two-pass call: the first gets an upper bound for the length, the second writes and reports
    // the actual length, to which the output is shrunk.
    bool ok = context && EVP_PKEY_decrypt_init(context) > 0
              && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0
              && EVP_PKEY_decrypt(context, nullptr, &length, in, static_cast<size_t>(input.size())) > 0;
    if (ok) {
        output.resize(static_cast<qsizetype>(length));
        ok = EVP_PKEY_decrypt(context, reinterpret_cast<unsigned char *>(output.data()), &length, in,
                              static_cast<size_t>(input.size())) > 0;
        output.resize(static_cast<qsizetype>(length));
    }
    // Freed on both paths before any throw.
    EVP_PKEY_CTX_free(context);
    if (!ok)
        throw ECryptError(OpenSslError(QStringLiteral("The RSA entry cannot be decrypted")));
    return output;
}

QString ReadHiddenPasswordPart()
{
    // Tables of this installation: the initial text, the substitution of the
    // printable characters "!" to "~", the positions chosen and the alphabet of
    // the piece. Together with the registry value they make the piece, which is
    // never stored whole.
    static constexpr char Initial[] = "Qw7#pL";
    static constexpr std::string_view Substitution =
        "pL/.D;?c5Th}2aomy1~>zqGtVH*)6Z$bd&(74<0\\Y\"NRE`X@8J[FrwxSs^kQ'M=AnOvKW,{gi9-feU:|C#IP]lu3!%B_+j";
    static constexpr std::string_view Alphabet = "avN9GxRjTYOcDJwLu1PnKUkoqX3I4sihSb8F5rm0AtE7HeyW2Q6fZpCgzVMBld";
    static constexpr int Chosen[9] = {2, 0, 5, 3, 1, 4, 0, 5, 2};
    static_assert(Substitution.size() == 94 && Alphabet.size() == 62);

    TRegistry registry(HKEY_CLASSES_ROOT);
    // The second argument creates the key when it is absent.
    if (!registry.OpenKey(QStringLiteral("Software\\System\\AddOn"), true))
        return QString();
    // Without the value, six zero bytes are used; a shorter value keeps the tail of Initial, and a
    // longer one is cut at 6 bytes.
    QByteArray bytes(6, '\0');
    if (registry.ValueExists(QStringLiteral("ISDN"))) {
        bytes = QByteArray(Initial);
        const QByteArray value = registry.ReadBinaryData(QStringLiteral("ISDN"));
        bytes.replace(0, qMin<qsizetype>(6, value.size()), value.left(6));
    }
    QByteArray text(6, '\0');
    for (int i = 0; i < 6; ++i) {
        // The byte is offset by 11 + 7*i modulo 94 into the range 33 to 126 and then mapped
        // through Substitution; a zero byte at i = 0 gives 44, which is index 11.
        const int shifted = 33 + (static_cast<unsigned char>(bytes[i]) + 11 + 7 * i) % 94;
        text[i] = Substitution[static_cast<size_t>(shifted - 33)];
    }
    QString piece;
    // Nine characters; each combines a chosen position with its right neighbour (position 5 wraps
    // to 0) as here*31 + next, taken modulo 62, as an index into Alphabet.
    for (int position : Chosen) {
        const int here = static_cast<unsigned char>(text[position]);
        const int next = static_cast<unsigned char>(text[(position + 1) % 6]);
        piece += QLatin1Char(Alphabet[static_cast<size_t>((here * 31 + next) % 62)]);
    }
    return piece;
}

} // namespace tp
