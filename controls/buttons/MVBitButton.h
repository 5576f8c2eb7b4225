#pragma once

#include "tallyport/platform/ui/app/GraphicControl.h"

#include <QImage>

namespace tp {

// A windowless picture button: one of three pictures (normal, pressed,
// disabled) with a caption of up to two lines over it. With DownEnabled it
// stays pressed (a toggle); toggles of one parent sharing a non-zero
// LinkGroup release each other, so at most one of them stays down.
class TMVBitButton : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    enum class TState { Up, Disabled, Down };

    explicit TMVBitButton(QWidget *parent = nullptr);

    QImage GlyphDown() const { return FGlyphDown; }
    void SetGlyphDown(const QImage &value);
    QImage GlyphNormal() const { return FGlyphNormal; }
    void SetGlyphNormal(const QImage &value);
    QImage GlyphDisable() const { return FGlyphDisable; }
    void SetGlyphDisable(const QImage &value);
    bool DownEnabled() const { return FDownEnabled; }
    void SetDownEnabled(bool value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    int LinkGroup() const { return FLinkGroup; }
    void SetLinkGroup(int value) { FLinkGroup = value; }
    TState State() const { return FState; }

    // After the layout has set the properties: the state follows Enabled
    // and Down.
    void Loaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The second press of a double click is handled before OnDblClick, so
    // the event sees the state that press left.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void DeriveState();

    TState FState = TState::Up;
    QImage FGlyphDown;
    QImage FGlyphNormal;
    QImage FGlyphDisable;
    bool FDownEnabled = false;
    bool FDown = false;
    int FLinkGroup = 0;
};

} // namespace tp
