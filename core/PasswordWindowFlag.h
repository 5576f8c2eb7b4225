#pragma once

namespace tp {

// Whether a password dialog is showing: the dialogs set it, a new login is
// not started while it is set. Written under a lock that the first write
// creates; read without it.
bool IsPswWindowVisible();
void SetPswWindowVisible(bool visible);

} // namespace tp
