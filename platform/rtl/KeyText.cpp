/*
 * Keeps one replaceable lookup routine; KeyText passes keys through it, or returns them unchanged
 * while none is installed.
 */
#include "tallyport/platform/rtl/KeyText.h"

namespace tp {

namespace {

std::function<QString(const QString &)> &Routine()
{
    static std::function<QString(const QString &)> routine;
    return routine;
}

} // namespace

QString KeyText(const QString &key)
{
    return Routine() ? Routine()(key) : key;
}

void SetKeyTextRoutine(std::function<QString(const QString &key)> routine)
{
    Routine() = std::move(routine);
}

} // namespace tp
