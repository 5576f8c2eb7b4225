#pragma once

#include <QString>

class QWidget;

namespace tptest {

// Saves a picture of the widget as `name` in the folder that the environment
// variable TP_SCREENSHOT_DIR names, for a person to look at; does nothing
// without it.
void SaveScreenshot(QWidget *widget, const QString &name);

} // namespace tptest
