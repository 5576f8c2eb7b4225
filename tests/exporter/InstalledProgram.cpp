#include "InstalledProgram.h"

#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/exporter/DM.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tptest {

using namespace tp;

const QString InstalledProgram::Title = QStringLiteral("Morvane számla exportáló (v1.0.0.1)");

InstalledProgram::InstalledProgram(const std::function<void(const QString &)> &build, bool withIni, bool withTemplate,
                                   const QString &server)
{
    const QString file = FDir.File(QStringLiteral("suite.fdb"));
    const QString database = server.isEmpty() ? file : server + QLatin1Char(':') + file;
    build(database);
    if (withIni) {
        QFile ini(FDir.File(QStringLiteral("morvane.ini")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DBPATH]\r\nPATH=" + database.toUtf8() + "\r\n");
    }
    if (withTemplate) {
        EXPECT_TRUE(QFile::copy(QDir(QStringLiteral(TP_FIXTURE_DIR)).filePath(QStringLiteral("Sablon.xml")),
                                FDir.File(QStringLiteral("Sablon.xml"))));
    }
    SetProgramPath(FDir.File(QStringLiteral("tallyport")));
    SetCommandLine({});
    Application().SetTitle(Title);
    DM() = new TDM;
    Form = Application().CreateForm<TfMain>();
}

InstalledProgram::~InstalledProgram()
{
    delete Form;
    delete DM();
    SetProgramPath(QString());
    ResetCommandLine();
    SetClock({});
    RestoreStartupFormatSettings();
    Application().RestoreStartupState();
}

void InstalledProgram::Show()
{
    Form->show();
    QCoreApplication::processEvents();
}

void InstalledProgram::Sql(const QString &statement)
{
    suitedb::RunScript(*DM()->NativeDB, statement + QStringLiteral("!!\n"));
}

void InstalledProgram::AddPlace(const QString &values)
{
    Sql(QStringLiteral("insert into HOTPAH (ALREND, HTLNUM, TELNUM, BTOKOD, ATUTAL, BELSZA, KONVER, PAHNEV, PAHIRA, "
                       "PAHVAR, PAHUTC, PAHKTR, PAHHSZ, PAHAJT) values (")
        + values + QLatin1Char(')'));
}

void InstalledProgram::AddInvoices(int hotel, const char *day, int count, int first)
{
    Sql(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                       "insert into FROSZA (SZASRC, SZANUM, NAPDAT, HTLNUM, BTOKOD, BTOAZO, KELTEV, SORSZA, ELOLEG, "
                       "STORNO, ADOSZA, PARNEV, PARIRA, PARVAR, PARCIM, VALKOD, ARFOLY, OSSZEG, VALOSZ) values "
                       "(3, %2 + :i, date '%3', %4, 'FA', 'A1', 2024, %2 + :i, 'N', 'N', '12345678-2-19', "
                       "'Kovács és Társa Bt.', '8200', 'Veszprém', 'Óváros tér 5.', 'HUF', 1, 127, 127); "
                       "i = i + 1; end end")
            .arg(count)
            .arg(first)
            .arg(QLatin1String(day))
            .arg(hotel));
}

QStringList InstalledProgram::RunFiles() const
{
    return RunFiles(FDir.Path());
}

QStringList InstalledProgram::RunFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.tmp"), QStringLiteral("*.lock"), QStringLiteral("*.lock.break")},
                                  QDir::Files | QDir::Hidden);
}

void InstalledProgram::WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile f(FDir.File(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void InstalledProgram::Quit()
{
    delete Form;
    Form = nullptr;
    delete DM();
}

} // namespace tptest
