#pragma once

#include <QString>

namespace tp {

class TForm;

// Whether `newest` is a later version than `running`: both are dotted
// numbers compared part by part as numbers ("1.2.0.9" is older than
// "1.2.0.14"), missing parts counting 0. A running or newest version that is
// empty or not dotted numbers gives false: nothing newer is known.
bool IsLaterVersion(const QString &running, const QString &newest);

// The session's system code as HOTVHY rows store it: its first five characters.
QString VersionSystemCode();

// Whether a newer release of the running system (the session's SystemCode)
// than the running version is registered in HOTVHY. The database is asked on
// the first call and on every tenth call after it; the calls between compare
// with the version read last. A failing query raises to the caller; without
// an open database the answer is no.
bool IsNewVersion();

// The caption with the version warning, or else the note of a newer version,
// appended after " >>> "; the caption unchanged when there is neither.
QString VersionCaption(const QString &caption);
void ApplyVersionCaption(TForm &window);

} // namespace tp
