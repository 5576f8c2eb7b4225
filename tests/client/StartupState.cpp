// What a program on the library finds as its own code starts, and again once
// it has made the application object and installed Qt's Hungarian texts: which
// words convert to Booleans, and the run-time date separator and formats. It
// calls nothing of the core library itself.
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/QtLanguage.h"

#include <QString>
#include <cstdio>

namespace {

void Print(const char *when)
{
    QString words;
    for (const char *word : {"Igen", "I", "Yes", "Y", "True", "T", "Nem", "N", "No", "False", "F"}) {
        bool value = false;
        const bool converts = tp::TryStrToBool(QString::fromLatin1(word), value);
        words += QStringLiteral(" %1=%2").arg(QLatin1String(word), converts ? (value ? "1" : "0") : "-");
    }
    const tp::TFormatSettings &fs = tp::FormatSettings();
    std::printf("%s:%s | %s | %s | %s\n", when, qPrintable(words), qPrintable(QString(fs.DateSeparator)),
                qPrintable(fs.ShortDateFormat), qPrintable(fs.LongDateFormat));
}

// The program's first code: it runs when the libraries have been loaded and
// before main.
const bool PrintedAtStart = (Print("start"), true);

} // namespace

int main(int argc, char **argv)
{
    tp::TQtApplication qt(argc, argv);
    tp::InstallQtHungarian();
    Print("application");
    return 0;
}
