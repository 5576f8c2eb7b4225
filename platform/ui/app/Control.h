#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QVariant>
#include <QWidget>
#include <type_traits>

namespace tp {

// Where a control takes its events: an error of one of its handlers is caught
// here, before it could go back through Qt's code (TQtApplication::Deliver);
// so are the events of the objects it watches, which it handles in
// FilterEvent, and for a scroll area the events of its viewport, which Qt
// hands to the control's handlers without passing its event().
template <class Base, bool ScrollArea = std::is_base_of_v<QAbstractScrollArea, Base>>
class TEventBoundary : public Base {
public:
    using Base::Base;

    bool eventFilter(QObject *watched, QEvent *event) final
    {
        return TQtApplication::Deliver(watched, event, [this, watched, event] { return FilterEvent(watched, event); });
    }

protected:
    bool event(QEvent *event) override
    {
        return TQtApplication::Deliver(this, event, [this, event] { return Base::event(event); });
    }
    // The control's handling of an event of an object it watches; true takes
    // the event from it.
    virtual bool FilterEvent(QObject *watched, QEvent *event) { return Base::eventFilter(watched, event); }
};

template <class Base>
class TEventBoundary<Base, true> : public TEventBoundary<Base, false> {
public:
    using TEventBoundary<Base, false>::TEventBoundary;

protected:
    bool viewportEvent(QEvent *event) override
    {
        return TQtApplication::Deliver(this->viewport(), event,
                                       [this, event] { return TEventBoundary<Base, false>::viewportEvent(event); });
    }
};

// What every window control of the program offers on top of its Qt widget:
// the component model (Owner apart from the Qt parent, Name, Tag), the
// control's own visibility flag, and its background and text colours.
template <class Base>
class TControl : public TEventBoundary<Base> {
public:
    using TEventBoundary<Base>::TEventBoundary;

    QObject *Owner() const { return ComponentModel::OwnerOf(this); }
    void SetOwner(QObject *owner) { ComponentModel::SetOwner(this, owner); }
    QString Name() const { return this->objectName(); }
    void SetName(const QString &name) { this->setObjectName(name); }
    qint64 Tag() const { return ComponentModel::Tag(this); }
    void SetTag(qint64 tag) { ComponentModel::SetTag(this, tag); }

    // The control's own flag: True while it is not hidden, even when its
    // window is not on the screen.
    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }

    TColor Color() const { return WidgetColor(this); }
    void SetColor(TColor color) { SetWidgetColor(this, color); }
    // The colour set, whether the control is enabled or not.
    TColor FontColor() const { return QColorToColor(this->palette().color(QPalette::Active, this->foregroundRole())); }
    void SetFontColor(TColor color) { SetWidgetFontColor(this, color); }
    // The colour a control that draws itself draws its text in: the font
    // colour, or clGrayText while it is disabled, as the style draws others.
    TColor DrawnTextColor() const { return this->isEnabled() ? FontColor() : clGrayText; }
    bool FontBold() const { return this->font().bold(); }
    void SetFontBold(bool bold)
    {
        QFont font = this->font();
        font.setBold(bold);
        this->setFont(font);
    }
};

// Creates a control of class C inside `parent`, named `name` and owned by
// `owner` (the form or frame that creates its controls).
template <class C>
C *MakeControl(QObject *owner, QWidget *parent, const char *name)
{
    auto *control = new C(parent);
    control->SetName(QString::fromLatin1(name));
    control->SetOwner(owner);
    return control;
}

} // namespace tp
