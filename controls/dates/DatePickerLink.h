#pragma once

#include "tallyport/platform/rtl/DateTime.h"

#include <QWidget>
#include <functional>

namespace tp {

// Where the date picker goes at its first activation.
enum class TWinPos { Centered, Manual };

enum class TDatePickerAnswer { dpaNoWindow, dpaCancelled, dpaChosen };

// How a control opens the date-picker dialog over its window. The controls
// know neither the framework's windows nor the dialog: the framework fills
// this link; while it is empty no picker opens.
using TDatePickerLink = std::function<TDatePickerAnswer(QWidget &control, TDateTime start, TDateTime &chosen)>;
TDatePickerLink &DatePickerLink();

} // namespace tp
