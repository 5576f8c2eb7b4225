#pragma once

#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/platform/rtl/StringList.h"

#include <QString>

namespace tp {

class THOT470b;
class TMVFunButton;
class TPanel;

// The window of a record's documents ("Dokumentumok"): the attachments frame
// with a new and a delete button, which show only with the grant and a
// record. With the grant, files dropped on the window are added.
class THOT470 : public TMVForm, public TDroppedFilesWindow {
    Q_OBJECT
public:
    explicit THOT470(QObject *owner = nullptr);

    TPanel *CutPanel;
    TMVFunButton *KilepBtn;
    TMVFunButton *UjBtn;
    TMVFunButton *TorolBtn;
    THOT470b *HOT470b;

    QString GroupCode() const;
    void SetGroupCode(const QString &value) override;
    QString FolderID() const;
    void SetFolderID(const QString &value) override;
    QString NameColTitle() const;
    void SetNameColTitle(const QString &value) override;
    QString OpenDlgTitle() const;
    void SetOpenDlgTitle(const QString &value) override;
    // Becomes the caption at the first activation when not blank.
    QString Title() const { return FTitle; }
    void SetTitle(const QString &value) override { FTitle = value; }
    bool Grant() const;
    // Also shows or hides the buttons and switches the drop target.
    void SetGrant(bool value) override;

    // The lines of AFiles are added when the window first activates.
    void AddFiles(const QString &AFiles) override;
    void TakeDroppedFiles(const QString &AGroupCode, const QString &AFolderID, const QString &AFiles) override;
    void FirstActivate(QObject *Sender) override;
    void UjBtnClick(QObject *Sender);
    void TorolBtnClick(QObject *Sender);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateButtons();
    void FilesDropped(QObject *Sender);

    TStringList FAddFiles;
    QString FTitle;
};

} // namespace tp
