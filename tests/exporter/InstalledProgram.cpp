#include "InstalledProgram.h"

#include "core/MVIBDatabase.h"
#include "exporter/DM.h"
#include "exporter/fMain.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sys/ProgramEnvironment.h"
#include "platform/ui/app/Application.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tptest {

using namespace tp;

const QString InstalledProgram::Title = QStringLiteral("Morvane számla exportáló (v1.0.0.1)");

InstalledProgram::InstalledProgram(const std::function<void(const QString &)> &build, bool withIni, bool withTemplate)
{
    const QString database = FDir.File(QStringLiteral("suite.fdb"));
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

} // namespace tptest
