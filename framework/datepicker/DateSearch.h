#pragma once

namespace tp {

class TMVForm;
class TMVKerButton;

// The date search of a window's search buttons: a button set to open the
// date window asks the date picker for a date and keeps it as its Value and
// ceDatum, and in its data field when it has one.

// Sends the OnXClick of every search button the window owns to DateSearchClick.
void WireSearchButtons(TMVForm &form);
// Runs DateSearch for a button that opens the date window; others are left alone.
void DateSearchClick(TMVForm &form, TMVKerButton &button);
void DateSearch(TMVForm &form, TMVKerButton &button);

} // namespace tp
