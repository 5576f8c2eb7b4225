#pragma once

#include "tallyport/exporter/ExportRequest.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QString>
#include <memory>

class QTimer;

namespace tp {

class TBitBtn;
class TColumn;
class TEdit;
class TExportRun;
class TGauge;
class TLabel;
class TPanel;
class TQLDBCheckGrid;

// The export frame: carries out a checked export request of the main window
// through an export run (the file format is the run's writer's) and shows its
// progress and messages.
//
// With pre-selection the run writes two files side by side (the ticked
// invoices and all of them) one place at a time: the frame shows the place's
// invoices in its check grid, and its step button writes them and goes on to
// the next place; its cancel button abandons the run and deletes both files.
class TfKonv : public TFrame {
    Q_OBJECT
public:
    explicit TfKonv(QWidget *parent = nullptr);
    ~TfKonv() override;

    TPanel *pFilter;
    TLabel *lAlrend;
    TLabel *lAlrend2;
    TLabel *lPenzHely;
    TLabel *lPenzHely2;
    TLabel *lUzletCime;
    TLabel *lUzletCime2;
    TLabel *lKeres;
    TEdit *eKeres;
    QTimer *TKeres;
    TQLDBCheckGrid *CGCheck;
    TPanel *pBottom;
    TBitBtn *bKonvAdat2c;
    TBitBtn *bKilep;

    // One-time set-up, the first time only.
    void Init();
    // The colour of the three value labels (the host's start button's font colour).
    void SetValueFontColor(TColor color);
    // The entry of a run: writes the month's file, or starts a pre-selection
    // run when the request asks for one. The gauge shows the run's progress.
    void Start(const TExportRequest &request, TGauge *gauge);
    // The run in progress (a pre-selection run between its steps); null when none.
    const TExportRun *Run() const { return FRun.get(); }
    // A run is in progress or a handler of the frame is at work: nothing may start another.
    bool Busy() const { return FBusy || FRun; }

    // The single-file run with its output file and messages; True when it ended well.
    bool KonvXML();
    // The run proper, into the open output file.
    bool KonvAdat();
    // Fetches the current place's invoices into QTetel.
    void OpenTetel();
    // Writes the pages of the current place's invoices.
    void KonvHely();

    // Pre-selection: the beginning of both files, then the first place.
    void KonvAdat2a();
    // Loads the current place's invoices into the check grid and shows them.
    void KonvAdat2b();
    // Writes the place shown into both files and goes on to the next one.
    void bKonvAdat2cClick();
    // Abandons the run; no file of it is left.
    void bKilepClick();
    // Orders the grid by the clicked column, which the search then looks in.
    void CGCheckTitleClick(TColumn *column);
    void eKeresChange();
    // Makes the first row whose sort field contains the search text current.
    void TKeresTimer();

    bool FFirstActivated = false;
    QString SortField;

signals:
    // Asks the host to show the review page alone (True) or its request pages again (False).
    void ReviewPageRequested(bool review);

protected:
    void FirstActivate();

private:
    void ShowGauge();
    // The output files made, or the user told why not.
    bool CreateFiles();
    void StartPreSelection();
    // Ends the run (no file of it is left unfinished) and hides the gauge.
    void EndPreSelection();
    // Writes the footer and closes the run.
    void FinishPreSelection();
    // The review page alone, or the request pages back.
    void ShowReviewPage(bool review);

    TGauge *FSB = nullptr;
    std::unique_ptr<TExportRun> FRun;
    bool FBusy = false;
};

} // namespace tp
