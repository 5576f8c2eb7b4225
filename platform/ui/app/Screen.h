#pragma once

#include <QCursor>
#include <QHash>
#include <functional>

namespace tp {

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crSQLWait = -17;

// The screen object: the program-wide cursor, the cursors registered by
// number, and the desktop's size.
class TScreen {
public:
    // The cursor registered under a number; the arrow for a number without one.
    QCursor Cursors(TCursor index) const;
    void SetCursors(TCursor index, const QCursor &cursor) { FCursors.insert(index, cursor); }
    bool HasCursor(TCursor index) const { return FCursors.contains(index); }
    void RemoveCursor(TCursor index) { FCursors.remove(index); }

    TCursor Cursor() const { return FCursor; }
    // Any cursor but crDefault overrides every window's own cursor until the
    // cursor is set back to crDefault.
    void SetCursor(TCursor cursor);
    int Width() const;
    int Height() const;
    // The screen's logical dots per inch (96 at 100 %).
    int PixelsPerInch() const;

    // Called when the keyboard focus moves to another control, and when
    // the focus moves into another window (the active form changes).
    std::function<void()> OnActiveControlChange;
    std::function<void()> OnActiveFormChange;

private:
    TCursor FCursor = crDefault;
    QHash<TCursor, QCursor> FCursors;
};

TScreen &Screen();

// Shows a cursor while it lives (the SQL-wait cursor by default), then the
// cursor it found, also when the work in between raises.
class TScopedCursor {
public:
    explicit TScopedCursor(TCursor cursor = crSQLWait) : FSaved(Screen().Cursor()) { Screen().SetCursor(cursor); }
    ~TScopedCursor() { Screen().SetCursor(FSaved); }
    TScopedCursor(const TScopedCursor &) = delete;
    TScopedCursor &operator=(const TScopedCursor &) = delete;

private:
    TCursor FSaved;
};

} // namespace tp
