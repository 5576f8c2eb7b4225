// Makes the exporter's demo database: the "902" suite schema with all three
// modules, the exporter's own table and helper procedure, and a few
// cash-receipt places with the invoices of the month before the day it is
// made. A database already there is kept while it holds invoices of the month
// before today, the period the exporter proposes, and made again otherwise.
// Beside it goes the demo's template Sablon.xml, which names the database's
// company as taxpayer; one that names another company is replaced.
// One maker at a time works in a folder: one that finds another at work there,
// or scripts/demo (which holds the folder while its demo runs), makes nothing
// and says so in one line (exit code 3), as it does when a program has the
// database open.
// "tp-makedemo --check DATABASE" says in one line why the database is no demo
// database that can be used (it cannot be opened, or lacks a part), and fails;
// with 3 when a program has it open.
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tp-makedemo DATABASE SOURCE-FOLDER\n       tp-makedemo --check DATABASE\n");
        return suitedb::MakerUsage;
    }
    if (args[1] == QLatin1String("--check"))
        return suitedb::ReportDemoDefect(args[2], suitedb::ExporterDemoTables());
    const QDate today = QDate::currentDate();
    return suitedb::RunMaker("tp-makedemo", args[1], [&args, &today] {
        if (suitedb::MakeExporterDemo(args[1], args[2], today) == suitedb::DemoMade::MadeAgain) {
            const suitedb::Period period = suitedb::PreviousMonth(today);
            std::printf("tp-makedemo: the demo database held no invoices of %s, the period the exporter proposes; "
                        "made it again with that month's invoices.\n",
                        qPrintable(period.First.toString(QStringLiteral("yyyy.MM."))));
        }
        const QString sablon = QFileInfo(args[1]).absoluteDir().filePath(QStringLiteral("Sablon.xml"));
        if (suitedb::MakeExporterDemoTemplate(sablon, args[2]) == suitedb::DemoMade::MadeAgain)
            std::printf("tp-makedemo: %s named another company than the demo database; replaced it with the demo's "
                        "template.\n",
                        qPrintable(sablon));
    });
}
