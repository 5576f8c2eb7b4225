#pragma once

#include "tallyport/core/TranslateFrame.h"
#include "tallyport/platform/data/DataSet.h"

namespace tp {

// The base of the framework's frames. It turns the window's frame messages
// into the hooks FrameCreate, FirstActivate and FrameDestroy, and its State
// enables, disables and colours the frame's components by the code in their
// Tag: Tag mod 9 (4 enabled in browse, 2 disabled in insert, 1 disabled in
// edit; 8 never touched), Tag div 9 the enabled background (0 the window
// colour, 1 the highlight colour).
class TMvFrame : public TTranslateFrame {
    Q_OBJECT
public:
    explicit TMvFrame(QWidget *parent = nullptr);

    TDataSetState State() const { return FState; }
    // Applies the state to the components, also when it is the current one.
    void SetState(TDataSetState state);

    // Set when the first-activation message arrived.
    bool First = false;

    virtual void FirstActivate(QObject *Sender);
    virtual void FrameCreate(QObject *Sender);
    virtual void FrameDestroy(QObject *Sender);

protected:
    bool event(QEvent *event) override;

private:
    void ColorizeComponent(QObject *component, bool enable, TColor fontColor, TColor color);

    TDataSetState FState = TDataSetState::dsInactive;
};

} // namespace tp
