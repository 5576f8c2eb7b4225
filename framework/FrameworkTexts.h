#pragma once

namespace tp {

// Adds the framework's built-in Hungarian texts (dialog captions, button
// captions, "DO_NOT_ASK_AGAIN", ...) to the global translator's list of
// defaults, so that with translation off its keys do not give empty texts.
// A key that already has a line there keeps it; does nothing while there is
// no global translator.
void AddFrameworkTexts();

} // namespace tp
