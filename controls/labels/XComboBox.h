#pragma once

#include "tallyport/platform/ui/controls/ComboBox.h"

#include <QStringList>

class QPainter;

namespace tp {

// A combo box whose items keep their stored values while the texts shown
// come from a second, parallel list (Strings). Owner-drawn, each item shows
// the line of Strings with its index, but only while both lists hold the
// same number of lines; otherwise the items are drawn empty.
class TXComboBox : public TComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ Strings WRITE SetStrings)
public:
    explicit TXComboBox(QWidget *parent = nullptr);

    QStringList Strings() const { return FStrings; }
    void SetStrings(const QStringList &value);
    bool OwnerDrawn() const { return FOwnerDrawn; }
    void SetOwnerDrawn(bool value);

    // Draws the item of the index (-1: none) into the rectangle: filled with
    // the background, the text 2 pixels in from the left at the top.
    void DrawItem(QPainter &painter, int index, const QRect &rect, bool selected) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList FStrings;
    bool FOwnerDrawn = false;
};

} // namespace tp
