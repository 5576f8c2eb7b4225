#pragma once

namespace tp {

// What the core library sets up before anything of the program exists: the
// Boolean words, then the global date setting, which imposes the program's
// date format on the run-time settings. It runs when the library is loaded,
// before the program's own code, so a program on the library does nothing for
// it. A program may still call InitializeCoreUnits: the start-up has run by
// then, and the call changes nothing (neither the words nor a date format the
// program set meanwhile). The library's CMake targets also build a reference
// to it into every program and library that links them, so that a linker that
// drops libraries a program names no symbol of (--as-needed) keeps this one.
void InitializeCoreUnits();

} // namespace tp
