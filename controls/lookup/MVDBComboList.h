#pragma once

#include "tallyport/platform/ui/data/DBComboBox.h"

#include <QStringList>
#include <functional>

namespace tp {

// Lets the owner colour a line before it is drawn: the canvas's brush, pen
// and font colours are free to change.
using TStyleEvent = std::function<void(QObject *sender, int index, TCanvas &canvas)>;

// A combo box of one field whose list shows texts of its own (Szoveg, line
// by line) in place of the item values that go into the field; a line
// without a text shows its item value. Owner-drawn (csOwnerDrawFixed) it
// draws those texts; every change of the user's goes into the field at once
// while the dataset is being edited.
class TMVDBComboList : public TDBComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Szoveg READ Szoveg WRITE SetSzoveg)
public:
    explicit TMVDBComboList(QWidget *parent = nullptr);

    QStringList Szoveg() const { return FSzoveg; }
    void SetSzoveg(const QStringList &value);
    // Kept with the box's settings; the drawing does not depend on it.
    bool DefaultDrawing() const { return FDefDraw; }
    void SetDefaultDrawing(bool value) { FDefDraw = value; }

    // The text a line shows: its line of Szoveg, else its item value, else
    // (no such item) the box's text.
    QString DisplayText(int index) const;
    void DrawItem(TCanvas &canvas, int index, const QRect &rect, TOwnerDrawState state) override;

    TStyleEvent OnStyleChange;

protected:
    void Change() override;

private:
    QStringList FSzoveg;
    bool FDefDraw = false;
};

} // namespace tp
