#pragma once

#include <QString>
#include <functional>

namespace tp {

enum class TShowCommand { Normal, Maximized };

// A program started through the shell: the verb ("open"), the program, its
// parameters as one text, the working folder and how its window shows.
struct TShellRequest {
    QString Verb;
    QString Program;
    QString Parameters;
    QString Directory;
    TShowCommand Show = TShowCommand::Normal;
};

// Starts the program of the request without waiting for it; False when it
// could not be started.
bool ShellExecute(const TShellRequest &request);
// Replaces what ShellExecute does (tests record the request); an empty
// handler brings back the default. Returns the previous handler.
using TShellHandler = std::function<bool(const TShellRequest &)>;
TShellHandler SetShellHandler(TShellHandler handler);

} // namespace tp
