#pragma once

#include "platform/rtl/Component.h"
#include "platform/ui/app/MsgDlg.h"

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
    // Creates the folder with its missing parents; whether it now exists.
    bool PathValid();

    // FileName (the full path of the copy), Name (without the extension), Ext
    // (with its point), FromPath (the folder it was copied from), IsNew (added
    // here), Creation and ModifyDate (of the copy).
    TMemDataSet *FilesT;

    // Lists the files of the folder; the first becomes current.
    void LoadFiles();
    // With Grant: copies the files into the folder in list order. A file
    // already there is overwritten only when the user agrees (No skips it,
    // Cancel stops the list); an attachment chosen as its own source is left
    // as it is. A failed copy raises with the system's text and leaves the
    // old copy whole.
    void AddFilesFromList(const QStringList &AStrings);
    // With Grant and a current row, after the user agreed: deletes the file
    // and its row.
    void DeleteSelectedFile();
    // Opens the current row's file through the shell.
    void OpenSelectedFile();
    // Orders the list by the field, descending on request.
    void SortFiles(const QString &AFieldName, bool ADescending);

    // Asks the questions and shows the messages; the framework's message
    // dialog unless replaced.
    TAttachmentQuestion Ask;

private:
    enum class TAddAnswer { Added, Skipped, Stop };
    TAddAnswer AddFile(const QString &ASource, bool AIsNew);
    void FillRow(const QString &ATarget, const QString &ASource, bool AIsNew);
    void SetFolder(QString &AField, const QString &AValue);

    TQLTranslate &FTexts;
    QString FGroupCode;
    QString FFolderID;
    QString FPath;
    bool FPathValid = false;
};

} // namespace tp
