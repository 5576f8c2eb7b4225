#pragma once

namespace tp {

// What a child the library starts inherits of the program's descriptors:
// its standard streams and nothing else. The embedded database engine clears
// close-on-exec on the files it opens, so without this a viewer that the
// desktop's opener starts for a document would hold the database file, the
// engine's lock files and the database's lock for as long as it stays open,
// and the program could not open its database again until the viewer is
// closed.

// Marks every descriptor above the standard three close-on-exec, whoever
// opened it: the child keeps them until it runs its program (a pipe that
// reports a failed exec still works) and loses them then. Async-signal-safe,
// for a child between fork and exec.
void KeepOnlyStandardStreamsOnExec() noexcept;

// While one lives on a thread, every child that the code holding it makes
// on that thread with fork(), itself or through Qt (QProcess::startDetached,
// and so the desktop's opener that QDesktopServices starts; the child's own
// children too), is one the library starts: it inherits only its standard
// streams. The children of the program's own fork() keep what they are
// given: on other threads, on this one before or after, and meanwhile from
// code of another program or library that the holder's call reaches (a URL
// handler the program set with QDesktopServices::setUrlHandler, which
// OpenLink reaches, forking itself or through QProcess). The holder's code
// is told apart by the loaded object it is in, so in a program linked with
// the library statically a fork of the program's own code there counts as
// the start's. They nest.
class TChildStart {
public:
    TChildStart();
    ~TChildStart();
    TChildStart(const TChildStart &) = delete;
    TChildStart &operator=(const TChildStart &) = delete;

private:
    const void *FPrevious;
};

} // namespace tp
