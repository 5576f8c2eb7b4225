#pragma once

#include "tallyport/exporter/ExportLock.h"
#include "tallyport/exporter/ExportRequest.h"
#include "tallyport/exporter/ExportWriter.h"
#include "tallyport/platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace tp {

// One export run on the data module's queries, apart from any window: the
// output files next to the template, the module procedures, the template's
// beginning, the walk over the cash-receipt places marked for export (the
// places query is opened once per run) and each place's invoices written
// into pages. A single-file run writes one file; a pre-selection run writes
// the same pages into two files, the first taking only the invoices the
// caller chooses.
//
// Every file is written under a temporary name in its folder (the final name
// + ".~" + process id + "-" + a random number of the run + ".tmp", so runs on
// other workstations or in containers never share one) and takes its final
// name only when the run finishes well, after its bytes reached the disk;
// until then an earlier file of that name stays as it was. The two files of a
// pre-selection run take their names together: a termination signal that ends
// the program at once between the two renames finishes the second, so the
// pair is never of two runs. The run holds an exclusive lock on each final
// name (TExportLock, a lock file beside it) from the start to the end, so two
// runs, on any workstation, never write one file; a run that ends in any other
// way removes its temporary files, and the next run on the name removes those
// a killed run left; so does a termination signal that ends the program at
// once, with the locks. When the run ends, the datasets that use the module
// procedures are closed and their transaction ended, so other workstations can
// install them.
class TExportRun {
public:
    explicit TExportRun(const TExportRequest &request);
    ~TExportRun();
    TExportRun(const TExportRun &) = delete;
    TExportRun &operator=(const TExportRun &) = delete;

    const TExportRequest &Request() const { return FRequest; }
    TDateTime From() const { return FFrom; }
    TDateTime To() const { return FTo; }
    // The month's file; with pre-selection the file of the chosen invoices, then the file of all.
    QStringList FileNames() const;

    // Rows written so far and rows fetched so far, after each change: a
    // place's rows count once they are all there, before the first is written.
    std::function<void(int done, int total)> OnProgress;
    // Runs now and then while the run waits for a place's invoices (a window can paint).
    std::function<void()> OnWaiting;

    // A final name and how the lock that stood in its way was judged.
    struct TLockInWay {
        QString Name;
        TExportLock::TFinding Lock;
    };
    // What stopped the files from being made: nothing, another run holding a
    // final name (Lock says whose and how it was judged), or a name that
    // cannot be written (Failed says which, Reason why). TakenOver names the
    // locks that were taken over on their time alone, dated ahead of this
    // computer's clock, or, another computer's, behind it by more than a lock
    // counts: the files are made, and the user is to be told, since the run
    // that took them may go on there.
    struct TCreateResult {
        QString Failed;
        bool Locked = false;
        QString Reason;
        TExportLock::TFinding Lock;
        std::vector<TLockInWay> TakenOver;
    };
    // Locks every final name and creates its temporary file.
    TCreateResult CreateFiles();
    // Why the template cannot serve (a short text), empty when it can: the
    // lines the run relies on must be there, each on a line of its own, in UTF-8.
    QString CheckTemplate() const;
    // Opens the places query and installs the procedure of every module among
    // the places, whatever their export flag: its script runs unless the
    // database holds the procedure as the script makes it.
    void InstallProcedures();
    // The template's header and first-page fields, then the cover, into every file.
    void WriteBeginning();
    // Every place marked for export, one after the other (single-file run):
    // its invoices fetched, then written.
    void WritePlaces();
    // Makes the first (or the next) place marked for export current; False when there is none.
    bool FirstPlace();
    bool NextPlace();
    // Fetches the current place's invoices into the data module's invoice query
    // (OnWaiting runs meanwhile) and counts them.
    void OpenInvoices();
    // Writes the pages of the current place's invoices in the procedure's
    // order; with two files the first takes the invoices `chosen` accepts
    // (it is asked with the invoice query on the invoice).
    void WritePlace(const std::function<bool()> &chosen = {});
    // Writes the footer, puts every file on the disk under its final name and ends the run.
    void Finish();
    // Ends the run and raises nothing: what it has open is closed, temporary
    // files not yet renamed are removed and the locks released, then the
    // module procedures are released (a connection that is gone only logged).
    void Close();

private:
    struct TOutput;

    // The invoice query of the current place, with its parameters, not opened.
    void SetInvoiceQuery();
    // The current invoice into the files (the first only when `chosen` accepts it).
    void WriteRow(const TExportWriter::TBound &page, const TExportWriter::TBound &row, TDateTime date,
                  const std::function<bool()> &chosen);

    // The program is closing on a termination signal: the run stops where it
    // is (EAbort), to end as a cancelled one.
    static void CheckCancelled();

    void Progress();
    void ReleaseProcedures();

    TExportRequest FRequest;
    TDateTime FFrom;
    TDateTime FTo;
    std::vector<std::unique_ptr<TOutput>> FOutputs;
    int FDone = 0;
    int FTotal = 0;
    // The run has used the data module's queries (a refused run leaves them to the run in progress).
    bool FUsesData = false;
};

} // namespace tp
