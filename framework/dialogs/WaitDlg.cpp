#include "tallyport/framework/dialogs/WaitDlg.h"

#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Screen.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/graphics/SystemIcons.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StaticText.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <memory>
#include <thread>

namespace tp {

namespace {

// Opened by name as well.
const bool WaitDlgRegistered = [] {
    RegisterFormClass<TWaitDlg>();
    return true;
}();

// Work done within this time shows no dialog, which would only flicker.
constexpr int DialogDelayMs = 300;

} // namespace

TWaitDlg::TWaitDlg(QObject *owner) : TForm(nullptr)
{
    SetOwner(owner);
    SetName(QStringLiteral("WaitDlg"));
    const TDesignScale scale(font());
    auto scaled = [&scale](int x, int y, int width, int height) {
        return QRect(scale.Width(x), scale.Height(y), scale.Width(width), scale.Height(height));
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

void RunWithWait(const QString &text, const std::function<void()> &work)
{
    const TScopedCursor hourglass(crHourGlass);
    QEventLoop loop;
    std::unique_ptr<TWaitDlg> dialog;
    QTimer::singleShot(DialogDelayMs, &loop, [&dialog, &text] {
        dialog.reset(TForm::Create<TWaitDlg>());
        dialog->Info->SetCaption(text);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    });
    std::exception_ptr failure;
    // The quit is queued: when the work ends before the loop runs, the loop
    // ends as soon as it starts.
    std::thread worker([&work, &failure, &loop] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    dialog.reset();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tp
