#pragma once

#include "core/QLTranslate.h"

#include <QString>
#include <QStringList>

namespace tp {

// The translator of the texts that belong to no window (window name
// "XRESTRL" in HOTTRL). It exists from the start of the program, its
// ListConst prepared for 2048 lines; null only between DoneGlobalTranslator
// and the next InitGlobalTranslator.
TQLTranslate *GlobalTransl();
// Creates the global translator unless there is one.
void InitGlobalTranslator();
// Frees it (the global is cleared first).
void DoneGlobalTranslator();

// The text of a key of no window: the key itself while there is no global
// translator; with translation on, the translator's GetRes; with it off, the
// global ListConst line of the key as it is (empty when there is none).
QString TranslateByKey(const QString &Name);

// Adds "key=text" lines to the global translator's built-in texts, each
// unless its key has a line there already; nothing while there is no global
// translator.
void AddGlobalDefaultTexts(const QStringList &lines);

// After a login in a language other than the built-in one: loads the global
// translations, rebuilds the global lookup lists and takes the first true and
// false words from "Typ_Igen" and "Typ_Nem" (a word whose translation is empty
// stays as it was: an empty word would make an empty text read as a Boolean).
void InitGlobalTranslation();

} // namespace tp
