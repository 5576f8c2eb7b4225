#pragma once

#include "support/TempDir.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

namespace tptest {

// A viewer that stays open, as one a user leaves open after the program has
// ended: a script that tells its process and then becomes `sleep`, holding
// whatever descriptors it was started with. The test reads them from outside.
// Its opener, an xdg-open for the front of PATH, starts it in the background
// for what it is handed and ends, as the desktop's does. A viewer still
// running at the end is killed.
class StayingViewer {
public:
    StayingViewer();
    ~StayingViewer();
    StayingViewer(const StayingViewer &) = delete;
    StayingViewer &operator=(const StayingViewer &) = delete;

    // The viewer's program; its one argument is what it shows.
    QString Program() const { return FProgram; }
    // The folder of its opener, for the front of PATH.
    QString OpenerFolder() const;
    // The PATH that finds its opener first.
    QString OpenerPath() const;

    // Waits (ten seconds at most) until the viewer runs as `sleep`: its
    // process, or 0 when it did not come.
    qint64 WaitUntilOpen();
    // The viewer's descriptors: number and what each refers to.
    QMap<int, QString> Descriptors() const;
    // Ends it by SIGTERM: whether it was gone within five seconds.
    bool End();

private:
    TempDir FDir;
    QString FProgram;
    QString FPidFile;
    qint64 FPid = 0;
};

// Descriptors as lines of number and what each refers to.
QString Listing(const QMap<int, QString> &descriptors);

// Whether an exclusive flock on the file is free to take at once, as
// `flock -n` asks.
bool FreeToLock(const QString &path);

} // namespace tptest
