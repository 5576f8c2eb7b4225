#pragma once

#include "tallyport/platform/ui/app/CustomControl.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

namespace tp {

enum class TMenuState { msNothing, msOver };

// A button that paints a picture (stretched to the start screen's zoom) and a
// centred, word-wrapped caption over it; the mouse over it hovers it, a
// mouse button held down on it pushes it. Its own Enabled flag (not the
// control's) greys the caption and stops the hover; clicks still come.
class TPNGButton : public TCustomControl {
    Q_OBJECT
public:
    explicit TPNGButton(QWidget *parent = nullptr);
    ~TPNGButton() override;

    QString Caption() const { return GetCaption(); }
    void SetCaption(const QString &caption);
    // The button keeps its own copy of each picture.
    const QImage &NormalImage() const { return FNormalImage; }
    void SetNormalImage(const QImage &picture);
    const QImage &PushedImage() const { return FPushedImage; }
    void SetPushedImage(const QImage &picture);
    // The caption's font: bold at first; its colour is the control's
    // FontColor, black at first.
    QFont &Font() { return FFont; }
    void SetFont(const QFont &font);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    TMenuState State() const { return FState; }
    virtual void SetState(TMenuState value);
    bool Pushed() const { return FPushed; }
    void SetPushed(bool pushed);

    std::function<void(QObject *Sender)> OnClick;
    // Runs the click handler; its errors go to the default error display.
    void Click();

protected:
    virtual QString GetCaption() const { return FCaption; }
    // The picture to paint.
    virtual const QImage &CurrentImage();

    void Paint(QPainter &painter) override;
    // The picture stretched to the zoom of the start screen from the top left.
    void DrawPicture(QPainter &painter, const QImage &picture) const;
    // The caption in `color` (grey while not Enabled), laid out in a
    // rectangle `textWidth` wide, moved by 2, 2 when `shift` is set, centred
    // vertically and, unless `fromLeft` is not negative, horizontally.
    void DrawCaption(QPainter &painter, int textWidth, bool shift, int alignment, int fromLeft, TColor color);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The button's own pushing on mouse press and release.
    bool PushesOnMouse = true;

private:
    TMenuState FState = TMenuState::msNothing;
    QFont FFont;
    bool FEnabled = true;
    bool FPushed = false;
    QImage FNormalImage;
    QImage FPushedImage;
    QString FCaption;
};

} // namespace tp
