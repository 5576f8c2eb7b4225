#pragma once

#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/GraphicControl.h"

#include <QImage>

namespace tp {

enum class TNTStyle { Rectangle, Rounded, FoMenu, Almenu1, Almenu2 };

// An owner-drawn button. Rounded: a rounded face in Color (ColorDis while
// disabled) with a small LED at the left that shows the state; the others:
// a blue gradient picture, framed for Rectangle (the menu styles without a
// frame), lighter while the mouse is over it or while it carries the active
// mark (GombAktiv). A click gives the button's ModalResult to its window,
// moves the active mark to it from the other buttons of this class of its
// owner, then runs OnClick. Enter clicks a Default button and Escape a Cancel
// button; "&" marks the caption's accelerator; an "@" in the caption breaks
// the line.
class TMVNTButton : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TMVNTButton(QWidget *parent = nullptr);

    // A click gives the button's form this modal result before OnClick runs
    // (0 leaves a modal form open).
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool value) { FDefault = value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    TNTStyle Style() const { return FStyle; }
    // Stores the style; the presets of a style belong to the window's layout.
    void SetStyle(TNTStyle value);
    int ShowMenu() const { return FShowMenu; }
    void SetShowMenu(int value) { FShowMenu = value; }
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool GombAktiv() const { return FGombAktiv; }
    void SetGombAktiv(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor ColorDis() const { return FDColor; }
    void SetColorDis(TColor value);
    bool MouseInControl() const { return FMouseInControl; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool value);
    bool Shadow() const { return FShadow; }
    void SetShadow(bool value);

    void Click() override;

protected:
    // The form's dialog keys: Enter clicks an enabled Default button, Escape
    // an enabled Cancel button; a button hidden itself answers too (a dialog
    // may keep its buttons out of sight), one on a hidden panel or page does not.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    void PrepareBitmaps();
    void DrawState(QPainter &painter);
    void DrawCaption(QPainter &painter);
    void UpdateTracking(const QPoint &pointer);
    bool OwnerEnabled() const;

    QImage FLedFel;
    QImage FLedFlat;
    QImage FLedLe;
    QImage FLedOff;
    bool FDown = false;
    bool FMouseInControl = false;
    bool FDragging = false;
    TColor FColor = 0xB5FFFF;
    TColor FDColor = 0xB5E0E0;
    TNTStyle FStyle = TNTStyle::Rounded;
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    int FOldHeight = -1;
    int FOldWidth = -1;
    bool FGombAktiv = false;
    bool FSelected = false;
    int FShowMenu = 0;
    bool FShadow = true;
    // 0 up, 2 pressed, 3 held down while latched.
    int FState = 0;
    QImage FGombUp;
    QImage FGombDown;
    QImage FGombLong;
    bool BmpOk = false;
};

} // namespace tp
