/*
 * Keeps names and window pointers in two parallel lists that share their indexes, and emits a
 * signal after each add and each delete.
 */
#include "tallyport/core/OpenWindowList.h"

namespace tp {

QWidget *TOpenWindowList::Windows(int index) const
{
    FNames.Strings(index); // raises the list's index error for a bad index
    return FWindows[static_cast<std::size_t>(index)];
}

void TOpenWindowList::Add(const QString &name, QWidget *window)
{
    FNames.Add(name);
    FWindows.emplace_back(window);
    emit WindowAdded(name, window);
}

void TOpenWindowList::Delete(int index)
{
    // Name and window are read before both lists shrink, so the signal still carries them.
    const QString name = FNames.Strings(index);
    QWidget *const window = FWindows[static_cast<std::size_t>(index)];
    FNames.Delete(index);
    FWindows.erase(FWindows.begin() + index);
    emit WindowRemoved(name, window);
}

} // namespace tp
