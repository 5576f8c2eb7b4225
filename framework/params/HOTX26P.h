#pragma once

#include "tallyport/framework/params/MVParamForm.h"
#include "tallyport/platform/rtl/StringList.h"

class QFileDialog;

namespace tp {

class TCheckBox;
class TComboBox;
class TLabel;
class TLabeledEdit;
class TMVFunButton;
class TMVKerButton;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TXProgressBar;

// The dialog "Lista export mentése fájlba": the folder, file name and type
// of a list export and how an existing file is treated. Its caller shows it
// modally, reads the choices after OK and exports itself. The export button
// stores the options for the user and the folder for the workstation.
class THOTX26P : public TMVParamForm {
    Q_OBJECT
public:
    explicit THOTX26P(QObject *owner = nullptr);

    TLabeledEdit *DirectoryE;
    TCheckBox *StorePathCb;
    TLabeledEdit *FilenameE;
    TLabel *Label1;
    TComboBox *FileTypesCB;
    TPanel *FileNamePnl;
    TRadioButton *ListFileNameRB;
    TRadioButton *OneFileNameRB;
    TRadioButton *OverwriteRB;
    TRadioButton *AddTimeStampToFilenameRB;
    TRadioButton *AddWorkSheetRB;
    TCheckBox *AutoFitColCB;
    TCheckBox *AutoFitRowCb;
    TCheckBox *OpenAfterExportCb;
    TCheckBox *MSExcelCb;
    TCheckBox *OOCalcCb;
    TXProgressBar *XProgressBar;
    TPanel *ToolBarX;
    TPanel *CutPanel;
    TMVFunButton *KilepBtn;
    TMVFunButton *NyomtatBtn;
    TMVKerButton *KeresBtn;
    TSpeedButton *XclBtn;
    QFileDialog *ExcelExportNameDlg;

    // The type code of the chosen file type; 0 until the type is changed.
    int ExcelType() const { return FExcelType; }
    // The folder with a trailing "/" (empty while there is none).
    QString ExcelFilePath() const;
    void SetExcelFilePath(const QString &value);
    QString ExcelFileName() const;
    // Takes the name with the chosen type's extension appended, unless it
    // has that extension already.
    void SetExcelFileName(const QString &value);
    // The option letters, each line's object its control.
    const TStringList &CompIndexList() const { return FCompIndexList; }

    void FirstActivate(QObject *Sender) override;

    void SaveTypeCBClick();
    // `Sender` is the control when the user changed the type, else null.
    void FileTypesCBChange(QObject *Sender);
    void KeresBtnClick();
    void DirectoryEDblClick();
    void FilenameEDblClick();
    void XclBtnClick();

protected:
    void FormCreate() override;

private:
    QString ChosenExtension() const;
    void ChooseFile();

    TStringList FCompIndexList;
    int FExcelType = 0;
    QString FOrigFileName;
};

} // namespace tp
