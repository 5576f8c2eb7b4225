#pragma once

#include <cstdint>

namespace tp {

struct TIBHandleAccess;

// A handle of the Firebird client library (connection, transaction, statement,
// service) kept as an opaque value: only the database layer's own sources hand
// it to the library.
class TIBHandle {
public:
    bool Assigned() const { return FValue != 0; }
    void Clear() { FValue = 0; }

private:
    friend struct TIBHandleAccess;
    std::uint32_t FValue = 0;
};

} // namespace tp
