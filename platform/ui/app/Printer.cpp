/*
 * Prints a grab of a window to the default printer, or to a PDF file named in a process-wide
 * setting that also tells whether printing has a target.
 */
#include "tallyport/platform/ui/app/Printer.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace tp {

namespace {

QString &OutputFile()
{
    static QString file;
    return file;
}

} // namespace

void SetPrintOutputFile(const QString &path)
{
    OutputFile() = path;
}

QString PrintOutputFile()
{
    return OutputFile();
}

bool PrinterInstalled()
{
    return !OutputFile().isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

void PrintWindow(QWidget *window)
{
    const QPixmap picture = window->grab();
    QPrinter printer(QPrinter::HighResolution);
    if (!OutputFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(OutputFile());
    }
    QPainter painter;
    // When the printer or file cannot be opened, nothing is printed and no error is raised.
    if (!painter.begin(&printer))
        return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Example: an 800 × 600 picture on a 4800 × 6600 page is drawn at 4800 × 3600.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), picture);
    painter.end();
}

} // namespace tp
