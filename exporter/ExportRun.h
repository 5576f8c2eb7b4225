#pragma once

#include "exporter/ExportRequest.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace tp {

class TExportWriter;

// One export run on the data module's queries, apart from any window: the
// output files next to the template, the module procedures, the template's
// beginning, the walk over the cash-receipt places marked for export (the
// places query is opened once per run) and each place's invoices written
// into pages. A single-file run writes one file; a pre-selection run writes
// the same pages into two files, the first taking only the invoices the
// caller chooses.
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

    // Rows written so far and rows fetched so far, after each change.
    std::function<void(int done, int total)> OnProgress;

    // Creates every output file (an existing one is replaced); the name of the
    // first one that could not be made, empty when all were.
    QString CreateFiles();
    // Opens the places query and runs the procedure script of every module
    // among the places, whatever their export flag.
    void InstallProcedures();
    // The template's header and first-page fields, then the cover, into every
    // file; False when the template does not name the form (the header is written).
    bool WriteBeginning();
    // Every place marked for export, one after the other (single-file run).
    void WritePlaces();
    // Makes the first (or the next) place marked for export current; False when there is none.
    bool FirstPlace();
    bool NextPlace();
    // Fetches the current place's invoices into the data module's invoice query.
    void OpenInvoices();
    // Writes the pages of the current place's invoices in the procedure's
    // order; with two files the first takes the invoices `chosen` accepts
    // (it is asked with the invoice query on the invoice).
    void WritePlace(const std::function<bool()> &chosen = {});
    // Closes the places query, writes the footer and closes every file.
    void Finish();
    // Closes what is open; the files are deleted when asked, else they keep what was written.
    void Close(bool removeFiles);

private:
    struct TOutput;

    void Progress();

    TExportRequest FRequest;
    TDateTime FFrom;
    TDateTime FTo;
    std::vector<std::unique_ptr<TOutput>> FOutputs;
    int FDone = 0;
    int FTotal = 0;
};

} // namespace tp
