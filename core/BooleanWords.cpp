/*
 * Fills the run-time tables of words read as true and false. SetBoolPair writes one pair at a
 * 1-based slot of both arrays. AddBoolPair writes a full pair and its one-letter form at two
 * slots. InitBoolStrs first calls VerifyBoolStrArray, then writes three pairs at the slots given
 * by the enum's ordinals.
 */
#include "tallyport/core/BooleanWords.h"

#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <algorithm>

namespace tp {

void SetBoolPair(int position, const QString &trueWord, const QString &falseWord)
{
    // A word made only of whitespace counts as empty. Both checks run before either array changes.
    if (Trim(trueWord).isEmpty() || Trim(falseWord).isEmpty())
        throw EArgumentException(QStringLiteral("Boolean strings not defined!"));
    // Positions count from 1; there is no slot before the first.
    if (position < 1)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(position));
    std::vector<QString> &trues = TrueBoolStrs();
    std::vector<QString> &falses = FalseBoolStrs();
    const auto length = static_cast<std::size_t>(position);
    // Example: position 5 with arrays of size 3 grows both to 5, and slot 4 stays an empty
    // QString. Arrays only grow here, never shrink.
    if (length > trues.size() || length > falses.size()) {
        trues.resize(std::max(length, trues.size()));
        falses.resize(std::max(length, falses.size()));
    }
    trues[length - 1] = trueWord;
    falses[length - 1] = falseWord;
}

void AddBoolPair(int fullPosition, int shortPosition, const QString &trueWord, const QString &falseWord)
{
    SetBoolPair(fullPosition, trueWord, falseWord);
    // For example, "Igen" and "Nem" become "I" and "N".
    SetBoolPair(shortPosition, trueWord.left(1), falseWord.left(1));
}

void InitBoolStrs()
{
    VerifyBoolStrArray();
    // The ordinals give the slots: 2 and 3, then 4 and 5, then 6 and 7. Slot 1 is not written
    // here.
    AddBoolPair(TBooleanHelper::btTrueFalse, TBooleanHelper::btTF, QStringLiteral("True"), QStringLiteral("False"));
    AddBoolPair(TBooleanHelper::btIgenNem, TBooleanHelper::btIN, QStringLiteral("Igen"), QStringLiteral("Nem"));
    AddBoolPair(TBooleanHelper::btYesNo, TBooleanHelper::btYN, QStringLiteral("Yes"), QStringLiteral("No"));
}

} // namespace tp
