// Built into every program and library that links the core library: a
// reference to it, so that the linker keeps the library among the program's
// dependencies even where it drops those the program names no symbol of
// (--as-needed). Loading the library is what runs the core's start-up.
#include "tallyport/core/CoreUnits.h"

namespace {

[[gnu::used]] void (*const KeepCoreLoaded)() = &tp::InitializeCoreUnits;

} // namespace
