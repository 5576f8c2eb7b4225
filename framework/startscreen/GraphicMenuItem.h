#pragma once

#include "tallyport/framework/startscreen/PNGButton.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/app/Messages.h"

#include <QList>
#include <QPointer>

namespace tp {

class TGraphicMenuItemList;
class TStartForm;

// Sent by a button that becomes hovered to the other controls of its parent
// (WParam: the button), which give up their hover; and to a hovered button to
// make it perform its menu click.
inline constexpr unsigned WM_MENUHOVER = WM_USER + 254;
inline constexpr unsigned WM_MENUCLICK = WM_USER + 253;

// A picture button of the start screen's graphic menu and favourites panel,
// standing for a menu item. It has four pictures: NormalImage (hovered),
// NormalOff (normal), PushedImage (pushed and hovered) and PushedOff (pushed),
// where pushed is the menu's state (an open level, an open window of the
// item's code) and not a mouse button held down. At most one button of a
// parent is hovered. Its click is the start screen's MenuClick.
class TGraphicMenuItem : public TPNGButton {
    Q_OBJECT
public:
    explicit TGraphicMenuItem(QObject *owner, QWidget *parent = nullptr);
    ~TGraphicMenuItem() override;

    const QImage &NormalOff() const { return FNormalOff; }
    void SetNormalOff(const QImage &picture);
    const QImage &PushedOff() const { return FPushedOff; }
    void SetPushedOff(const QImage &picture);
    TMenuItem *MenuItem() const { return FMenuItem; }
    void SetMenuItem(TMenuItem *item) { FMenuItem = item; }
    TGraphicMenuItem *NextItem() const { return FNextItem; }
    void SetNextItem(TGraphicMenuItem *item) { FNextItem = item; }
    TGraphicMenuItem *PriorItem() const { return FPriorItem; }
    void SetPriorItem(TGraphicMenuItem *item) { FPriorItem = item; }
    // The menu's pushed state; set without repainting. A main-row button
    // counts itself in MainButtonPushed.
    bool Pushed() const { return FGPushed; }
    void SetPushed(bool pushed);
    // A window of the button's code is open: the button stays pushed for it
    // while levels of the menu open and close.
    bool HasOpenWindow() const;
    // A level closes: the button comes up unless its window is open.
    void Unpush() { SetPushed(HasOpenWindow()); }
    // Index in the main row: -1 maximise, -2 minimise, -3 logo.
    int ItIndex() const { return FItIndex; }
    void SetItIndex(int index) { FItIndex = index; }
    // 0 main row, 1 first level, 2 second level, 3 favourite or title-bar
    // button, 4 logo.
    int BtnType() const { return FBtnType; }
    void SetBtnType(int type) { FBtnType = type; }
    // The caption's colour over the normal and over the hovered pictures.
    TColor OnColor() const { return FOnColor; }
    void SetOnColor(TColor color) { FOnColor = color; }
    TColor OffColor() const { return FOffColor; }
    void SetOffColor(TColor color) { FOffColor = color; }

    void SetState(TMenuState value) override;
    void AddTo(TGraphicMenuItemList &list);
    // Hovers the next or prior neighbour, when there is one.
    void StepNext();
    void StepPrior();
    // Unpushes the other pushed buttons of the parent (a first-level button
    // also closes the second level) and pushes this one.
    const QImage &SubonOver();
    // An accelerator character: the menu click when it is the "&" letter of
    // the item's caption and the button and its parent show. True when taken.
    bool DialogChar(QChar character);

protected:
    QString GetCaption() const override;
    const QImage &CurrentImage() override;
    void Paint(QPainter &painter) override;
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TStartForm *StartForm() const;
    bool HasChildren() const;
    void DrawMarker(QPainter &painter, const QImage &marker, int left);
    // The hover opening of a level, after the paint that found it due.
    void OpenLevelByHover();
    void WindowAdded(const QString &name, QWidget *window);
    void WindowRemoved(QWidget *window);

    QPointer<TMenuItem> FMenuItem;
    QImage FNormalOff;
    QImage FPushedOff;
    QPointer<TGraphicMenuItem> FNextItem;
    QPointer<TGraphicMenuItem> FPriorItem;
    bool FGPushed = false;
    int FItIndex = 0;
    int FBtnType = 0;
    TColor FOnColor = clBlack;
    TColor FOffColor = clBlack;
    // The open windows of the item's code.
    QList<QPointer<QWidget>> FWindows;
    bool FHoverOpeningQueued = false;
};

} // namespace tp
