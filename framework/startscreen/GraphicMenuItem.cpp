#include "tallyport/framework/startscreen/GraphicMenuItem.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/startscreen/GraphicMenuItemList.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace tp {

TGraphicMenuItem::TGraphicMenuItem(QObject *owner, QWidget *parent) : TPNGButton(parent)
{
    SetOwner(owner);
    // The button is pushed by the menu, not by a mouse button held down.
    PushesOnMouse = false;
    OnClick = [this](QObject *Sender) {
        if (TStartForm *form = StartForm())
            form->MenuClick(Sender);
    };
    if (TOpenWindowList *windows = OpenWindows().get()) {
        connect(windows, &TOpenWindowList::WindowAdded, this, &TGraphicMenuItem::WindowAdded);
        connect(windows, &TOpenWindowList::WindowRemoved, this,
                [this](const QString &, QWidget *window) { WindowRemoved(window); });
    }
}

TGraphicMenuItem::~TGraphicMenuItem() = default;

void TGraphicMenuItem::SetNormalOff(const QImage &picture)
{
    FNormalOff = picture.copy();
    update();
}

void TGraphicMenuItem::SetPushedOff(const QImage &picture)
{
    FPushedOff = picture.copy();
    update();
}

void TGraphicMenuItem::SetPushed(bool pushed)
{
    FGPushed = pushed;
    if (FBtnType == 0)
        MainButtonPushed() = std::clamp(MainButtonPushed() + (pushed ? 1 : -1), 0, 1);
}

bool TGraphicMenuItem::HasOpenWindow() const
{
    return std::any_of(FWindows.cbegin(), FWindows.cend(), [](const QPointer<QWidget> &window) { return !window.isNull(); });
}

void TGraphicMenuItem::SetState(TMenuState value)
{
    if (value == State())
        return;
    if (value == TMenuState::msOver && parentWidget()) {
        const QList<QWidget *> others = parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *other : others)
            Perform(other, WM_MENUHOVER, reinterpret_cast<qintptr>(this));
    }
    TPNGButton::SetState(value);
}

void TGraphicMenuItem::AddTo(TGraphicMenuItemList &list)
{
    list.Add(this);
}

void TGraphicMenuItem::StepNext()
{
    if (FNextItem)
        FNextItem->SetState(TMenuState::msOver);
}

void TGraphicMenuItem::StepPrior()
{
    if (FPriorItem)
        FPriorItem->SetState(TMenuState::msOver);
}

const QImage &TGraphicMenuItem::SubonOver()
{
    if (QWidget *parent = parentWidget()) {
        const QList<TGraphicMenuItem *> buttons =
            parent->findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly);
        for (TGraphicMenuItem *other : buttons) {
            if (other == this || !other->Pushed() || other->HasOpenWindow() || other->Name() == Name())
                continue;
            other->SetPushed(false);
            other->update();
            if (FBtnType == 1)
                if (TStartForm *form = StartForm())
                    form->CloseSubMenu();
        }
    }
    SetPushed(true);
    return PushedImage();
}

bool TGraphicMenuItem::DialogChar(QChar character)
{
    if (!FMenuItem || !isVisible() || !parentWidget() || !parentWidget()->isVisible())
        return false;
    const QString caption = FMenuItem->Caption();
    for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i + 1 < caption.size(); i = caption.indexOf(u'&', i + 2)) {
        if (caption.at(i + 1) == u'&')
            continue;
        if (caption.at(i + 1).toUpper() != character.toUpper())
            return false;
        if (TStartForm *form = StartForm())
            form->MenuClick(this);
        return true;
    }
    return false;
}

QString TGraphicMenuItem::GetCaption() const
{
    return FMenuItem ? FMenuItem->Caption() : TPNGButton::GetCaption();
}

const QImage &TGraphicMenuItem::CurrentImage()
{
    if (State() != TMenuState::msOver)
        return FGPushed ? FPushedOff : FNormalOff;
    switch (FBtnType) {
    case 0:
        if (MainButtonPushed() == 1 && !FGPushed) {
            // Hovering along the main row with a level open moves the open
            // level here; the button whose level is open keeps it.
            if (TStartForm *form = StartForm())
                form->FormDeactivate(GetParentForm(this));
            SetPushed(true);
        }
        return NormalImage();
    case 1:
        return SubonOver();
    default:
        return FGPushed ? PushedImage() : NormalImage();
    }
}

bool TGraphicMenuItem::HasChildren() const
{
    return FMenuItem && FMenuItem->Count() > 0;
}

void TGraphicMenuItem::DrawMarker(QPainter &painter, const QImage &marker, int left)
{
    if (marker.isNull())
        return;
    painter.drawImage(left, qRound((height() - marker.height()) / 2.0), marker);
}

void TGraphicMenuItem::Paint(QPainter &painter)
{
    const QImage &picture = CurrentImage();
    DrawPicture(painter, picture);
    const bool hovered = &picture == &NormalImage() || &picture == &PushedImage();
    if (FBtnType == 1 && HasChildren()) {
        DrawMarker(painter, LoadGifResource(hovered ? QStringLiteral("SUB_MENU_ARROW_A") : QStringLiteral("SUB_MENU_ARROW")),
                   width() - 20);
    } else if (FBtnType == 3 && Tag() == 1) {
        QImage marker = LoadPngResource(hovered ? QStringLiteral("SUB_MENU_ARROW_PA") : QStringLiteral("SUB_MENU_ARROW_P"));
        if (marker.isNull())
            marker = LoadGifResource(hovered ? QStringLiteral("SUB_MENU_ARROW_A") : QStringLiteral("SUB_MENU_ARROW"));
        DrawMarker(painter, marker, 5);
        setToolTip(TranslateByKey(QStringLiteral("MVSIDE_AUTOSTART")));
    }
    const TColor color = hovered ? FOffColor : FOnColor;
    const int textWidth = FBtnType == 0 ? width() - 1 : HasChildren() ? width() - 10 : width() - 20;
    const bool shift = FGPushed && QLatin1String(metaObject()->className()) == QLatin1String("tp::TGraphicMenuItem");
    if (FBtnType == 0)
        DrawCaption(painter, textWidth, shift, Qt::AlignHCenter, -1, color);
    else
        DrawCaption(painter, textWidth, shift, Qt::AlignLeft, 15, color);

    // A level whose button the mouse rests on opens; the panels change once
    // this paint is over.
    if (!FHoverOpeningQueued) {
        FHoverOpeningQueued = true;
        QTimer::singleShot(0, this, &TGraphicMenuItem::OpenLevelByHover);
    }
}

void TGraphicMenuItem::OpenLevelByHover()
{
    FHoverOpeningQueued = false;
    TStartForm *form = StartForm();
    if (!form || !isVisible())
        return;
    const bool mainLevel = FBtnType == 0 && FGPushed && MainButtonPushed() == 1 && form->MenuPanel &&
                           form->MenuPanel->isHidden();
    const bool subLevel = FBtnType == 1 && State() == TMenuState::msOver && HasChildren() && form->SubMenuPanel &&
                          form->SubMenuPanel->isHidden();
    if (!mainLevel && !subLevel)
        return;
    HoverOpening() = true;
    TScopeGuard done([] { HoverOpening() = false; });
    if (subLevel)
        form->CloseSubMenu();
    form->MenuClick(this);
}

bool TGraphicMenuItem::event(QEvent *event)
{
    if (event->type() == TMessageEvent::EventType()) {
        auto *message = static_cast<TMessageEvent *>(event);
        if (message->Msg() == WM_MENUHOVER) {
            if (message->WParam() != reinterpret_cast<qintptr>(this))
                TPNGButton::SetState(TMenuState::msNothing);
            return true;
        }
        if (message->Msg() == WM_MENUCLICK) {
            if (State() == TMenuState::msOver)
                if (TStartForm *form = StartForm())
                    form->MenuClick(this);
            return true;
        }
    }
    return TPNGButton::event(event);
}

void TGraphicMenuItem::enterEvent(QEnterEvent *event)
{
    TCustomControl::enterEvent(event);
    if (!Enabled())
        return;
    TStartForm *form = StartForm();
    if ((FBtnType == 1 || FBtnType == 2) && form) {
        // The hover of a level's button comes a moment later, so that the
        // mouse passing over it on its way opens nothing.
        form->SendObj = this;
        form->MenuWatchingTimer->start();
        return;
    }
    SetState(TMenuState::msOver);
}

void TGraphicMenuItem::leaveEvent(QEvent *event)
{
    TCustomControl::leaveEvent(event);
    if (Enabled())
        SetState(TMenuState::msNothing);
}

void TGraphicMenuItem::mousePressEvent(QMouseEvent *event)
{
    TPNGButton::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    TStartForm *form = StartForm();
    if (!form || (FBtnType != 0 && !(Session().SideMenuShown && FMenuItem)))
        return;
    // The popup opens once the press is over, and from the form: a choice in
    // it may rebuild the buttons (the favourites' panel), this one among
    // them, which must not go while an event is being delivered to it.
    const QPoint at = event->globalPosition().toPoint();
    QMetaObject::invokeMethod(
        form,
        [form, button = QPointer<TGraphicMenuItem>(this), at] {
            if (button && StartFormServices().ButtonPopup)
                StartFormServices().ButtonPopup(*form, *button, at);
        },
        Qt::QueuedConnection);
}

TStartForm *TGraphicMenuItem::StartForm() const
{
    if (auto *form = qobject_cast<TStartForm *>(Owner()))
        return form;
    return qobject_cast<TStartForm *>(Application().MainForm());
}

void TGraphicMenuItem::WindowAdded(const QString &, QWidget *window)
{
    if (!FMenuItem || !window)
        return;
    if (FormClassName(*window->metaObject()).compare(QStringLiteral("T") + FMenuItem->Name(), Qt::CaseInsensitive) != 0)
        return;
    FWindows.append(window);
    SetPushed(true);
    update();
}

void TGraphicMenuItem::WindowRemoved(QWidget *window)
{
    const qsizetype before = FWindows.size();
    FWindows.removeIf([window](const QPointer<QWidget> &open) { return !open || open.data() == window; });
    if (FWindows.size() == before)
        return;
    SetPushed(false);
    update();
}

} // namespace tp
