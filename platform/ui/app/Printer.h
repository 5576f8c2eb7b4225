#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QString>

class QWidget;

namespace tp {

// Printing cannot be done (no printer, ...).
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// Prints a picture of the window on one page, scaled to fit the page with
// its proportions kept (the forms' print scale "fit to page"): to the
// default printer, or to the PDF file set by SetPrintOutputFile.
void PrintWindow(QWidget *window);
// A PDF file that takes the printouts in place of the printer; empty sends
// them to the printer again.
void SetPrintOutputFile(const QString &path);
QString PrintOutputFile();
// Whether printouts have somewhere to go: a printer is installed, or the
// PDF file of SetPrintOutputFile takes them.
bool PrinterInstalled();

} // namespace tp
