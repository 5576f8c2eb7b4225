#pragma once

class QWidget;

namespace tptest {

// Asks a shown window to close as the window manager does for its close
// button or Alt+F4: the WM_DELETE_WINDOW message of the WM_PROTOCOLS
// protocol, sent through a connection of its own to the test's X server.
// False when there is no X server to send it through.
bool RequestClose(QWidget *window);

} // namespace tptest
