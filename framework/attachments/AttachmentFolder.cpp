#include "tallyport/framework/attachments/AttachmentFolder.h"

#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/dialogs/WaitDlg.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/FileCopy.h"
#include "tallyport/platform/sys/FileNames.h"
#include "tallyport/platform/sys/FolderFiles.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/Shell.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QDir>
#include <QFileInfo>

namespace tp {

namespace {

const QString FileNameField = QStringLiteral("FileName");
const QString NameField = QStringLiteral("Name");
const QString ExtField = QStringLiteral("Ext");
const QString FromPathField = QStringLiteral("FromPath");
const QString IsNewField = QStringLiteral("IsNew");
const QString CreationField = QStringLiteral("Creation");
const QString ModifyDateField = QStringLiteral("ModifyDate");

QString WithDelimiter(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

// The extension with its point, as the suite stores it ("" without one),
// as the user reads it.
QString ExtensionOf(const QFileInfo &file)
{
    const QString suffix = file.suffix();
    return suffix.isEmpty() ? QString() : QStringLiteral(".") + ShownFileName(suffix);
}

QString NameWithoutExtension(const QFileInfo &file)
{
    const QString name = file.fileName();
    return ShownFileName(name.left(name.size() - file.suffix().size() - (file.suffix().isEmpty() ? 0 : 1)));
}

QString FolderOf(const QString &file)
{
    return ExtractFilePath(QFileInfo(file).absoluteFilePath());
}

bool NamesARecord(const QString &AGroupCode, const QString &AFolderId)
{
    return !Trim(AGroupCode).isEmpty() || !Trim(AFolderId).isEmpty();
}

} // namespace

TAttachmentFolder::TAttachmentFolder(TQLTranslate &texts, QObject *owner)
    : TComponent(owner), FilesT(new TMemDataSet(this)), Ask(ShowMessageDialog), Wait(RunWithWait), FTexts(texts)
{
    FilesT->setObjectName(QStringLiteral("FilesT"));
    TFieldDefs &defs = FilesT->FieldDefs();
    defs.Add(FileNameField, TFieldType::ftString, 500);
    defs.Add(NameField, TFieldType::ftString, 200);
    defs.Add(ExtField, TFieldType::ftString, 10);
    defs.Add(FromPathField, TFieldType::ftString, 300);
    defs.Add(IsNewField, TFieldType::ftBoolean);
    defs.Add(CreationField, TFieldType::ftDateTime);
    defs.Add(ModifyDateField, TFieldType::ftDateTime);
    AddBuiltInTexts(FTexts.ListConst(),
                    {"HRobj_IsOverwrite", "HRobj_IsDelete", "HRobj_CannotCreateDir", "HRobj_DocOpenDialog_Title",
                     "HRobj_NoRecord", "HRobj_OtherRecord", "HRobj_DocOpening"});
}

QString TAttachmentFolder::ConstructPath(const QString &AGroupCode, const QString &AFolderId)
{
    const QString systemCode = Session().SystemCode;
    QString path = Hot_M() ? Hot_M()->GetSystemValue(systemCode, QStringLiteral("ATTACH_DOC_PATH")) : QString();
    if (Trim(path).isEmpty())
        path = ExtractFilePath(ProgramPath()) + systemCode + QStringLiteral("_Docs");
    path = WithDelimiter(path);
    if (!Trim(AGroupCode).isEmpty())
        path = WithDelimiter(path + AGroupCode);
    if (!Trim(AFolderId).isEmpty())
        path = WithDelimiter(path + AFolderId);
    return path;
}

void TAttachmentFolder::SetGroupCode(const QString &value)
{
    SetFolder(FGroupCode, value);
}

void TAttachmentFolder::SetFolderID(const QString &value)
{
    SetFolder(FFolderID, value);
}

void TAttachmentFolder::SetFolder(QString &AField, const QString &AValue)
{
    AField = AValue;
    FPath = ConstructPath(FGroupCode, FFolderID);
    FPathValid = false;
}

bool TAttachmentFolder::HasRecord() const
{
    return NamesARecord(FGroupCode, FFolderID);
}

bool TAttachmentFolder::PathValid()
{
    FPathValid = !FPath.isEmpty() && QDir().mkpath(FPath);
    return FPathValid;
}

void TAttachmentFolder::LoadFiles()
{
    FilesT->Close();
    FilesT->Open();
    if (!FPath.isEmpty())
        for (const QString &file : ListFolderFiles(FPath))
            AddFile(file, false);
    FilesT->First();
}

void TAttachmentFolder::AddFilesFromList(const QStringList &AStrings)
{
    if (!Grant)
        return;
    if (!HasRecord()) {
        // The base folder belongs to no record: nobody would find the files there.
        if (AStrings.isEmpty())
            return;
        for (const QString &file : AStrings) {
            FilesT->Append();
            FillRow(file, FolderOf(file), false);
            // Not copied.
            FilesT->FieldByName(CreationField)->Clear();
            FilesT->Post();
        }
        Ask(FTexts.GetRes(QStringLiteral("HRobj_NoRecord")), TMsgDlgType::Warning, {TMsgDlgBtn::OK});
        return;
    }
    if (!PathValid()) {
        Ask(FTexts.GetRes(QStringLiteral("HRobj_CannotCreateDir"), {FPath}), TMsgDlgType::Error, {TMsgDlgBtn::OK});
        return;
    }
    for (const QString &file : AStrings)
        if (AddFile(file, true) == TAddAnswer::Stop)
            break;
}

TAttachmentFolder::TAddAnswer TAttachmentFolder::AddFile(const QString &ASource, bool AIsNew)
{
    const QFileInfo source(ASource);
    const QString target = FPath + source.fileName();
    bool replace = false;
    // By the name's bytes: Qt's own look-up misses a name that is not UTF-8,
    // and the copy would replace that attachment unasked.
    if (AIsNew && FileExists(target)) {
        if (SameFile(ASource, target))
            return TAddAnswer::Skipped;
        const int answer = Ask(FTexts.GetRes(QStringLiteral("HRobj_IsOverwrite"), {ShownFileName(source.fileName())}),
                               TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel});
        if (answer == mrCancel)
            return TAddAnswer::Stop;
        if (answer != mrYes)
            return TAddAnswer::Skipped;
        replace = true;
    }
    if (AIsNew)
        CopyFileReplacing(ASource, target);
    const QFileInfo copy(target);
    if (replace && FilesT->Locate(NameField + QStringLiteral(";") + ExtField,
                                  QList<Variant>{NameWithoutExtension(copy), ExtensionOf(copy)}))
        FilesT->Edit();
    else
        FilesT->Append();
    FillRow(target, AIsNew ? FolderOf(ASource) : QString(), AIsNew);
    FilesT->Post();
    return TAddAnswer::Added;
}

void TAttachmentFolder::FillRow(const QString &AFile, const QString &AFromPath, bool AIsNew)
{
    const QFileInfo file(AFile);
    FilesT->FieldByName(FileNameField)->SetAsString(AFile);
    FilesT->FieldByName(IsNewField)->SetAsBoolean(AIsNew);
    FilesT->FieldByName(ExtField)->SetAsString(ExtensionOf(file));
    FilesT->FieldByName(NameField)->SetAsString(NameWithoutExtension(file));
    // Where the file system keeps no birth time, the last change of the
    // entry, which the copy's rename made, stands for it.
    const TFileDates dates = FileDates(AFile);
    FilesT->FieldByName(CreationField)->SetAsDateTime(TDateTime::FromDateTime(dates.Created));
    FilesT->FieldByName(ModifyDateField)->SetAsDateTime(TDateTime::FromDateTime(dates.Modified));
    if (!AFromPath.isEmpty())
        FilesT->FieldByName(FromPathField)->SetAsString(AFromPath);
}

void TAttachmentFolder::DeleteSelectedFile()
{
    // Without a record the rows are the user's own files, not copies.
    if (!Grant || !HasRecord() || FilesT->IsEmpty())
        return;
    if (Ask(FTexts.GetRes(QStringLiteral("HRobj_IsDelete"), {ShownName()}), TMsgDlgType::Confirmation,
            {TMsgDlgBtn::Yes, TMsgDlgBtn::No})
        != mrYes)
        return;
    RemoveFile(FilesT->FieldByName(FileNameField)->AsString());
    FilesT->Delete();
}

void TAttachmentFolder::OpenSelectedFile()
{
    if (FilesT->IsEmpty())
        return;
    const QString fileName = FilesT->FieldByName(FileNameField)->AsString();
    if (fileName.isEmpty())
        return;
    const QString shown = ShownName();
    TDocumentCopy copy;
    Wait(FTexts.GetRes(QStringLiteral("HRobj_DocOpening")),
         [&copy, &fileName, &shown] { copy = CopyDocument(fileName, shown); });
    const TShellResult opened = OpenDocumentCopy(shown, copy);
    if (!opened.Succeeded())
        Ask(opened.Error, TMsgDlgType::Error, {TMsgDlgBtn::OK});
}

void TAttachmentFolder::TakeDroppedFiles(const QString &AGroupCode, const QString &AFolderId,
                                         const QStringList &AFiles)
{
    if (AGroupCode == FGroupCode && AFolderId == FFolderID) {
        AddFilesFromList(AFiles);
        return;
    }
    const QString key = NamesARecord(AGroupCode, AFolderId) ? QStringLiteral("HRobj_OtherRecord")
                                                            : QStringLiteral("HRobj_NoRecord");
    Ask(FTexts.GetRes(key), TMsgDlgType::Warning, {TMsgDlgBtn::OK});
}

QString TAttachmentFolder::ShownName() const
{
    return FilesT->FieldByName(NameField)->AsString() + FilesT->FieldByName(ExtField)->AsString();
}

void TAttachmentFolder::SortFiles(const QString &AFieldName, bool ADescending)
{
    FilesT->SortOn(AFieldName, ADescending);
}

} // namespace tp
