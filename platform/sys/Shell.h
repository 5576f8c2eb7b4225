#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace tp {

// What became of a shell call: no error when it went, else why not, in the
// user's words with the system's reason.
struct TShellResult {
    QString Error;
    bool Succeeded() const { return Error.isEmpty(); }
};

// What the desktop is asked to do: hand an address to its opener, or start
// a program with its parameters. What it starts for either (the opener, the
// viewer the opener starts, the program) inherits only the program's
// standard streams (ChildStart.h), and SIGTERM and SIGINT as the program was
// started with them (TerminationSignals.h).
enum class TShellAction { Open, Start };
struct TShellRequest {
    TShellAction Action = TShellAction::Open;
    // Open: the address (a document of this machine as a file: address).
    QUrl Address;
    // Start: the program and its parameters as one text.
    QString Program;
    QString Parameters;
};

// The verb "open" on a document of this machine: the desktop's opener shows
// it in the application chosen for its type; it is never run. Only a
// document opens: its name and its content must both be of one kind of
// document (PDF, picture, text, HTML, XML, mail, rich text, office
// document) by the MIME database the opener uses too, and a name whose
// extension is a program's or a script's never opens. A name of no
// document, and a program's or a script's content under any name, are
// refused as a program; a document's name over another content (a damaged
// file, another kind of document) is refused as a content that is not what
// the name says. The file is read once into a read-only copy in a
// folder of the program's own, and the opener gets that copy: the bytes
// that were checked, whatever takes the file's place meanwhile (a viewer's
// changes do not reach the file). A link, a folder, a pipe or a device is
// refused before anything is read; a file that cannot be read gives the
// system's reason. The name may hold any bytes (FileNames.h).
// The copies stay when the program ends (a viewer may read one only then);
// a later run removes them once their program has ended and they were not
// used for some hours. Within a run, a document whose file (device and
// node), size, last change and last change of its entry are those it had
// when it was copied is handed over in the same copy again, while that copy
// is as it was made. A sparse file's copy keeps its holes.
// A termination signal stops a copy under way within a moment: the copy is
// taken away (and its folder, when nothing else is in it), nothing is
// handed to the opener, and EAbort is raised, as it is when the signal came
// before.
TShellResult OpenDocument(const QString &fileName);

// OpenDocument in two steps, for a caller that shows the wait while a big
// document is copied: CopyDocument checks and copies (or finds the copy to
// reuse), and may run on a thread of its own; OpenDocumentCopy hands the
// copy to the opener, on the thread of the windows. A new copy that the
// opener does not take is removed, and so is one that a termination signal
// that came in meanwhile keeps from the opener (EAbort).
// `shownName` is how the messages name the document, as the caller's window
// shows it (an attachment by its name in the list); its path when empty.
// OpenDocumentCopy's `fileName` names it so in its own messages.
struct TDocumentCopy {
    // The copy; empty when there is none.
    QString Path;
    // Why there is no copy, as OpenDocument tells it.
    TShellResult Result;
    // Made by this call, not reused.
    bool Made = false;
};
TDocumentCopy CopyDocument(const QString &fileName, const QString &shownName = QString());
TShellResult OpenDocumentCopy(const QString &fileName, const TDocumentCopy &copy);

// A page of the program's help, checked as a document is, but handed over
// by its own name, since it links the pages and pictures beside it, which a
// copy would lose; for the program's own folders only, which no user of a
// shared folder writes.
TShellResult OpenHelpPage(const QString &fileName);
// A web or mail address as it is written ("www.example.hu",
// "mailto:info@example.hu") goes to the desktop's opener; a file: address
// is a document as above.
TShellResult OpenLink(const QString &address);
// Starts the program with its parameters (split as a command line) without
// waiting for it: the one call that runs a program, in place of
// system("program &"), whose child would ignore kill and Ctrl+C.
TShellResult StartProgram(const QString &program, const QString &parameters);

// Replaces what the desktop does with a request that passed the checks
// (tests record it); an empty handler brings back the desktop. Returns the
// previous handler.
using TShellHandler = std::function<TShellResult(const TShellRequest &)>;
TShellHandler SetShellHandler(TShellHandler handler);

} // namespace tp
