#pragma once

#include "tallyport/platform/rtl/StringList.h"

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tp {

// The library's built-in Hungarian texts: every key that the controls and
// the framework look up has its text here. The global translator holds them
// all from program start as its defaults, and a window that keeps texts of
// its own takes them from here too; a translation row of the current
// language still wins over any of them.
const std::vector<std::pair<QString, QString>> &BuiltInTexts();

// The built-in text of a key (letter case ignored); empty when it has none.
QString BuiltInText(const QString &key);

// Appends "key=text" lines of the given keys to a translator's list of
// defaults.
void AddBuiltInTexts(TStringList &defaults, std::initializer_list<const char *> keys);

} // namespace tp
