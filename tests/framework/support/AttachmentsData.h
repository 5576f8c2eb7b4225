#pragma once

#include "framework/support/LoginDatabase.h"

#include <QString>

namespace tptest {

// The documents window's rows (fixtures/rows_attachments.sql) in the login
// database, with `folder` as the place of the documents and the program
// versions table a shown window reads.
void AddAttachmentsData(LoginDatabase &db, const QString &folder);

} // namespace tptest
