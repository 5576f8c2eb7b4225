// Makes the suite host's demo database: the framework's tables with the
// sample users (the demo user is ANNA, password "titok"), their rights,
// stored parameters and translations, and a few attached documents beside it.
// It is made under another name and renamed when it is complete, so a run
// that is stopped leaves no database behind. One maker at a time works in a
// folder: one that finds another at work there, or scripts/demo (which holds
// the folder while its demo runs), makes nothing and says so in one line
// (exit code 3), as it does when a program has the database open.
// "tp-makesuitedemo --check DATABASE" says in one line why the database is no
// demo database that can be used (it cannot be opened, or lacks a part), and
// fails; with 3 when a program has it open.
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tp-makesuitedemo DATABASE SOURCE-FOLDER\n       tp-makesuitedemo --check DATABASE\n");
        return suitedb::MakerUsage;
    }
    if (args[1] == QLatin1String("--check"))
        return suitedb::ReportDemoDefect(args[2], suitedb::SuiteDemoTables());
    const QString fixtures = QDir(args[2]).filePath(QStringLiteral("tests/fixtures"));
    return suitedb::RunMaker("tp-makesuitedemo", args[1], [&args, &fixtures] {
        suitedb::MakeComplete(args[1], [&fixtures](const QString &file) { suitedb::BuildSuiteDemo(file, fixtures); });
    });
}
