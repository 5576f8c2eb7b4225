#pragma once

namespace tp {

// Qt's own texts (file dialogs, the standard buttons of Qt's dialogs, the
// context menus of edits) in Hungarian, from Qt's translation "qtbase_hu",
// and the Hungarian locale for Qt's own texts and dates: the default locale,
// and the sizes, dates and folder types that Qt's file dialogs would show in
// the system's locale. A program calls it once after its Qt application
// object exists and before its first window; calling it again changes
// nothing. False when Qt's translation file is missing: Qt's own texts then
// stay English, the dates are Hungarian all the same.
bool InstallQtHungarian();

// Back to Qt's untranslated texts and the locale that was the default before
// (tests).
void RemoveQtHungarian();

} // namespace tp
