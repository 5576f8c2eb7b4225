// Times the exporter's start-up, from starting the process to the first paint
// of its main window, against a bare window of the same size shown by a
// process of the same libraries, R times each (default 15; the first argument
// sets R), alternately, after one of each that is not counted. The exporter
// starts as a user starts it, on a "902" suite database with the catering
// module that an earlier start has prepared. Runs under the Qt platform of
// the environment (offscreen when none is set; under X with xvfb-run).
#include "tallyport/exporter/ExporterProgram.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/app/QtLanguage.h"
#include "tools/suitedb/SuiteDatabase.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Prints the time of the first paint of a window of the program and closes
// that window.
class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || FSeen || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        FSeen = true;
        std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
        std::fflush(stdout);
        QTimer::singleShot(0, window, &QWidget::close);
        return false;
    }

private:
    bool FSeen = false;
};

// The exporter's start-up as its program runs it, in the folder of an installed program.
int Exporter(int argc, char **argv, const QString &folder)
{
    tp::TQtApplication qt(argc, argv);
    tp::SetProgramPath(QDir(folder).filePath(QStringLiteral("tallyport")));
    tp::SetCommandLine({});
    tp::InstallQtHungarian();
    const FirstPaint paint;
    return tp::RunExporterProgram();
}

int BareWindow(int argc, char **argv)
{
    tp::TQtApplication qt(argc, argv);
    QWidget window;
    window.resize(800, 641);
    const FirstPaint paint;
    window.show();
    return qt.exec();
}

// Milliseconds from starting a process of this program to its first paint.
double Start(const QString &program, const QStringList &args)
{
    QProcess child;
    const qint64 started = MonotonicNs();
    child.start(program, args);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw tp::Exception(QStringLiteral("%1 failed: %2").arg(args.join(QLatin1Char(' ')),
                                                                QString::fromLocal8Bit(child.readAllStandardError())));
    bool ok = false;
    const qint64 painted = child.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        throw tp::Exception(QStringLiteral("%1 painted nothing").arg(args.join(QLatin1Char(' '))));
    return (painted - started) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--exporter")
        return Exporter(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && QByteArray(argv[1]) == "--window")
        return BareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = bench::CountArgument(app.arguments(), 15, "tp-bench-startup [RUNS]");
    if (runs < 0)
        return 2;
    try {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString database = folder.filePath(QStringLiteral("suite.fdb"));
        suitedb::Build(database, QStringLiteral(TP_SOURCE_DIR "/tests/fixtures"),
                       suitedb::Options{QStringLiteral("902"), true, true});
        QFile ini(folder.filePath(QStringLiteral("morvane.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[DBPATH]\r\nPATH=" + database.toUtf8() + "\r\n") < 0)
            throw tp::Exception(QStringLiteral("cannot write morvane.ini"));
        ini.close();
        QFile::copy(QStringLiteral(TP_SOURCE_DIR "/tests/fixtures/Sablon.xml"),
                    folder.filePath(QStringLiteral("Sablon.xml")));
        const QString program = app.applicationFilePath();
        std::vector<double> exporter, window, ratios;
        for (int run = -1; run < runs; ++run) {
            const double e = Start(program, {QStringLiteral("--exporter"), dir.path()});
            const double w = Start(program, {QStringLiteral("--window")});
            // The first start prepares the database; the first pair is not counted.
            if (run < 0)
                continue;
            exporter.push_back(e);
            window.push_back(w);
            ratios.push_back(e / w);
        }
        const auto line = [](const char *what, const std::vector<double> &values) {
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            std::printf("%-28s median %7.1f ms (range %.1f–%.1f)\n", what, Median(values), *low, *high);
        };
        std::printf("%d starts each, platform %s\n", runs,
                    qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());
        line("exporter first paint", exporter);
        line("bare window first paint", window);
        std::printf("exporter/bare window median: %.2f\n", Median(ratios));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tp-bench-startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
