#pragma once

#include "tallyport/platform/rtl/Variant.h"
#include "tallyport/platform/ui/app/Frame.h"

#include <QString>
#include <QStringList>

namespace tp {

class TBitBtn;
class TCanvas;
class TColumn;
class TDataSet;
class TDataSource;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TDBText;
class TEdit;
class TField;
class TIBMemTable;
class TIBTransaction;
class TImage;
class TLabel;
class TPanel;
class TRadioButton;
class TSpeedButton;

// The settings frame: the editor of the cash-receipt places (HOTPAH). A list
// of the places with their module, block and export flag, the edit panel of
// the current place's name and address, and the source panel that ties the
// place to a hotel ("FRO"), a site's invoice block ("FOK") or a wellness
// invoice block ("SPA"). Every saved or deleted place is written to the
// database at once; a click on the tick switches the export flag of one place
// or, with Ctrl, of all.
class TfAlap : public TFrame {
    Q_OBJECT
public:
    explicit TfAlap(QWidget *parent = nullptr);

    // Places and their write-back; the lookup lists on the frame's own transaction.
    TIBMemTable *PahT;
    TDataSource *PahDs;
    TIBTransaction *Tr;
    TIBMemTable *HtlT;
    TDataSource *HtlDs;
    TIBMemTable *FokBTOT;
    TDataSource *FokBTODs;
    TIBMemTable *Bto709T;
    TIBMemTable *Bto712T;
    TDataSource *SpaBTODs;

    TPanel *ToolPanel;
    TSpeedButton *UjBTN;
    TSpeedButton *ModositBTN;
    TSpeedButton *TorolBTN;
    TSpeedButton *NezBTN;
    TSpeedButton *RogBTN;
    TSpeedButton *RolBackBTN;
    TPanel *FilterPanel;
    TLabel *KeresLabel;
    TEdit *KeresEdit;

    TPanel *CutPanel;
    TDBGrid *PahGrid;
    TImage *CheckedImage;
    TImage *UnCheckedImage;

    TPanel *EditPanel;
    TDBEdit *PahNevEdit;
    TDBEdit *PahIraEdit;
    TDBEdit *PahVarEdit;
    TDBEdit *PahUtcEdit;
    TDBEdit *PahKtrEdit;
    TDBEdit *PahHszEdit;
    TDBEdit *PahEpuEdit;
    TDBEdit *PahLepEdit;
    TDBEdit *PahEmeEdit;
    TDBEdit *PahAjtEdit;

    TPanel *SourcePanel;
    TPanel *ModuleChoicePanel;
    TRadioButton *FROBtn;
    TRadioButton *FOKBtn;
    TRadioButton *SPABtn;
    TPanel *FroPanel;
    TDBLookupComboBox *HtlCombo;
    TDBText *HtlIraText;
    TDBText *HtlVarText;
    TDBText *HtlUtcText;
    TDBCheckBox *AtutalCheck;
    TDBCheckBox *BelszaCheck;
    TBitBtn *HtlToPahBTN;
    TPanel *FokPanel;
    TDBLookupComboBox *BtoTelCombo;
    TDBText *TelNevText;
    TDBText *TelIraText;
    TDBText *TelVarText;
    TDBText *TelCimText;
    TDBText *BtoKodText;
    TDBText *BtoNevText;
    TBitBtn *TelToPahBTN;
    TPanel *SpaPanel;
    TDBLookupComboBox *SpaBTOCombo;
    TDBText *SpaBtoNevText;
    TBitBtn *SysToPathBTN;

    bool FFirstActivated = false;
    // The list column that orders the list and drives the search.
    int FOrderColumn = 0;
    // The module of a new place: the first module offered.
    QString FDefaultAlrend;

    // The one-time set-up, the first time only.
    void Init();

    void PahGridDrawColumnCell(TDBGrid *sender, TCanvas &canvas, const QRect &rect, int row, TColumn *column);
    void PahGridTitleClick(TColumn *column);
    void PahGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void KeresEditChange();
    void PahTCalcFields();
    void PahTNewRecord();
    void UjBTNClick();
    void ModositBTNClick();
    void NezBTNClick();
    void RogBTNClick();
    void RolBackBTNClick();
    void TorolBTNClick();
    void CutPanelResize();
    void PlaceFilterPanel();
    void FOKBtnClick();
    void FokBTOTCalcFields();
    void PahDsDataChange(TField *field);
    void TelToPahBTNClick();
    void HtlToPahBTNClick();
    void SysToPathBTNClick();

    void SetOrderColumn(int index);
    void SetEditLayout(bool editing);
    void SetControlsEnabled(bool enabled, QWidget *control);
    bool ValidatePlace();
    bool CheckRequiredFields();
    bool FieldFilled(TDBEdit *edit);
    // Removes "<", ">" and "&" from every text field of the current place.
    void StripMarkup();
    bool IsDuplicatePlace();
    void SetKonver(const QString &value);
    void SetKonverAll(const QString &value);
    bool HitKonverColumn(int x, int y) const;

    void ChooseSpaSource();
    void ArrangeModuleButtons();
    void SyncModuleButtons();
    void ShowModulePanel();
    // The module's own rule of saving: its picker holds a choice.
    bool CheckModuleSource();
    // The block key of the current row of `data`: BTOKOD, "_" and TELNUM.
    static QString BlockKey(const TDataSet *data);
    // The words of a text, at least six (the missing ones empty).
    static QStringList SplitAddressWords(const QString &text);

protected:
    void FirstActivate();
    bool FilterEvent(QObject *watched, QEvent *event) override;

private:
    void BuildTables();
    void BuildLayout();
    bool Editing() const;
    void SetText(const QString &fieldName, const QString &text);
    QString Text(const QString &fieldName) const;
};

} // namespace tp
