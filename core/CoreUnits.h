#pragma once

namespace tp {

// What the core library sets up before anything else of the program exists:
// the Boolean words, then the global date setting, which imposes the
// program's date format on the run-time settings. The program calls it once,
// before it creates its data module.
void InitializeCoreUnits();

} // namespace tp
