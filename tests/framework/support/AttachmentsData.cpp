/*
 * Loads the documents window's fixture rows into the login database, points HOT's ATTACH_DOC_PATH
 * setting at `folder` and adds the program versions table.
 */
#include "framework/support/AttachmentsData.h"

#include "tools/suitedb/SuiteDatabase.h"

namespace tptest {

void AddAttachmentsData(LoginDatabase &db, const QString &folder)
{
    suitedb::RunScriptFile(db.Db(), QStringLiteral(TP_FIXTURE_DIR "/rows_attachments.sql"));
    db.Exec(QStringLiteral("insert into HOTSYS (ALREND, SYSKOD, ERTEKE) values ('HOT', 'ATTACH_DOC_PATH', '%1')")
                .arg(folder));
    db.AddVersionTable();
}

} // namespace tptest
