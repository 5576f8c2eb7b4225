#pragma once

#include "tallyport/core/Hot_M.h"
#include "framework/support/LoginDatabase.h"
#include "support/TempDir.h"

namespace tptest {

// What the documents window stands on while the object lives: the login
// database with the systems' attachment folders ("HOT"'s in the folder "docs"
// of Files) and the program versions table a shown window reads, the settings
// data module on it, an empty list of open windows and no login required.
class AttachmentsSession {
public:
    AttachmentsSession();
    ~AttachmentsSession();
    AttachmentsSession(const AttachmentsSession &) = delete;
    AttachmentsSession &operator=(const AttachmentsSession &) = delete;

    LoginDatabase Db;
    tp::THot_M Hot{&Db.Db()};
    TempDir Files;
};

} // namespace tptest
