// Makes the demo database: the "902" suite schema with all three modules, the
// exporter's own table and helper procedure, and a month of invoices for the
// previous month with a few cash-receipt places.
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tp-makedemo DATABASE SOURCE-FOLDER\n");
        return 2;
    }
    const QString path = args[1];
    const QDir source(args[2]);
    try {
        suitedb::Build(path, source.filePath(QStringLiteral("tests/fixtures")),
                       suitedb::Options{QStringLiteral("902"), true, false});
        tp::TIBDatabase db;
        suitedb::Connect(db, path);
        for (const char *file : {"exporter/resources/RC_HOTPAH.sql", "exporter/resources/RC_SQL_SEGED_FOK_902.sql",
                                 "tests/fixtures/demo_902.sql"})
            suitedb::RunScriptFile(db, source.filePath(QString::fromLatin1(file)));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tp-makedemo: %s\n", e.what());
        QFile::remove(path);
        return 1;
    }
    return 0;
}
