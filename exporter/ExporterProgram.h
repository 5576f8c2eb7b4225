#pragma once

namespace tp {

// The exporter from its start to its end, once the Qt application object and
// the library's start-up are in place: the application title, the data module,
// the main window and the message loop; then the windows are freed (a run
// still in progress ends with them, its files removed) and the data module
// with its connection. SIGTERM and SIGINT close the program as closing the
// main window does. The exit code: 0, or 1 when the program could not connect
// or prepare the database.
int RunExporterProgram();

} // namespace tp
