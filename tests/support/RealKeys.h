#pragma once

#include <initializer_list>

namespace tptest {

// Types keys on the test's X server as a keyboard does (the server's XTEST
// extension, through a connection of its own): every key of `keysyms`
// (X key symbols, modifiers first) goes down in order and comes up in the
// reverse order, so the server's modifier and lock state follows them as it
// follows a real keyboard. False when there is no X server or no XTEST
// client library to type through, or a key is not on the keyboard.
bool TypeRealKeys(std::initializer_list<unsigned long> keysyms);

} // namespace tptest
