#pragma once

namespace tp {

// Adds the framework's built-in Hungarian texts (dialog captions, button
// captions, "DO_NOT_ASK_AGAIN") to the global translator's list of defaults,
// so that with translation off their keys do not give empty texts. A key
// that already has a line there keeps it. The message dialog calls it before
// it reads its texts; a program's start-up may call it earlier.
void AddFrameworkTexts();

} // namespace tp
