#pragma once

#include "tallyport/platform/ui/app/Form.h"

namespace tp {

class TPageControl;
class TTabSheet;
class TLabel;
class TCheckBox;
class TMaskEdit;
class TButton;
class TBitBtn;
class TSpeedButton;
class TPanel;
class TGauge;
class TStatusBar;
class TfAlap;
class TfKonv;

// The exporter's only window: the period and the export options, the settings
// page and the page of a pre-selection run.
class TfMain : public TForm {
    Q_OBJECT
public:
    explicit TfMain(QWidget *parent = nullptr);

    TPageControl *PG;
    TTabSheet *tsKonvertalas;
    TTabSheet *tsAlapadat;
    TTabSheet *tsKonv;
    TfAlap *fAlap;
    TfKonv *fKonv;
    TStatusBar *StatusBar;
    TPanel *pFilter;
    TPanel *pBottom;
    TPanel *pButtons;
    TPanel *pRight;
    TPanel *pGauge;
    TLabel *lCegnev;
    TLabel *lSablon;
    TCheckBox *cbTortIdoszak;
    TMaskEdit *eTol;
    TMaskEdit *eIg;
    TCheckBox *cbEloleg;
    TCheckBox *cbNullas;
    TCheckBox *cbValogatas;
    TCheckBox *cbKerekit;
    TCheckBox *cbNegativ;
    TBitBtn *bKonvertalas;
    TBitBtn *bKonvertalas1;
    TSpeedButton *tbSablon;
    TGauge *SB;
    TBitBtn *KilepBTN;

    // Set at creation when the connection failed: the window closes when shown.
    bool Kilep = false;
    // True once the show handler has prepared the database and both frames.
    // A program that ends without it could not connect or start.
    bool Started() const { return FStarted; }

    bool CheckPeriod();
    bool CheckPlaces();
    void bKonvertalas1Click();
    void KilepBTNClick();
    // The template chooser of the hidden button.
    void bSablonClick();

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void StartExport();
    // The review page of a pre-selection run alone, or the request pages back.
    void ShowReviewPage(bool review);

    bool FStarted = false;
};

} // namespace tp
