// protect table PLAIN KEYDIR OUT
//     Reads PLAIN, lines "id=text" (UTF-8; "\n", "\r" and "\\" escapes; empty
//     lines and lines starting with "#" are skipped), and writes OUT, the
//     string table of the program: for each id the tag "a01" and the text in
//     protected form, or, for "id=rsa:text", the tag "b01" and the text
//     encrypted with the public key kept in KEYDIR.
// protect keys KEYDIR PASSPHRASE [BITS]
//     Makes a new RSA key pair (1536 bits unless told) and writes, in protected
//     form, its public key (rsapublic.txt), its private key encrypted with
//     PASSPHRASE (rsaprivate.txt) and the pass phrase (rsapass.txt).
//
// The string table is a run of records: the id as a little-endian 16-bit
// number, the entry's length in one byte, then the entry's bytes (code page
// 1250). An entry holds at most 255 bytes.

#include "tallyport/core/ExeStringCipher.h"
#include "tallyport/platform/rtl/Cp1250.h"
#include "tallyport/platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringList>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>

namespace {

// Every error leaves through a tp::Exception, which main catches, prints after "protect: " and
// turns into exit status 1.
[[noreturn]] void Fail(const QString &message)
{
    throw tp::Exception(message);
}

// Appends the text of the oldest error in OpenSSL's error queue, cut to fit 256 bytes, to the name
// of the failed step.
QString OpenSslFailure(const QString &what)
{
    char text[256];
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return what + QStringLiteral(": ") + QString::fromLatin1(text);
}

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot read %1").arg(name));
    return file.readAll();
}

// QSaveFile writes to a temporary file and replaces name only on commit, so a failed write leaves
// any earlier file as it was.
void WriteFile(const QString &name, const QByteArray &bytes)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("Cannot write %1").arg(name));
}

// Backslash-n gives a line feed, backslash-r a carriage return, and a backslash before any other
// character gives that character, so two backslashes give one. A backslash at the very end is
// kept.
QString Unescape(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('n') ? QLatin1Char('\n') : next == QLatin1Char('r') ? QLatin1Char('\r') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Encrypts with the PEM public key using OAEP padding. The first EVP_PKEY_encrypt call has no
// output buffer and only reports the size needed, the second fills out, and out is cut to the
// length written. The result is as long as the key's modulus: a 1536-bit key gives 192 bytes, 195
// with the tag, while a 2048-bit key gives 259, which MakeTable rejects.
QByteArray RsaEncrypt(const QByteArray &publicKeyPem, const QByteArray &plain)
{
    BIO *bio = BIO_new_mem_buf(publicKeyPem.constData(), static_cast<int>(publicKeyPem.size()));
    EVP_PKEY *key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_PKEY_CTX *context = key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr;
    const auto *in = reinterpret_cast<const unsigned char *>(plain.constData());
    size_t length = 0;
    QByteArray out;
    bool ok = context && EVP_PKEY_encrypt_init(context) > 0
              && EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0
              && EVP_PKEY_encrypt(context, nullptr, &length, in, static_cast<size_t>(plain.size())) > 0;
    if (ok) {
        out.resize(static_cast<qsizetype>(length));
        ok = EVP_PKEY_encrypt(context, reinterpret_cast<unsigned char *>(out.data()), &length, in,
                              static_cast<size_t>(plain.size())) > 0;
        out.resize(static_cast<qsizetype>(length));
    }
    // Freed on every path before any failure is thrown; freeing a null context or key does
    // nothing.
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    if (!ok)
        Fail(OpenSslFailure(QStringLiteral("RSA encryption failed")));
    return out;
}

void MakeTable(const QString &plainName, const QString &keyDir, const QString &outName)
{
    // A QMap keeps the entries ordered by id, so the table comes out in ascending id order
    // whatever the order of the lines.
    QMap<int, QByteArray> entries;
    QByteArray publicKey;
    const QStringList lines = QString::fromUtf8(ReadFile(plainName)).split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        // Lines ending in CR LF lose the CR. Line numbers in messages count from 1.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        bool ok = false;
        // Without an '=' the whole line is taken as the id, but equals < 0 rejects the line below.
        // Ids must fit the table's 16-bit field, 0 to 65535.
        const int id = line.left(equals).trimmed().toInt(&ok);
        const QString where = QStringLiteral("%1:%2").arg(plainName).arg(number + 1);
        if (equals < 0 || !ok || id < 0 || id > 0xFFFF)
            Fail(where + QStringLiteral(": expected id=text"));
        if (entries.contains(id))
            Fail(where + QStringLiteral(": id %1 given twice").arg(id));
        QString text = Unescape(line.mid(equals + 1));
        QByteArray entry;
        if (text.startsWith(QStringLiteral("rsa:"))) {
            // The public key is read and revealed once, and only when some line uses rsa:, so
            // KEYDIR is not read otherwise.
            if (publicKey.isEmpty())
                publicKey = tp::TExeStringCipher::Reveal(ReadFile(keyDir + QStringLiteral("/rsapublic.txt")).trimmed());
            entry = "b01" + RsaEncrypt(publicKey, tp::ToCp1250(text.mid(4)));
        } else {
            entry = "a01" + tp::TExeStringCipher::Protect(tp::ToCp1250(text));
        }
        // The entry's length is stored in a single byte of the table.
        if (entry.size() > 255)
            Fail(where + QStringLiteral(": the protected entry is longer than 255 bytes"));
        entries.insert(id, entry);
    }
    QByteArray table;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // Low byte first: id 300 is written as 2C 01, followed by the length byte and the entry.
        table += static_cast<char>(it.key() & 0xFF);
        table += static_cast<char>(it.key() >> 8);
        table += static_cast<char>(it.value().size());
        table += it.value();
    }
    // Nothing is written until every line has been accepted, so a bad line leaves OUT as it was.
    WriteFile(outName, table);
}

void MakeKeys(const QString &keyDir, const QByteArray &passPhrase, int bits)
{
    // The public key goes out as PEM and the private key as PKCS#8 PEM encrypted with AES-256-CBC
    // under the pass phrase, both into memory BIOs. Their contents are copied out before the BIOs
    // are freed, since the data pointer belongs to each BIO.
    EVP_PKEY *key = EVP_RSA_gen(static_cast<unsigned int>(bits));
    if (!key)
        Fail(OpenSslFailure(QStringLiteral("RSA key generation failed")));
    BIO *publicBio = BIO_new(BIO_s_mem());
    BIO *privateBio = BIO_new(BIO_s_mem());
    const bool ok = PEM_write_bio_PUBKEY(publicBio, key) > 0
                    && PEM_write_bio_PKCS8PrivateKey(privateBio, key, EVP_aes_256_cbc(), passPhrase.constData(),
                                                     static_cast<int>(passPhrase.size()), nullptr, nullptr) > 0;
    const auto contents = [](BIO *bio) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        return QByteArray(data, size);
    };
    const QByteArray publicPem = contents(publicBio);
    const QByteArray privatePem = contents(privateBio);
    BIO_free(publicBio);
    BIO_free(privateBio);
    EVP_PKEY_free(key);
    if (!ok)
        Fail(OpenSslFailure(QStringLiteral("Writing the key pair failed")));
    // The three files are written one after another, each ending in a newline that MakeTable's
    // trimmed() removes when it reads rsapublic.txt. A failure on a later file leaves the earlier
    // ones written.
    WriteFile(keyDir + QStringLiteral("/rsapublic.txt"), tp::TExeStringCipher::Protect(publicPem) + '\n');
    WriteFile(keyDir + QStringLiteral("/rsaprivate.txt"), tp::TExeStringCipher::Protect(privatePem) + '\n');
    WriteFile(keyDir + QStringLiteral("/rsapass.txt"), tp::TExeStringCipher::Protect(passPhrase) + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Drops the program name. Exit status is 0 on success, 1 on any error and 2 on bad arguments.
    const QStringList args = application.arguments().mid(1);
    try {
        if (args.size() == 4 && args[0] == QStringLiteral("table")) {
            MakeTable(args[1], args[2], args[3]);
        } else if ((args.size() == 3 || args.size() == 4) && args[0] == QStringLiteral("keys")) {
            bool ok = true;
            // BITS defaults to 1536. Anything unparsable or below 1024 is refused before any key
            // is made.
            const int bits = args.size() == 4 ? args[3].toInt(&ok) : 1536;
            if (!ok || bits < 1024)
                Fail(QStringLiteral("BITS must be a number of at least 1024"));
            MakeKeys(args[1], args[2].toUtf8(), bits);
        } else {
            std::fprintf(stderr, "usage: protect table PLAIN KEYDIR OUT\n"
                                 "       protect keys KEYDIR PASSPHRASE [BITS]\n");
            return 2;
        }
    } catch (const tp::Exception &error) {
        std::fprintf(stderr, "protect: %s\n", error.what());
        return 1;
    }
    return 0;
}
