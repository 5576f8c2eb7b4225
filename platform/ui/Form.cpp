#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>

namespace tp {

TForm::TForm(QWidget *parent) : TControl<QWidget>(parent, Qt::Window)
{
    SetColor(clBtnFace);
}

void TForm::SetClientSize(int width, int height)
{
    if (FBorderStyle == TBorderStyle::Single)
        setFixedSize(width, height);
    else
        resize(width, height);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
    if (style == TBorderStyle::Single) {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setFixedSize(size());
    } else {
        setWindowFlags(Qt::Window);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TForm::Center()
{
    move((Screen().Width() - width()) / 2, (Screen().Height() - height()) / 2);
}

void TForm::Close()
{
    // Hiding a window while it is being shown leaves it half shown.
    if (FInShow)
        QTimer::singleShot(0, this, [this] { close(); });
    else
        close();
}

void TForm::showEvent(QShowEvent *event)
{
    TControl<QWidget>::showEvent(event);
    if (event->spontaneous())
        return;
    if (FCenterOnScreen)
        Center();
    FInShow = true;
    try {
        FormShow();
    } catch (const std::exception &error) {
        Application().ShowException(error);
    }
    FInShow = false;
}

void TForm::RunCreateHandler()
{
    try {
        FormCreate();
    } catch (const std::exception &error) {
        Application().ShowException(error);
    }
}

void TForm::closeEvent(QCloseEvent *event)
{
    TControl<QWidget>::closeEvent(event);
    if (event->isAccepted() && Application().MainForm() == this)
        Application().Terminate();
}

} // namespace tp
