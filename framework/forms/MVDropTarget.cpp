/*
 * Makes a framework window a target for dropped files. SetActive checks that the owner is a
 * TFileDropReceiver, lets it accept drops and installs an event filter on it. The window hands its
 * drag events to DragEnter, DragOver, DragLeave and Drop, and Drop collects the local file names.
 * A drop is then either given to OnFilesDropped or posted as WM_FILESDROPPED. The event filter
 * turns that message into the handler call or into the attachments window that
 * OpenDroppedFilesForm opens.
 */
#include "tallyport/framework/forms/MVDropTarget.h"

#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/platform/ui/app/MessageBox.h"

#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace tp {

namespace {

// Registered once, at start-up.
const unsigned DeactivateMessage = RegisterWindowMessage(QStringLiteral("MESSAGE_DROPTARGET_DEACTIVATE"));

} // namespace

unsigned DropTargetDeactivateMessage()
{
    return DeactivateMessage;
}

TMVDropTarget::TMVDropTarget(QWidget *AOwner) : TComponent(AOwner), FOwner(AOwner)
{
    if (AOwner)
        connect(AOwner, &QObject::destroyed, this, [this] {
            FHooked = false;
            FActive = false;
        });
}

TMVDropTarget::~TMVDropTarget()
{
    SetActive(false);
}

void TMVDropTarget::SetActive(bool value)
{
    // Asking for the current state does nothing, so a repeated SetActive(true) after the failure
    // message neither shows it again nor retries.
    if (value == FActive)
        return;
    // Set before the owner check, so after a failed activation Active() reads true while FHooked
    // stays false and every drag is ignored.
    FActive = value;
    if (value) {
        if (!FOwner || !dynamic_cast<TFileDropReceiver *>(FOwner.data())) {
            ShowMessage(QStringLiteral("RegisterDragDrop Failed"));
            return;
        }
        FOwner->setAcceptDrops(true);
        FOwner->installEventFilter(this);
        FHooked = true;
    } else if (FHooked) {
        FHooked = false;
        if (FOwner) {
            FOwner->removeEventFilter(this);
            FOwner->setAcceptDrops(false);
        }
    }
}

void TMVDropTarget::DragEnter(QDragEnterEvent *event)
{
    DragOver(event);
}

void TMVDropTarget::DragOver(QDragMoveEvent *event)
{
    if (!FHooked) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TMVDropTarget::DragLeave(QDragLeaveEvent *event)
{
    event->accept();
}

void TMVDropTarget::Drop(QDropEvent *event)
{
    if (!FHooked) {
        event->ignore();
        return;
    }
    FDroppedFiles.Clear();
    // Only local file URLs are kept. A drop of two file URLs and one web link leaves two names.
    if (const QMimeData *data = event->mimeData(); data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                FDroppedFiles.Add(url.toLocalFile());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The posted message carries the file count as wParam and is handled after this drop event
    // returns.
    if (FPostDroppedMessage)
        PostMessage(FOwner, WM_FILESDROPPED, FDroppedFiles.Count());
    else if (OnFilesDropped)
        OnFilesDropped(this);
}

bool TMVDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    // Only the owner's message events are looked at; all other events go on unchanged.
    if (watched != FOwner || event->type() != TMessageEvent::EventType())
        return TComponent::eventFilter(watched, event);
    auto *message = static_cast<TMessageEvent *>(event);
    if (message->Msg() == DeactivateMessage) {
        SetActive(false);
        message->SetResult(1);
        return true;
    }
    // Any other message is left to the owner.
    if (message->Msg() != WM_FILESDROPPED)
        return false;
    // With neither auto-open nor a handler, WM_FILESDROPPED is not taken here and stays with the
    // owner.
    if (!FAutoOpenDroppedFilesForm && !OnFilesDropped)
        return false;
    message->SetResult(1);
    if (FAutoOpenDroppedFilesForm)
        OpenDroppedFilesForm(true, true, QString(), QString(), QString(), QString(), QString(), nullptr);
    else
        OnFilesDropped(this);
    return true;
}

void TMVDropTarget::OpenDroppedFilesForm(bool DoAddFiles, bool Grant, QString ATitle, QString ANameColTitle,
                                         QString AOpenDlgTitle, QString AGroupCode, QString AFolderID,
                                         QObject *AOwnerForm)
{
    auto *ownerForm = qobject_cast<TMVForm *>(AOwnerForm);
    if (!ownerForm)
        ownerForm = qobject_cast<TMVForm *>(FOwner.data());
    if (!FActive || !ownerForm)
        return;
    bool isNew = false;
    // isNew tells whether OpenFormEx made the window or found one already open.
    TForm *opened = OpenFormEx(QStringLiteral("HOT470"), isNew);
    // Only a window made for this drop is released with it.
    const std::unique_ptr<TForm> made(isNew ? opened : nullptr);
    auto *window = dynamic_cast<TDroppedFilesWindow *>(opened);
    // A window that is not a TDroppedFilesWindow ends the call; if it was just made, `made` still
    // frees it.
    if (!window)
        return;
    // The handler can change the five texts by reference before they are used. The grant is not
    // passed to it.
    if (OnBeforeOpenDroppedForm)
        OnBeforeOpenDroppedForm(this, ATitle, ANameColTitle, AOpenDlgTitle, AGroupCode, AFolderID);
    if (!isNew) {
        ShowMe(*opened);
        // A window that is already open gets the files through TakeDroppedFiles, tied to the group
        // code and folder id.
        if (DoAddFiles)
            window->TakeDroppedFiles(AGroupCode, AFolderID, FDroppedFiles.Text());
        return;
    }
    // Blank texts leave the window's own.
    window->SetGrant(Grant);
    window->SetTitle(ATitle);
    if (!ANameColTitle.trimmed().isEmpty())
        window->SetNameColTitle(ANameColTitle);
    window->SetOpenDlgTitle(AOpenDlgTitle);
    window->SetGroupCode(AGroupCode);
    window->SetFolderID(AFolderID);
    if (DoAddFiles)
        window->AddFiles(FDroppedFiles.Text());
    // Blocks until the window closes. ShowChild marks it as shown modally, so ChildReleased does
    // not delete it; `made` deletes it when this method returns.
    ShowModalChild(*ownerForm, *made, false);
}

} // namespace tp
