/*
 * Sets up the translation editor's tests. TLocSampleForm builds the sample window's two labels
 * and, when asked, its frame. LocalizationSession loads the translation fixture rows, installs its
 * data module in Hot_M and restores the application's start-up state when it goes.
 */
#include "framework/support/LocalizationSession.h"

#include "tallyport/core/Session.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDir>

namespace tptest {

using namespace tp;

TLocSampleForm::TLocSampleForm(bool withFrame)
{
    Label1 = MakeControl<TLabel>(this, this, "Label1");
    Label1->SetCaption(QStringLiteral("Név"));
    Label2 = MakeControl<TLabel>(this, this, "Label2");
    Label2->SetCaption(QStringLiteral("Cím"));
    // The frame becomes a child of the form named LocSampleFrame; no pointer to it is kept.
    if (withFrame)
        MakeControl<TLocSampleFrame>(this, this, "LocSampleFrame");
}

LocalizationSession::LocalizationSession()
{
    suitedb::RunScriptFile(Db.Db(), QDir(QStringLiteral(TP_FIXTURE_DIR)).filePath(QStringLiteral("rows_translation.sql")));
    Hot_M() = &Hot;
    Session().SkipFormSetup = true;
}

LocalizationSession::~LocalizationSession()
{
    Hot_M() = nullptr;
    Application().RestoreStartupState();
}

QString LocalizationSession::Stored(int language, const QString &key)
{
    // Rows are looked up under the form name LOCSAMPLEFORM, so only the sample window's texts are
    // read; the key goes into the SQL as written.
    return Db.Value(QStringLiteral("select TRANSL from HOTTRL where FRMNAM = 'LOCSAMPLEFORM' and NYEKOD = %1 "
                                   "and COMNAM = '%2'")
                        .arg(language)
                        .arg(key));
}

} // namespace tptest
