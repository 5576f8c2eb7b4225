#pragma once

#include <QList>
#include <QPointer>

namespace tp {

class TGraphicMenuItem;

// A list that owns menu buttons. Clearing it takes the buttons off the
// screen at once but frees them only when control is back in the event
// loop, so a rebuild started by a button's own click, or a timer that still
// holds a button, never works on a freed one.
class TGraphicMenuItemList {
public:
    TGraphicMenuItemList() = default;
    TGraphicMenuItemList(const TGraphicMenuItemList &) = delete;
    TGraphicMenuItemList &operator=(const TGraphicMenuItemList &) = delete;
    ~TGraphicMenuItemList();

    int Count() const { return static_cast<int>(FItems.size()); }
    // Null for a button that has gone away.
    TGraphicMenuItem *Items(int index) const;
    int Add(TGraphicMenuItem *button);
    void Clear();

private:
    QList<QPointer<TGraphicMenuItem>> FItems;
};

} // namespace tp
