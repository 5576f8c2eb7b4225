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
// a program with its parameters.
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
// it in the application chosen for its type; it is never run, whatever its
// mode bits. A file whose type is a program (an ELF binary, a script that
// starts with "#!", a desktop launcher, a Windows program) is refused, since
// some openers run those; a file that cannot be read gives the system's
// reason.
TShellResult OpenDocument(const QString &fileName);
// A web or mail address as it is written ("www.example.hu",
// "mailto:info@example.hu") goes to the desktop's opener; a file: address
// is a document as above.
TShellResult OpenLink(const QString &address);
// Starts the program with its parameters (split as a command line) without
// waiting for it: the one call that runs a program.
TShellResult StartProgram(const QString &program, const QString &parameters);

// Replaces what the desktop does with a request that passed the checks
// (tests record it); an empty handler brings back the desktop. Returns the
// previous handler.
using TShellHandler = std::function<TShellResult(const TShellRequest &)>;
TShellHandler SetShellHandler(TShellHandler handler);

} // namespace tp
