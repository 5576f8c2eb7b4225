#pragma once

#include <QString>

namespace tp {

// The version text of the database client library this process has loaded,
// as the library's own version call tells it, e.g. "LI-V6.3.11.33637
// Firebird 3.0": the product's version is its last three characters (the
// numbers after "V" count the interface's generations, not the product's).
QString ClientLibraryVersionText();
// "major.minor" of the product, e.g. "3.0".
QString ClientLibraryVersion();

} // namespace tp
