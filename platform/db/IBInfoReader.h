#pragma once

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tp {

// Walks an info buffer that the client library filled: items of a tag byte, a
// two-byte length and the value, up to the end marker (isc_info_end), the
// truncation marker (isc_info_truncated) or the end of the buffer; an item whose
// length runs past the buffer ends the walk. The items in `bareIntegers` carry a
// four-byte integer without a length (the service manager's numbers).
class TIBInfoReader {
public:
    TIBInfoReader(const char *data, std::size_t size, std::initializer_list<char> bareIntegers = {});
    // Moves to the next item; false when there is none.
    bool Next();
    char Item() const { return FItem; }
    // The value as the engine's little-endian integer.
    long Integer() const;
    // The value as UTF-8 text.
    QString Text() const;
    // The value read as items of its own (a cluster such as the statement's record counts).
    TIBInfoReader Items() const;

private:
    const char *FPos;
    const char *FEnd;
    std::vector<char> FBareIntegers;
    char FItem = 0;
    const char *FValue = nullptr;
    std::size_t FLength = 0;
};

} // namespace tp
