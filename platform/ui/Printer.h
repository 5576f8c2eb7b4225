#pragma once

#include <QString>

class QWidget;

namespace tp {

// Prints a picture of the window on one page, scaled to fit the page with
// its proportions kept (the forms' print scale "fit to page"): to the
// default printer, or to the PDF file set by SetPrintOutputFile.
void PrintWindow(QWidget *window);
// A PDF file that takes the printouts in place of the printer; empty sends
// them to the printer again.
void SetPrintOutputFile(const QString &path);
QString PrintOutputFile();

} // namespace tp
