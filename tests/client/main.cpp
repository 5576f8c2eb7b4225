// Starts the framework session on the database named first on the command line,
// logs the user in (second and third argument), shows the start screen and opens
// the documents window by name; prints the class of the window it got. With a
// fourth argument "stay" it prints its process id first and then stays, as a
// program in use does, until it is closed.
#include "ClientStartForm.h"

#include "tallyport/core/Hot.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/startscreen/StartScreenParts.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/QtLanguage.h"

#include <QCoreApplication>
#include <QDate>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    tp::TQtApplication qt(argc, argv);
    tp::InstallQtHungarian();
    if (argc < 4) {
        std::fprintf(stderr, "usage: tallyport-client DATABASE USER PASSWORD [stay]\n");
        return 2;
    }
    const bool stay = argc > 4 && std::strcmp(argv[4], "stay") == 0;
    if (stay)
        std::printf("pid: %lld\n", static_cast<long long>(QCoreApplication::applicationPid()));
    tp::TFrameworkHostValues values;
    values.SystemCode = QStringLiteral("HOT");
    values.WorkstationId = 1;
    values.Rendszerdatum = tp::TDateTime::FromDate(QDate::currentDate());
    tp::THot *hot = tp::StartFrameworkSession(values, &qt);
    tp::Hot_M() = new tp::THot_M(hot->NativeDB, &qt);
    tp::InstallStartScreenParts();

    tp::Application().CreateForm<TClientStartForm>(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                                   QString::fromLocal8Bit(argv[3]));
    if (tp::Application().Terminated())
        return 1;
    QString opened;
    QTimer::singleShot(0, [&opened, stay] {
        if (tp::TForm *window = tp::OpenForm(QStringLiteral("HOT470")))
            opened = QString::fromLatin1(window->metaObject()->className());
        if (!stay) {
            tp::Application().Terminate();
            return;
        }
        std::printf("opened: %s\n", qPrintable(opened));
        std::fflush(stdout);
    });
    tp::Application().Run();
    if (!stay)
        std::printf("opened: %s\n", qPrintable(opened));
    return opened.isEmpty() ? 1 : 0;
}
