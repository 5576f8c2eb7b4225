#pragma once

#include "tallyport/platform/ui/app/GraphicControl.h"

#include <QImage>

namespace tp {

// An owner-drawn button with a vertical gradient face from TopColor to
// BottomColor (Rounded: BottomColor at both edges, TopColor in the middle),
// framed LineWidth wide, greyed while disabled. With DownEnabled a click
// latches it down; a latched button of LinkGroup 0 comes up on the next
// press, one of another group stays down until another button of its group
// on the same parent goes down; a press on a latched button does not click
// it. An "@" in the caption breaks the line; with AutoBreak a caption
// without "@" breaks at its first blank.
class TMVNiceButton : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TMVNiceButton(QWidget *parent = nullptr);

    TColor TopColor() const { return FTopColor; }
    void SetTopColor(TColor value);
    TColor BottomColor() const { return FBottomColor; }
    void SetBottomColor(TColor value);
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int value);
    bool AutoBreak() const { return FAutoBreak; }
    void SetAutoBreak(bool value);
    bool Rounded() const { return FRounded; }
    void SetRounded(bool value);
    bool DownEnabled() const { return FDownEnabled; }
    void SetDownEnabled(bool value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    int LinkGroup() const { return FLinkGroup; }
    void SetLinkGroup(int value) { FLinkGroup = value; }
    // Kept for the windows that use it.
    QString Security() const { return FSecurity; }
    void SetSecurity(const QString &value) { FSecurity = value; }

    // The caption as it is drawn: its line break in place.
    QString DrawnCaption() const;
    // The face pictures (normal and pressed) as last built.
    QImage FacePicture() const { return FBmp; }
    QImage PressedFacePicture() const { return FDBmp; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void UpdateGradient();
    void Refresh();

    TColor FTopColor = 0x00FFFF;
    TColor FBottomColor = 0xFF0000;
    int FLineWidth = 2;
    bool FAutoBreak = true;
    bool FDragging = false;
    QImage FBmp;
    QImage FDBmp;
    int FOldWidth = -1;
    int FOldHeight = -1;
    bool FNeedRefresh = false;
    bool FRounded = false;
    bool FDownEnabled = false;
    bool FDown = false;
    int FLinkGroup = 0;
    QString FSecurity;
    // 0 up, 2 pressed.
    int FState = 0;
};

} // namespace tp
