/*
 * Parses a filled info buffer one item at a time: Next moves FPos past an item and records its
 * tag, value pointer and length, and Integer, Text and Items read that item until the next call.
 */
#include "tallyport/platform/db/IBInfoReader.h"

#include <algorithm>
#include <ibase.h>

namespace tp {

TIBInfoReader::TIBInfoReader(const char *data, std::size_t size, std::initializer_list<char> bareIntegers)
    : FPos(data), FEnd(data + size), FBareIntegers(bareIntegers)
{
}

bool TIBInfoReader::Next()
{
    if (FPos >= FEnd || *FPos == isc_info_end || *FPos == isc_info_truncated)
        return false;
    FItem = *FPos++;
    // A bare-integer tag has no length bytes: its value is always the next 4 bytes.
    if (std::find(FBareIntegers.begin(), FBareIntegers.end(), FItem) != FBareIntegers.end()) {
        FLength = 4;
    } else {
        if (FEnd - FPos < 2)
            return false;
        FLength = static_cast<unsigned short>(isc_vax_integer(FPos, 2));
        FPos += 2;
    }
    if (static_cast<std::size_t>(FEnd - FPos) < FLength) {
        // Moving to the end makes every later call to Next return false as well, so a cut-off item
        // ends the walk for good.
        FPos = FEnd;
        return false;
    }
    FValue = FPos;
    FPos += FLength;
    return true;
}

long TIBInfoReader::Integer() const
{
    return static_cast<long>(isc_vax_integer(FValue, static_cast<short>(FLength)));
}

QString TIBInfoReader::Text() const
{
    return QString::fromUtf8(FValue, static_cast<qsizetype>(FLength));
}

TIBInfoReader TIBInfoReader::Items() const
{
    return TIBInfoReader(FValue, FLength);
}

} // namespace tp
