/*
 * The frame that lists a record's attachments. A read-only grid shows the folder object's FilesT
 * through FilesDs in five columns, and a file dialog lets the user choose files. Almost every
 * method forwards to the TAttachmentFolder the frame owns, which does the file work. The frame
 * turns grid events into folder calls: a double click opens the current document and a title click
 * sorts. Dataset changes go out through OnFileListChange. The dialog's title is the translator's
 * text unless a non-blank title was set.
 */
#include "tallyport/framework/attachments/HOT470b.h"

#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/framework/attachments/AttachmentFolder.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/grids/DataSetModel.h"

#include <QFileDialog>
#include <QVBoxLayout>

namespace tp {

namespace {

// Key into the translator for the dialog's default title.
const QString DialogTitleKey = QStringLiteral("HRobj_DocOpenDialog_Title");
// A column of default width over a date and time field holds its 18
// characters.
constexpr int DateTimeDesignWidth = 18 * 6 + 4;

} // namespace

THOT470b::THOT470b(QWidget *parent) : TMvFrame(parent)
{
    SetName(QStringLiteral("HOT470b"));
    // The folder uses the frame's translator. FilesT is the folder's own dataset, so the grid and
    // the folder share its rows and current row.
    Folder = new TAttachmentFolder(*Transl, this);
    Folder->setObjectName(QStringLiteral("Folder"));
    FilesT = Folder->FilesT;

    FilesDs = new TDataSource(this);
    FilesDs->setObjectName(QStringLiteral("FilesDs"));
    FilesDs->SetDataSet(FilesT);
    // Every data change, whether of a row or of the whole list, is passed on through
    // FilesDsDataChange.
    FilesDs->OnDataChange = [this](TDataSource *source, TField *field) { FilesDsDataChange(source, field); };

    FilesG = MakeControl<TExDBGrid>(this, this, "FilesG");
    FilesG->SetDataSource(FilesDs);
    FilesG->SetReadOnly(true);
    FilesG->SetUseEmbeddedTitleClick(true);
    // A title click sorts through the folder, by that column's field and the grid's current
    // direction.
    FilesG->OnEmbeddedSort = [this](TExDBGrid *grid, TColumn *column) { FilesGEmbeddedSort(grid, column); };
    FilesG->OnDblClick = [this](TExDBGrid *grid) { FilesGDblClick(grid); };
    const TDesignScale scale(font());
    FilesG->AddColumn(QStringLiteral("Name")).SetTitleCaption(QStringLiteral("Csatolt dokumentumok"));
    FilesG->AddColumn(QStringLiteral("Ext")).SetTitleCaption(QStringLiteral("Típus"));
    FilesG->AddColumn(QStringLiteral("Creation")).SetTitleCaption(QStringLiteral("Másolva"));
    FilesG->AddColumn(QStringLiteral("ModifyDate")).SetTitleCaption(QStringLiteral("Módosítva"));
    FilesG->AddColumn(QStringLiteral("FromPath")).SetTitleCaption(QStringLiteral("Innen másolva"));
    // Design widths in the order the columns were added; Columns(i) follows that order, so the
    // five entries must match the five columns.
    const int widths[] = {250, 60, DateTimeDesignWidth, DateTimeDesignWidth, 400};
    for (int i = 0; i < 5; ++i)
        FilesG->Model().Columns(i)->SetWidth(scale.Width(widths[i]));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FilesG);

    // A non-native dialog for choosing several existing files, with "Csatol" on its accept button.
    DocOpenDialog = new QFileDialog(this);
    DocOpenDialog->setObjectName(QStringLiteral("DocOpenDialog"));
    DocOpenDialog->setWindowTitle(Transl->GetRes(DialogTitleKey));
    DocOpenDialog->setFileMode(QFileDialog::ExistingFiles);
    DocOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    DocOpenDialog->setLabelText(QFileDialog::Accept, QStringLiteral("Csatol"));
    DocOpenDialog->setOption(QFileDialog::DontUseNativeDialog);
}

bool THOT470b::Grant() const
{
    return Folder->Grant;
}

void THOT470b::SetGrant(bool value)
{
    Folder->Grant = value;
}

QString THOT470b::GroupCode() const
{
    return Folder->GroupCode();
}

void THOT470b::SetGroupCode(const QString &value)
{
    Folder->SetGroupCode(value);
}

QString THOT470b::FolderID() const
{
    return Folder->FolderID();
}

void THOT470b::SetFolderID(const QString &value)
{
    Folder->SetFolderID(value);
}

QString THOT470b::Path() const
{
    return Folder->Path();
}

bool THOT470b::PathValid()
{
    return Folder->PathValid();
}

bool THOT470b::IsEmpty() const
{
    return FilesT->IsEmpty();
}

QString THOT470b::NameColTitle() const
{
    // Column 0 is the Name column added first.
    return FilesG->Model().Columns(0)->TitleCaption();
}

void THOT470b::SetNameColTitle(const QString &value)
{
    FilesG->Model().Columns(0)->SetTitleCaption(value);
}

QString THOT470b::OpenDlgTitle() const
{
    return DocOpenDialog->windowTitle();
}

void THOT470b::SetOpenDlgTitle(const QString &value)
{
    // Kept even when blank. A blank title leaves the dialog's current title, and the translated
    // one returns only at FirstActivate.
    FOpenDlgTitle = value;
    if (!value.trimmed().isEmpty())
        DocOpenDialog->setWindowTitle(value);
}

QString THOT470b::ConstructPath(const QString &AGroupCode, const QString &AFolderId)
{
    return TAttachmentFolder::ConstructPath(AGroupCode, AFolderId);
}

void THOT470b::FirstActivate(QObject *Sender)
{
    TMvFrame::FirstActivate(Sender);
    // Read after the base activation, so the dialog shows the translator's text at that moment.
    if (FOpenDlgTitle.trimmed().isEmpty())
        DocOpenDialog->setWindowTitle(Transl->GetRes(DialogTitleKey));
}

void THOT470b::LoadFiles()
{
    Folder->LoadFiles();
}

void THOT470b::AddFilesFromList(const QStringList &AStrings)
{
    Folder->AddFilesFromList(AStrings);
}

void THOT470b::AddFilesFromDialog()
{
    // Without the grant, or when the dialog is closed without choosing, nothing is added.
    if (!Grant())
        return;
    if (DocOpenDialog->exec() != QDialog::Accepted)
        return;
    // selectedFiles gives absolute paths, in the order the folder adds them.
    Folder->AddFilesFromList(DocOpenDialog->selectedFiles());
}

void THOT470b::DeleteSelectedFile()
{
    Folder->DeleteSelectedFile();
}

void THOT470b::FilesDsDataChange(TDataSource *, TField *Field)
{
    // The field is passed on as the data source gave it.
    if (OnFileListChange)
        OnFileListChange(this, Field);
}

void THOT470b::FilesGDblClick(TExDBGrid *)
{
    // The folder opens the current row's document or reports why it cannot.
    Folder->OpenSelectedFile();
}

void THOT470b::FilesGEmbeddedSort(TExDBGrid *Sender, TColumn *Column)
{
    Folder->SortFiles(Column->FieldName(), Sender->DescOrder());
}

} // namespace tp
