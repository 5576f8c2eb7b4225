#pragma once

#include <QString>
#include <functional>

namespace tp {

// The text of a key that belongs to no window, for the layers below the
// program's translation: that translation installs the routine that looks
// keys up; while none is installed a key stands for itself.
QString KeyText(const QString &key);
// An empty routine takes the installed one away.
void SetKeyTextRoutine(std::function<QString(const QString &key)> routine);

} // namespace tp
