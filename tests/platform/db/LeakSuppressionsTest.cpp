#include "support/ChildProcess.h"
#include "support/EmbeddedDatabase.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <iconv.h>

// The leak check's suppressions (scripts/lib/lsan.supp) let through what the
// Firebird client keeps for the whole process, and nothing of the project's
// own: a converter the project opens and never closes is reported.

TP_CHILD_ENTRY(LeakAConverter)
{
    // Opened and forgotten, as a converter that is never closed is.
    return iconv_open("CP1250", "UTF-8") == reinterpret_cast<iconv_t>(-1) ? 2 : 0;
}

// Attaches with the embedded engine, which converts names and texts with
// converters of its own, and runs a statement.
TP_CHILD_ENTRY(UseTheClient)
{
    tptest::EmbeddedDatabase made;
    made.Exec(QStringLiteral("create table T (A varchar(10) character set WIN1250)"));
    made.Exec(QStringLiteral("insert into T values ('árvíztűrő')"));
    return made.Value(QStringLiteral("select A from T")).AsString() == QStringLiteral("árvíztűrő") ? 0 : 2;
}

TEST(LeakSuppressions, TheClientsBlocksAreLetThroughAndAConverterOfTheProjectsIsReported)
{
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the leak check runs in the AddressSanitizer build (TP_SANITIZE=address)";
#endif
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" TP_SOURCE_DIR "/scripts/lib/lsan.supp"));
    const struct {
        const char *Entry;
        bool Leaks;
    } cases[] = {{"UseTheClient", false}, {"LeakAConverter", true}};
    for (const auto &c : cases) {
        const QStringList command = tptest::ChildCommand(QString::fromLatin1(c.Entry));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(command.first(), command.mid(1));
        ASSERT_TRUE(child.waitForFinished(120000)) << c.Entry;
        const QByteArray errors = child.readAllStandardError();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << c.Entry;
        EXPECT_EQ(child.exitCode() != 0, c.Leaks) << c.Entry << "\n" << errors.constData();
        EXPECT_EQ(errors.contains("LeakSanitizer: detected memory leaks"), c.Leaks) << c.Entry << "\n" << errors.constData();
        if (c.Leaks) {
            EXPECT_TRUE(errors.contains("iconv_open")) << errors.constData();
        }
    }
}
