#include "framework/WaitDlg.h"

#include "platform/ui/FormClasses.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/SystemIcons.h"

#include <QFontMetrics>
#include <algorithm>

namespace tp {

namespace {

// The layout was drawn for a font 13 pixels high.
constexpr double DesignFontHeight = 13.0;

// Opened by name as well.
const bool WaitDlgRegistered = [] {
    RegisterFormClass<TWaitDlg>();
    return true;
}();

} // namespace

TWaitDlg::TWaitDlg(QObject *owner) : TForm(nullptr)
{
    SetOwner(owner);
    SetName(QStringLiteral("WaitDlg"));
    const double scale = std::max(1.0, QFontMetrics(font()).height() / DesignFontHeight);
    auto scaled = [scale](int x, int y, int width, int height) {
        return QRect(qRound(x * scale), qRound(y * scale), qRound(width * scale), qRound(height * scale));
    };
    SetCaption(QStringLiteral("Információ"));
    SetBorderStyle(TBorderStyle::Dialog);
    SetSystemMenu(false);
    SetPosition(TPosition::MainFormCenter);

    Panel1 = MakeControl<TPanel>(this, this, "Panel1");
    Panel1->SetLowered(true);
    Panel1->setGeometry(scaled(5, 5, 283, 113));
    const QRect panel = Panel1->geometry();
    SetClientSize(panel.right() + 1 + panel.left(), panel.bottom() + 1 + panel.top());

    Img1 = MakeControl<TImage>(this, Panel1, "Img1");
    Img1->setGeometry(scaled(27, 34, 40, 40));
    Info = MakeControl<TStaticText>(this, Panel1, "Info");
    Info->setGeometry(scaled(70, 15, 201, 86));
    Info->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Info->setWordWrap(true);
    Info->SetFontBold(true);
    Info->SetCaption(QStringLiteral("?"));
}

void TWaitDlg::FormCreate()
{
    Img1->SetPicture(LoadSystemIcon(IDI_EXCLAMATION));
}

} // namespace tp
