#include "platform/ui/app/CustomControl.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/app/Application.h"

#include <QPainter>
#include <QTimer>

namespace tp {

TCustomControl::TCustomControl(QWidget *parent) : TControl<QWidget>(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCustomControl::paintEvent(QPaintEvent *event)
{
    static_cast<void>(event);
    QPainter painter(this);
    try {
        Paint(painter);
        FPaintError.clear();
    } catch (const EAbort &) {
        FPaintError.clear();
    } catch (const std::exception &error) {
        ShowPaintError(ExceptionText(error));
    }
}

void TCustomControl::ShowPaintError(const QString &text)
{
    if (text == FPaintError)
        return;
    FPaintError = text;
    QTimer::singleShot(0, this, [text] { Application().ShowException(Exception(text)); });
}

} // namespace tp
