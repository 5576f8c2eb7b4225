#pragma once

#include "tallyport/core/QLTranslate.h"
#include "tallyport/platform/ui/app/Frame.h"

namespace tp {

// Base of the frames that translate themselves: the frame owns its
// translator, Transl.
class TTranslateFrame : public TFrame {
    Q_OBJECT
public:
    explicit TTranslateFrame(QWidget *parent = nullptr);

    TQLTranslate *Transl;

    // The framework window (a TMVForm or a descendant) among the frame's
    // parents, nearest first; null when there is none.
    QWidget *ParentMVForm() const;
    // The CheckDCTag flag of that window; True without one.
    bool CheckDCTag() const;
    // Loads the frame's translations (window name: the frame's name in upper
    // case) into Transl and applies them to the frame's components.
    void LoadFrameTexts();
    // A frame adds its built-in texts to Transl's ListConst here.
    virtual void LoadConst() {}
};

} // namespace tp
