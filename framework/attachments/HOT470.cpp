/*
 * The window of a record's documents: a button panel sits above the status bar, and the
 * attachments frame fills the rest of the window. The record, the grant and the titles pass
 * straight through to the frame. A change of the grant, the group code or the folder id, and any
 * change the frame reports in its file list, reruns UpdateButtons. Files given through AddFiles
 * are only kept until the first activation. That activation hooks the list-change and drop events,
 * loads the folder's list and then adds the kept files; later drops reach the frame's
 * AddFilesFromList.
 */
#include "tallyport/framework/attachments/HOT470.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/framework/attachments/AttachmentFolder.h"
#include "tallyport/framework/attachments/HOT470b.h"
#include "tallyport/framework/forms/MVDropTarget.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <algorithm>

namespace tp {

namespace {

// Opened by name as well.
const bool HOT470Registered = [] {
    RegisterFormClass<THOT470>();
    return true;
}();

// Copies the lines in order; an empty list gives an empty one.
QStringList Lines(const TStringList &list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

constexpr TColor CutPanelColor = 0xA5C7DE;
// The stored layout's font is 13 pixels high where the design font is 11.
constexpr double FontGrowth = 13.0 / 11.0;

} // namespace

THOT470::THOT470(QObject *owner)
{
    SetOwner(owner);
    SetName(QStringLiteral("HOT470"));
    SetCaption(QStringLiteral("Dokumentumok"));
    SetPosition(TPosition::Designed);
    // The scale is taken before the font grows by FontGrowth, so the design sizes below are
    // measured against the design font; a 9-point font becomes about 10.6 points.
    const TDesignScale scale(font());
    QFont windowFont = font();
    windowFont.setPointSizeF(windowFont.pointSizeF() * FontGrowth);
    setFont(windowFont);

    CutPanel = MakeControl<TPanel>(this, this, "CutPanel");
    CutPanel->SetColor(CutPanelColor);
    UjBtn = MakeControl<TMVFunButton>(this, CutPanel, "UjBtn");
    UjBtn->SetButtonType(MVFunButtonTypes::Uj);
    UjBtn->OnClick = [this](QObject *sender) { UjBtnClick(sender); };
    TorolBtn = MakeControl<TMVFunButton>(this, CutPanel, "TorolBtn");
    TorolBtn->SetButtonType(MVFunButtonTypes::Torol);
    TorolBtn->OnClick = [this](QObject *sender) { TorolBtnClick(sender); };
    KilepBtn = MakeControl<TMVFunButton>(this, CutPanel, "KilepBtn");
    KilepBtn->SetButtonType(MVFunButtonTypes::Kilep);
    // At least 40 design pixels, and never lower than the new button, so the buttons are not
    // clipped.
    CutPanel->setFixedHeight(std::max(scale.Height(40), UjBtn->height()));

    // Not in a layout: resizeEvent places the frame above the button panel.
    HOT470b = new THOT470b(this);
    HOT470b->SetOwner(this);
    SetClientSize(scale.Width(765), scale.Height(539));
}

QString THOT470::GroupCode() const
{
    return HOT470b->GroupCode();
}

void THOT470::SetGroupCode(const QString &value)
{
    HOT470b->SetGroupCode(value);
    UpdateButtons();
}

QString THOT470::FolderID() const
{
    return HOT470b->FolderID();
}

void THOT470::SetFolderID(const QString &value)
{
    HOT470b->SetFolderID(value);
    UpdateButtons();
}

QString THOT470::NameColTitle() const
{
    return HOT470b->NameColTitle();
}

void THOT470::SetNameColTitle(const QString &value)
{
    HOT470b->SetNameColTitle(value);
}

QString THOT470::OpenDlgTitle() const
{
    return HOT470b->OpenDlgTitle();
}

void THOT470::SetOpenDlgTitle(const QString &value)
{
    HOT470b->SetOpenDlgTitle(value);
}

bool THOT470::Grant() const
{
    return HOT470b->Grant();
}

void THOT470::SetGrant(bool value)
{
    HOT470b->SetGrant(value);
    UpdateButtons();
}

void THOT470::AddFiles(const QString &AFiles)
{
    // Only stored here; FirstActivate is the only place that adds them.
    FAddFiles.SetText(AFiles);
}

void THOT470::TakeDroppedFiles(const QString &AGroupCode, const QString &AFolderID, const QString &AFiles)
{
    TStringList files;
    files.SetText(AFiles);
    HOT470b->Folder->TakeDroppedFiles(AGroupCode, AFolderID, Lines(files));
}

void THOT470::FirstActivate(QObject *Sender)
{
    // A title of blanks only leaves the designed caption.
    if (!Trim(FTitle).isEmpty())
        SetCaption(FTitle);
    // The hooks are set before the list loads, so loading and adding the kept files already reach
    // UpdateButtons.
    HOT470b->OnFileListChange = [this](QObject *, TField *) { UpdateButtons(); };
    MvDropTarget()->OnFilesDropped = [this](QObject *sender) { FilesDropped(sender); };
    MvDropTarget()->SetActive(Grant());
    HOT470b->LoadFiles();
    HOT470b->AddFilesFromList(Lines(FAddFiles));
    UpdateButtons();
    TMVForm::FirstActivate(Sender);
}

void THOT470::UjBtnClick(QObject *)
{
    HOT470b->AddFilesFromDialog();
}

void THOT470::TorolBtnClick(QObject *)
{
    HOT470b->DeleteSelectedFile();
}

void THOT470::UpdateButtons()
{
    // Example: with the grant and a group code but an empty list, the new button shows and the
    // delete button is hidden as well as disabled.
    MvDropTarget()->SetActive(Grant());
    // Without a record nothing can be attached or deleted.
    const bool canAdd = Grant() && HOT470b->Folder->HasRecord();
    const bool canDelete = canAdd && !HOT470b->IsEmpty();
    TorolBtn->setEnabled(canDelete);
    TorolBtn->setVisible(canDelete);
    UjBtn->setEnabled(canAdd);
    UjBtn->setVisible(canAdd);
}

void THOT470::FilesDropped(QObject *)
{
    // The folder itself checks the grant and the record before copying.
    HOT470b->AddFilesFromList(Lines(MvDropTarget()->DroppedFiles()));
}

void THOT470::resizeEvent(QResizeEvent *event)
{
    TMVForm::resizeEvent(event);
    // The panel spans the full width just above the status bar, and the frame fills everything
    // above it.
    const int bottom = height() - StatuszSor->height() - CutPanel->height();
    CutPanel->setGeometry(0, bottom, width(), CutPanel->height());
    HOT470b->setGeometry(0, 0, width(), bottom);
    // Example: a new button 80 wide gives a gap of 10, so the delete button starts at 100 and the
    // exit button sits 10 from the right edge. The delete button keeps its place even when the new
    // button is hidden.
    const int gap = UjBtn->width() / 8;
    UjBtn->move(gap, 0);
    TorolBtn->move(UjBtn->x() + UjBtn->width() + gap, 0);
    KilepBtn->move(CutPanel->width() - KilepBtn->width() - gap, 0);
}

} // namespace tp
