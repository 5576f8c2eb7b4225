#pragma once

#include "tallyport/platform/rtl/StringList.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace tp {

// The open framework windows: one line per window, its name with the window.
// Names compare as the lines of a string list do (letter case ignored). A
// window that has gone away stays listed until it is removed, but is no
// longer handed out. Whoever shows that a window is open (a menu button held
// down while its window exists) hears of every window added and removed.
class TOpenWindowList : public QObject {
    Q_OBJECT
public:
    int Count() const { return FNames.Count(); }
    QString Names(int index) const { return FNames.Strings(index); }
    QWidget *Windows(int index) const;

    void Add(const QString &name, QWidget *window);
    // -1 when no line has that name.
    int IndexOf(const QString &name) { return FNames.IndexOf(name); }
    void Delete(int index);

signals:
    void WindowAdded(const QString &name, QWidget *window);
    // The window is null when it had gone away before its line was removed.
    void WindowRemoved(const QString &name, QWidget *window);

private:
    TStringList FNames;
    std::vector<QPointer<QWidget>> FWindows;
};

} // namespace tp
