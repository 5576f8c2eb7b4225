#pragma once

#include <QString>

namespace tp {

// One export as the main window asks for it: the period, the template, the
// database version and the options of the request.
struct TExportRequest {
    // The period's first day "yyyy.mm.dd." and its last day "yyyy.mm.dd", as the period parser reads them.
    QString Tol;
    QString Ig;
    QString Sablon;
    // Chooses the module scripts and the procedures' names ("712" or "902").
    QString Version;
    bool Kerekit = false;
    bool Negativ = false;
    bool EloNlk = false;
    bool NullasNlk = false;
    // The invoices of each place are reviewed before they are written into two files.
    bool PreSelection = false;
};

} // namespace tp
