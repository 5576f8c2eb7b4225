// Makes the suite host's demo database: the framework's tables with the
// sample users (the demo user is ANNA, password "titok"), their rights,
// stored parameters and translations, and a few attached documents beside it.
#include "platform/rtl/Exceptions.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tp-makesuitedemo DATABASE SOURCE-FOLDER\n");
        return 2;
    }
    try {
        suitedb::BuildSuiteDemo(args[1], QDir(args[2]).filePath(QStringLiteral("tests/fixtures")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tp-makesuitedemo: %s\n", e.what());
        QFile::remove(args[1]);
        return 1;
    }
    return 0;
}
