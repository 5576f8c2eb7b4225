#pragma once

#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/StringList.h"

#include <QPointer>
#include <QString>
#include <functional>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QWidget;

namespace tp {


// The registered message "MESSAGE_DROPTARGET_DEACTIVATE": a window's drop
// target that receives it switches itself off.
unsigned DropTargetDeactivateMessage();

// What a window control implements to take dropped files: it hands the
// window system's four drag events to these operations.
class TFileDropReceiver {
public:
    virtual void DragEnter(QDragEnterEvent *event) = 0;
    virtual void DragOver(QDragMoveEvent *event) = 0;
    virtual void DragLeave(QDragLeaveEvent *event) = 0;
    virtual void Drop(QDropEvent *event) = 0;

protected:
    ~TFileDropReceiver() = default;
};

// The window that dropped files are opened in (the attachments window
// "HOT470", which the drop target opens by name): what it is told before it
// shows.
class TDroppedFilesWindow {
public:
    virtual void SetGrant(bool value) = 0;
    virtual void SetTitle(const QString &value) = 0;
    virtual void SetNameColTitle(const QString &value) = 0;
    virtual void SetOpenDlgTitle(const QString &value) = 0;
    virtual void SetGroupCode(const QString &value) = 0;
    virtual void SetFolderID(const QString &value) = 0;
    virtual void AddFiles(const QString &AFiles) = 0;
    // Files dropped for the record of the group code and folder id while the
    // window is open already: added when it shows that record's documents,
    // else the user is told that they were not attached.
    virtual void TakeDroppedFiles(const QString &AGroupCode, const QString &AFolderID, const QString &AFiles) = 0;

protected:
    ~TDroppedFilesWindow() = default;
};

using TBeforeOpenDroppedFormEvent =
    std::function<void(QObject *Sender, QString &ATitle, QString &ANameColTitle, QString &AOpenDlgTitle,
                        QString &AGroupCode, QString &AFolderID)>;

// Makes its owner, a window control that is a TFileDropReceiver (as every
// framework window is), a target for files dragged from the desktop or the
// file manager. While active it takes the owner's deactivate and
// files-dropped messages: the dropped file names are collected in
// DroppedFiles and either told to the owner (OnFilesDropped, directly or
// through WM_FILESDROPPED) or opened in the attachments window.
class TMVDropTarget : public TComponent {
    Q_OBJECT
public:
    // All flags off, both events empty.
    explicit TMVDropTarget(QWidget *AOwner);
    // Switches itself off.
    ~TMVDropTarget() override;

    bool Active() const { return FActive; }
    // On: the owner takes drops and its messages pass here first; an owner
    // that cannot take drops gets the message "RegisterDragDrop Failed" (the
    // target stays marked active). Off: all of that undone.
    void SetActive(bool value);
    const TStringList &DroppedFiles() const { return FDroppedFiles; }
    std::function<void(QObject *Sender)> OnFilesDropped;
    bool PostDroppedMessage() const { return FPostDroppedMessage; }
    void SetPostDroppedMessage(bool value) { FPostDroppedMessage = value; }
    bool AutoOpenDroppedFilesForm() const { return FAutoOpenDroppedFilesForm; }
    void SetAutoOpenDroppedFilesForm(bool value) { FAutoOpenDroppedFilesForm = value; }
    TBeforeOpenDroppedFormEvent OnBeforeOpenDroppedForm;

    // The owner's drag events: offered files are taken as a copy.
    void DragEnter(QDragEnterEvent *event);
    void DragOver(QDragMoveEvent *event);
    void DragLeave(QDragLeaveEvent *event);
    // Collects the dropped local files, then posts WM_FILESDROPPED to the
    // owner (PostDroppedMessage) or calls OnFilesDropped.
    void Drop(QDropEvent *event);

    // While active and with a framework window to open it from (AOwnerForm,
    // else the owner): opens the attachments window "HOT470" with the grant
    // and the texts (which OnBeforeOpenDroppedForm may change), the dropped
    // files to add when DoAddFiles, as a modal child at the window's bottom
    // right corner, and releases it afterwards. A documents window that is
    // open already is brought forward and takes the dropped files (when
    // DoAddFiles) for the record of the texts; it stays open.
    void OpenDroppedFilesForm(bool DoAddFiles, bool Grant, QString ATitle, QString ANameColTitle,
                              QString AOpenDlgTitle, QString AGroupCode, QString AFolderID, QObject *AOwnerForm);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FActive = false;
    QPointer<QWidget> FOwner;
    bool FHooked = false;
    TStringList FDroppedFiles;
    bool FPostDroppedMessage = false;
    bool FAutoOpenDroppedFilesForm = false;
};

} // namespace tp
