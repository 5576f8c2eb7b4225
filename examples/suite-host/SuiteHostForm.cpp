#include "examples/suite-host/SuiteHostForm.h"

#include "core/DatabaseHelpers.h"
#include "core/Session.h"
#include "examples/suite-host/ControlGallery.h"
#include "framework/DatumDlg.h"
#include "framework/HOTX26P.h"
#include "framework/MVCopizhatoMsgDlg.h"
#include "framework/MVFormLocalization.h"
#include "framework/SQLTraceForm.h"
#include "framework/WaitDlg.h"
#include "platform/ui/DesignScale.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/StaticText.h"

#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace tp {

namespace {

TMenuItem *AddItem(QMenu *menu, const QString &caption, std::function<void(QObject *)> onClick)
{
    auto *item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    menu->addAction(item);
    return item;
}

} // namespace

TSuiteHostForm::TSuiteHostForm(QWidget *parent) : TForm(parent)
{
    SetCaption(Session().SystemTitle + QStringLiteral(" – ") + Session().UserName);
    const TDesignScale scale;
    resize(scale.Width(520), scale.Height(300));
    auto *layout = new QVBoxLayout(this);
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    auto *welcome = new QLabel(QStringLiteral("Bejelentkezve: %1\nAdatbázis: %2")
                                   .arg(Session().UserName, Session().DatabasePath),
                               this);
    welcome->setAlignment(Qt::AlignCenter);
    layout->addWidget(welcome);

    QMenu *windows = MenuBar->addMenu(QStringLiteral("Ablakok"));
    DatumItem = AddItem(windows, QStringLiteral("Dátumválasztó..."), [](QObject *) {
        const std::unique_ptr<TDatumDlg> dialog(TForm::Create<TDatumDlg>());
        dialog->StartDate = Session().Rendszerdatum;
        dialog->ShowModal();
    });
    MessageItem = AddItem(windows, QStringLiteral("Üzenetablak..."), [](QObject *) {
        ShowMessageDialog(QStringLiteral("A keretrendszer másolható üzenetablaka.\nCtrl+C a szövegét a vágólapra teszi."),
                          TMsgDlgType::Information, TMsgDlgButtons{TMsgDlgBtn::OK});
    });
    WaitItem = AddItem(windows, QStringLiteral("Várakozó ablak"), [this](QObject *) {
        // Shown while "work" runs: here for three seconds.
        TWaitDlg *dialog = TForm::Create<TWaitDlg>(this);
        dialog->Info->SetCaption(QStringLiteral("Kérem, várjon..."));
        dialog->show();
        QTimer::singleShot(3000, dialog, [dialog] { dialog->deleteLater(); });
    });
    ExportOptionsItem = AddItem(windows, QStringLiteral("Lista exportálása fájlba..."), [](QObject *) {
        const std::unique_ptr<THOTX26P> dialog(TForm::Create<THOTX26P>());
        dialog->ShowModal();
    });
    LocalizationItem = AddItem(windows, QStringLiteral("A dátumválasztó fordítása..."), [](QObject *) {
        const std::unique_ptr<TDatumDlg> dialog(TForm::Create<TDatumDlg>());
        ShowFormLocalization(*dialog);
    });
    SqlTraceItem = AddItem(windows, QStringLiteral("SQL-napló"),
                           [](QObject *) { ShowSqlTrace(NativeDatabase()); });
    windows->addSeparator();
    GalleryItem = AddItem(windows, QStringLiteral("Vezérlők"), [this](QObject *) {
        Gallery()->show();
        Gallery()->raise();
    });
    windows->addSeparator();
    ExitItem = AddItem(windows, QStringLiteral("Kilépés"), [this](QObject *) { close(); });
}

TControlGallery *TSuiteHostForm::Gallery()
{
    if (!FGallery) {
        FGallery = TForm::Create<TControlGallery>(this);
        FGallery->setWindowFlag(Qt::Window);
    }
    return FGallery;
}

} // namespace tp
