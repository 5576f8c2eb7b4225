#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/ui/app/MsgDlg.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tp {

class TMemDataSet;
class TQLTranslate;

// Asks the user Msg with the dialog kind and buttons; returns the modal result.
using TAttachmentQuestion = std::function<int(const QString &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)>;

// The documents attached to one record: the files of the record's own folder,
// listed in FilesT, copied in, opened and deleted. The texts of its questions
// and messages are the built-in texts it adds to the translator it is given.
class TAttachmentFolder : public TComponent {
    Q_OBJECT
public:
    TAttachmentFolder(TQLTranslate &texts, QObject *owner = nullptr);

    // The folder of a record: the system setting ATTACH_DOC_PATH of the
    // current system, or the program's folder and SystemCode + "_Docs" when it
    // is blank; then the group code and the folder id as given (not trimmed),
    // each left out when blank; every part ends with a path delimiter.
    static QString ConstructPath(const QString &AGroupCode, const QString &AFolderId);

    // The user may add and delete.
    bool Grant = false;

    QString GroupCode() const { return FGroupCode; }
    void SetGroupCode(const QString &value);
    QString FolderID() const { return FFolderID; }
    void SetFolderID(const QString &value);
    QString Path() const { return FPath; }
    // A group code or a folder id is given: the folder is a record's own.
    bool HasRecord() const;
    // Creates the folder with its missing parents; whether it now exists.
    bool PathValid();

    // FileName (the full path of the copy), Name (without the extension), Ext
    // (with its point), FromPath (the folder it was copied from), IsNew (added
    // here), Creation (when the copy was made) and ModifyDate (the
    // document's own, which the copy keeps).
    TMemDataSet *FilesT;

    // Lists every file of the folder, hidden ones too and those whose names
    // are not UTF-8 (shown with a replacement character, kept as their bytes
    // in FileName for opening and deleting); the first becomes current. The
    // temporary files of copies are not listed, and those that a killed
    // copy left are removed.
    void LoadFiles();
    // With Grant: copies the files into the folder in list order, each
    // keeping its source's dates. A file already there is replaced only when
    // the user agrees (No skips it, Cancel stops the list): the folder's
    // entry itself, never a file that a link there points to; an attachment
    // chosen as its own source is left as it is; a replaced one keeps its
    // mode, owner and group, and a read-only one is not replaced. A failed
    // copy raises with the system's text and leaves the old copy whole. Without a record
    // nothing is copied: the files are listed where they are and the user is
    // told that they can be attached only from a record's documents.
    void AddFilesFromList(const QStringList &AStrings);
    // Files dropped for the record of the group code and folder id while
    // this list is shown: added when it is this record, else the user is
    // told that they were not attached.
    void TakeDroppedFiles(const QString &AGroupCode, const QString &AFolderId, const QStringList &AFiles);
    // With Grant, a record and a current row, after the user agreed: deletes
    // the file (the folder's entry) and its row.
    void DeleteSelectedFile();
    // Hands the current row's document to the desktop's opener (OpenDocument:
    // a private copy of it, made while the user is shown the wait, and made
    // once for a document that has not changed); a file that is no
    // document, or that cannot be opened, is reported to the user instead,
    // by its name in the list.
    // A termination signal during the copy, or before the hand-over, opens
    // nothing and raises EAbort.
    void OpenSelectedFile();
    // Orders the list by the field, descending on request.
    void SortFiles(const QString &AFieldName, bool ADescending);

    // Asks the questions and shows the messages; the framework's message
    // dialog unless replaced.
    TAttachmentQuestion Ask;
    // Runs the work (the copy of a document to open) while the user waits
    // with the text; the framework's wait (RunWithWait) unless replaced.
    std::function<void(const QString &Text, const std::function<void()> &Work)> Wait;

private:
    enum class TAddAnswer { Added, Skipped, Stop };
    TAddAnswer AddFile(const QString &ASource, bool AIsNew);
    // FromPath is left alone when AFromPath is empty.
    void FillRow(const QString &AFile, const QString &AFromPath, bool AIsNew);
    void SetFolder(QString &AField, const QString &AValue);
    // The current row's document as the list shows it: its name and extension.
    QString ShownName() const;

    TQLTranslate &FTexts;
    QString FGroupCode;
    QString FFolderID;
    QString FPath;
    bool FPathValid = false;
};

} // namespace tp
