/*
 * Builds the documents window's surroundings in the constructor, and in the destructor clears the
 * global Hot_M so it does not point at the member module once that is gone.
 */
#include "framework/support/AttachmentsSession.h"

#include "tallyport/core/Session.h"

#include <memory>

namespace tptest {

using namespace tp;

AttachmentsSession::AttachmentsSession()
{
    Db.AddAttachmentFolders(Files.File(QStringLiteral("docs")));
    Db.AddVersionTable();
    Hot_M() = &Hot;
    OpenWindows() = std::make_unique<TOpenWindowList>();
    Session().LoginRequired = false;
}

AttachmentsSession::~AttachmentsSession()
{
    Hot_M() = nullptr;
}

} // namespace tptest
