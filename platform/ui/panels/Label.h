#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QLabel>

namespace tp {

// A static text; its background shows the parent's unless a colour is set.
class TLabel : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);
    // The control that the label names (its accelerator moves there).
    QWidget *FocusControl() const { return buddy(); }
    void SetFocusControl(QWidget *control) { setBuddy(control); }
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool wrap) { setWordWrap(wrap); }
    // With AutoSize the label takes its caption's size, now and whenever the
    // caption changes.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

private:
    bool FAutoSize = false;
};

// A label with its caption, made as MakeControl makes any control.
TLabel *MakeLabel(QObject *owner, QWidget *parent, const char *name, const QString &caption);

} // namespace tp
