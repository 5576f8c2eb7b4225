#pragma once

#include "tallyport/core/QLTranslate.h"

#include <QString>

namespace tp {

// The translator of the texts that belong to no window (window name
// "XRESTRL" in HOTTRL). It exists from the start of the program, its
// ListConst prepared for 2048 lines and holding the library's built-in texts;
// null only between DoneGlobalTranslator and the next InitGlobalTranslator.
TQLTranslate *GlobalTransl();
// Creates the global translator with the built-in texts unless there is one.
void InitGlobalTranslator();
// Frees it (the global is cleared first).
void DoneGlobalTranslator();
// A new global translator: the built-in texts and no translation (tests).
void ResetGlobalTranslator();

// The text of a key of no window: the key itself while there is no global
// translator; with translation on, the translator's GetRes; with it off, the
// global ListConst line of the key as it is (empty when there is none).
QString TranslateByKey(const QString &Name);

// After a login in a language other than the built-in one: loads the global
// translations, rebuilds the global lookup lists and takes the first true and
// false words from "Typ_Igen" and "Typ_Nem" (a word whose translation is empty
// stays as it was: an empty word would make an empty text read as a Boolean).
void InitGlobalTranslation();

} // namespace tp
