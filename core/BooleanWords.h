#pragma once

#include <QString>

namespace tp {

struct TBooleanHelper {
    // A value's ordinal is the 1-based position of its word pair in the
    // run-time Boolean word arrays; btAll stands for all of them.
    enum TBoolType { btAll, btDefault, btTrueFalse, btTF, btIgenNem, btIN, btYesNo, btYN, btOther, btOtherShort };
};

// Stores a word pair at a 1-based position of the run-time Boolean word
// arrays, lengthening them when needed. An empty word (after trimming) raises
// EArgumentException "Boolean strings not defined!" and changes nothing; a
// position below 1 raises the list index error.
void SetBoolPair(int position, const QString &trueWord, const QString &falseWord);
// The full pair at one position, their first characters at another.
void AddBoolPair(int fullPosition, int shortPosition, const QString &trueWord, const QString &falseWord);
// The program's words: True/False, T/F, Igen/Nem, I/N, Yes/No, Y/N after the
// run-time default pair. The core's start-up sets them (CoreUnits.h).
void InitBoolStrs();

} // namespace tp
