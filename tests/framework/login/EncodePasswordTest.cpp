#include "tallyport/framework/login/EncodePassword.h"
#include "tallyport/framework/login/UserLogin.h"

#include <gtest/gtest.h>

using namespace tp;

TEST(EncodePassword, Utf16LeBytesAreTwoPerCodeUnitLowByteFirst)
{
    EXPECT_EQ(Utf16LeBytes(QStringLiteral("Aő")), QByteArray("A\0\x51\x01", 4));
    // A character outside the basic plane is two surrogate units.
    EXPECT_EQ(Utf16LeBytes(QString::fromUtf8("😀")), QByteArray("\x3D\xD8\x00\xDE", 4));
    EXPECT_TRUE(Utf16LeBytes(QString()).isEmpty());
}

TEST(EncodePassword, PasswordHashVectors)
{
    struct Case {
        const char *password;
        const char *hash;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "70350F6027BCE3713F6B76473084309B"},
        // One character hashes one byte: the low byte of its code unit.
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"titok", "71A75F0C2979CC949989A7601324C65A"},
        {"x'y", "F0CCF827C0D8BB5F8790DD0F5F4A4036"},
        {"újjelszó", "5CA8E46B9345C3C63142473FFEABE88B"},
        // Three code units, so three bytes: 'a', 0, and the low byte of the high surrogate.
        {"a😀", "428F0C1C2ECA5FACCAC337D239C90399"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(HashPassword(QString::fromUtf8(c.password)), QString::fromLatin1(c.hash));
    }
}

TEST(EncodePassword, WebUserDigestVectors)
{
    struct Case {
        const char *password;
        const char *salt;
        const char *digest;
    };
    const Case cases[] = {
        // An empty salt: SHA-1 of the password's bytes alone.
        {"abc", "", "nwT0GoSFFBYgUOPWjBp6u0QdwrU="},
        {"pw", "", "M0266abaWYl88WQsJ15pTHqJuD4="},
        {"abc", "c2FsdA==", "UxKJaPK8knWk6DI+DRtWrsoIWS4="},
        // Another salt, another digest.
        {"abc", "AQIDBAUGBwgJCgsMDQ4PEA==", "P0NSn3muhXqUy++RZs1MMA8NOwM="},
        {"Árvíztűrő😀", "c2FsdA==", "/n4Uh43+9eNlGuWSLanaZR6Gmm0="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        const QString digest =
            TEncodePassword::EncodePassword(QString::fromUtf8(c.password), QString::fromLatin1(c.salt));
        EXPECT_EQ(digest, QString::fromLatin1(c.digest));
        EXPECT_EQ(digest.size(), 28);
    }
}
