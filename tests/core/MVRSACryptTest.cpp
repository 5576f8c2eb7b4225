#include "tallyport/core/ExeStringCipher.h"
#include "tallyport/core/MVRSACrypt.h"
#include "tallyport/platform/sys/Registry.h"
#include "tallyport/platform/sys/Resources.h"
#include "support/TempDir.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <gtest/gtest.h>

using namespace tp;

namespace {

class CredentialStore : public ::testing::Test {
protected:
    void SetUp() override { TMVRSACrypt::ResetGlobal(); }
    void TearDown() override { TMVRSACrypt::ResetGlobal(); }
};

} // namespace

TEST_F(CredentialStore, EveryEntryOfTheDefaultTableReadsBack)
{
    const struct { int id; const char *text; } entries[] = {
        {20001, "user_name="}, {20002, "password="}, {20003, "SYSDBA"}, {20004, "masterkey"},
        {20005, "SYSDBA"}, {20006, "masterkey"}, {20011, "lc_ctype="}, {20012, "WIN1250"},
        {20013, "UTF8"}, {20101, "Tallyport demo RSA entry"}, {20003, "SYSDBA"},
    };
    for (const auto &entry : entries)
        EXPECT_EQ(TMVRSACrypt::GetRSAString(entry.id), QString::fromLatin1(entry.text)) << entry.id;
}

TEST_F(CredentialStore, ThreadsReadEntriesOfBothKindsAtOnce)
{
    // The entries switch the one store between its kinds: readers on several
    // threads must each get their own entry's text.
    const struct { int id; const char *text; } entries[] = {
        {20101, "Tallyport demo RSA entry"}, {20001, "user_name="}, {20004, "masterkey"}, {20013, "UTF8"},
    };
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<int> wrong(std::size(entries), 0);
    for (size_t i = 0; i < std::size(entries); ++i) {
        threads.emplace_back(QThread::create([&entries, &wrong, i] {
            for (int round = 0; round < 40; ++round)
                if (TMVRSACrypt::GetRSAString(entries[i].id) != QString::fromLatin1(entries[i].text))
                    ++wrong[i];
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        thread->wait();
    for (size_t i = 0; i < std::size(entries); ++i)
        EXPECT_EQ(wrong[i], 0) << entries[i].id;
}

TEST_F(CredentialStore, RsaEntryLoadsTheKeyPair)
{
    EXPECT_EQ(TMVRSACrypt::GetRSAString(20101), QStringLiteral("Tallyport demo RSA entry"));
    const TMVRSACrypt &store = TMVRSACrypt::Global();
    EXPECT_EQ(store.CryptType(), ctCreditCard);
    EXPECT_EQ(store.CryptVersion(), cv01);
    EXPECT_TRUE(store.PublicKeyLoaded());
    EXPECT_TRUE(store.PrivateKeyLoaded());
    // A plain entry after it switches back without losing the keys.
    EXPECT_EQ(TMVRSACrypt::GetRSAString(20004), QStringLiteral("masterkey"));
    EXPECT_EQ(store.CryptType(), ctExeString);
    EXPECT_TRUE(store.PrivateKeyLoaded());
}

TEST_F(CredentialStore, MissingIdGivesEmptyText)
{
    for (int id : {0, 20000, 20007, 20099, 20102, 65535, 70000, -1})
        EXPECT_TRUE(TMVRSACrypt::GetRSAString(id).isEmpty()) << id;
}

TEST_F(CredentialStore, UnknownTagLetterOrVersionKeepsThePreviousOne)
{
    const QByteArray first = TExeStringCipher::Protect("first");
    const QByteArray second = TExeStringCipher::Protect("second");
    EXPECT_TRUE(TMVRSACrypt::DoDecrypt("z01", first).isEmpty()); // nothing decoded yet: ctNone
    const TMVRSACrypt &store = TMVRSACrypt::Global();
    EXPECT_EQ(store.CryptType(), ctNone);
    EXPECT_EQ(store.CryptVersion(), cv01);

    EXPECT_EQ(TMVRSACrypt::DoDecrypt("a02", first), "first");
    EXPECT_EQ(store.CryptType(), ctExeString);
    EXPECT_EQ(store.CryptVersion(), cv02);
    EXPECT_EQ(TMVRSACrypt::DoDecrypt("x99", second), "second");
    EXPECT_EQ(store.CryptType(), ctExeString);
    EXPECT_EQ(store.CryptVersion(), cv02);
    EXPECT_TRUE(TMVRSACrypt::DoDecrypt("", second).isEmpty());
    EXPECT_EQ(store.CryptType(), ctExeString);
    EXPECT_FALSE(store.PrivateKeyLoaded());
}

TEST_F(CredentialStore, KeysLoadOnlyForRsaVersion01)
{
    // "b02" switches to RSA without loading keys, so there is nothing to decrypt with.
    EXPECT_THROW(TMVRSACrypt::DoDecrypt("b02", "anything"), ECryptError);
    const TMVRSACrypt &store = TMVRSACrypt::Global();
    EXPECT_EQ(store.CryptType(), ctCreditCard);
    EXPECT_FALSE(store.PrivateKeyLoaded());
    EXPECT_FALSE(store.PublicKeyLoaded());
    // Any RSA payload: loading happens on the switch to version 01, before decrypting.
    EXPECT_THROW(TMVRSACrypt::DoDecrypt("b01", "not a ciphertext"), ECryptError);
    EXPECT_TRUE(store.PublicKeyLoaded());
    EXPECT_TRUE(store.PrivateKeyLoaded());
}

TEST(ExeStringCipher, RoundTripsAnyBytes)
{
    for (int length : {0, 1, 2, 3, 47, 48, 49, 57, 58, 100, 255, 1000}) {
        QByteArray plain;
        for (int i = 0; i < length; ++i)
            plain += static_cast<char>((i * 37 + length) & 0xFF);
        const QByteArray payload = TExeStringCipher::Protect(plain);
        EXPECT_FALSE(payload.contains('\n') || payload.contains('\r')) << length;
        EXPECT_EQ(TExeStringCipher::Reveal(payload), plain) << length;
        // Longer texts are kept in broken Base64 lines, which only the escapes carry.
        EXPECT_EQ(payload.contains("**0A") && payload.contains("**0D"), plain.toBase64().size() > 76) << length;
    }
}

TEST(ExeStringCipher, PositionsAreSwapped)
{
    // The protected form holds the characters of the Base64 text, in other places.
    const QByteArray plain("More than one block of Base64, on one line.");
    const QByteArray payload = TExeStringCipher::Protect(plain);
    QByteArray base64 = plain.toBase64();
    EXPECT_NE(payload, base64);
    QByteArray sorted = payload;
    std::sort(sorted.begin(), sorted.end());
    std::sort(base64.begin(), base64.end());
    EXPECT_EQ(sorted, base64);
}

TEST(ExeStringCipher, CommittedKeyTextsDecode)
{
    // The key texts were protected once with the position table; they decode
    // only as long as the table stays the same.
    const struct { const char *name; const char *start; } texts[] = {
        {"RSAPUBLIC", "-----BEGIN PUBLIC KEY-----\n"},
        {"RSAPRIVATE", "-----BEGIN ENCRYPTED PRIVATE KEY-----\n"},
    };
    for (const auto &text : texts) {
        bool found = false;
        const QByteArray payload = ResourceData(QString::fromLatin1(text.name), &found).trimmed();
        ASSERT_TRUE(found) << text.name;
        EXPECT_TRUE(payload.contains("**0A") && payload.contains("**0D")) << text.name;
        EXPECT_TRUE(TExeStringCipher::Reveal(payload).startsWith(text.start)) << text.name;
    }
}

TEST(ExeStringCipher, InvalidBase64Raises)
{
    for (const char *payload : {"@@@@", "QUJD*", "A", "QUJDR"})
        EXPECT_THROW(TExeStringCipher::Reveal(payload), EConvertError) << payload;
}

namespace {

class HiddenPasswordPart : public ::testing::Test {
protected:
    void SetUp() override { qputenv("TP_REGISTRY_ROOT", Dir.Path().toUtf8()); }
    void TearDown() override { qunsetenv("TP_REGISTRY_ROOT"); }

    void Store(const char *name, const QByteArray &bytes)
    {
        TRegistry registry(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\System\\AddOn"), true));
        registry.WriteBinaryData(QString::fromLatin1(name), bytes);
    }

    tptest::TempDir Dir;
};

} // namespace

TEST_F(HiddenPasswordPart, NinePrintableCharactersFromTheIsdnValue)
{
    Store("ISDN", QByteArray("\x12\x9a\x00\xff\x41\x07", 6));
    Store("MODEM", QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    const QString piece = ReadHiddenPasswordPart();
    ASSERT_EQ(piece.size(), 9);
    for (QChar c : piece)
        EXPECT_TRUE(c.isLetterOrNumber()) << piece.toStdString();
    EXPECT_EQ(ReadHiddenPasswordPart(), piece);

    // The second value plays no part; every byte of the first does.
    Store("MODEM", QByteArray("\x09\x09\x09\x09\x09\x09", 6));
    EXPECT_EQ(ReadHiddenPasswordPart(), piece);
    for (int i = 0; i < 6; ++i) {
        QByteArray changed("\x12\x9a\x00\xff\x41\x07", 6);
        changed[i] = static_cast<char>(changed[i] + 1);
        Store("ISDN", changed);
        EXPECT_NE(ReadHiddenPasswordPart(), piece) << i;
    }
}

TEST_F(HiddenPasswordPart, MissingValueReadsAsZeroBytes)
{
    const QString missing = ReadHiddenPasswordPart();
    EXPECT_EQ(missing.size(), 9);
    EXPECT_TRUE(TRegistry(HKEY_CLASSES_ROOT).KeyExists(QStringLiteral("Software\\System\\AddOn")));
    Store("ISDN", QByteArray(6, '\0'));
    EXPECT_EQ(ReadHiddenPasswordPart(), missing);
    // A shorter value keeps the rest of the initial text.
    Store("ISDN", QByteArray(3, '\0'));
    EXPECT_NE(ReadHiddenPasswordPart(), missing);
    EXPECT_EQ(ReadHiddenPasswordPart().size(), 9);
}

TEST_F(HiddenPasswordPart, EmptyWhenTheKeyCannotBeCreated)
{
    QFile blocker(Dir.File(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TP_REGISTRY_ROOT", Dir.File(QStringLiteral("file/registry")).toUtf8());
    EXPECT_TRUE(ReadHiddenPasswordPart().isEmpty());
}
