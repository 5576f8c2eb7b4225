#pragma once

#include "tallyport/framework/forms/MvFrame.h"

#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;

namespace tp {

class TAttachmentFolder;
class TColumn;
class TDataSource;
class TExDBGrid;
class TField;
class TMemDataSet;

// The documents attached to one record (group code and folder id): a list of
// the files in the record's folder that adds files from a dialog or a list,
// opens one on a double click and deletes the chosen one. The work is the
// attachment folder's; the frame shows it.
class THOT470b : public TMvFrame {
    Q_OBJECT
public:
    explicit THOT470b(QWidget *parent = nullptr);

    TExDBGrid *FilesG;
    TDataSource *FilesDs;
    TMemDataSet *FilesT;
    QFileDialog *DocOpenDialog;
    TAttachmentFolder *Folder;

    bool Grant() const;
    void SetGrant(bool value);
    QString GroupCode() const;
    void SetGroupCode(const QString &value);
    QString FolderID() const;
    void SetFolderID(const QString &value);
    QString Path() const;
    // Creates the folder when it is missing; whether it exists.
    bool PathValid();
    // No current row.
    bool IsEmpty() const;
    QString NameColTitle() const;
    void SetNameColTitle(const QString &value);
    // A title set here stays; without one the dialog shows the translated one.
    QString OpenDlgTitle() const;
    void SetOpenDlgTitle(const QString &value);
    // The list or its current row changed (the field for a field change).
    std::function<void(QObject *Sender, TField *Field)> OnFileListChange;

    static QString ConstructPath(const QString &AGroupCode, const QString &AFolderId);

    // The dialog takes its translated title unless one was set.
    void FirstActivate(QObject *Sender) override;
    void LoadFiles();
    void AddFilesFromList(const QStringList &AStrings);
    // Lets the user choose the files, then adds them.
    void AddFilesFromDialog();
    void DeleteSelectedFile();

    void FilesDsDataChange(TDataSource *Sender, TField *Field);
    void FilesGDblClick(TExDBGrid *Sender);
    void FilesGEmbeddedSort(TExDBGrid *Sender, TColumn *Column);

private:
    QString FOpenDlgTitle;
};

} // namespace tp
