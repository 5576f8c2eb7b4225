#include "examples/suite-host/SuiteHostForm.h"

#include "core/DatabaseHelpers.h"
#include "core/Session.h"
#include "examples/suite-host/ControlGallery.h"
#include "framework/attachments/HOT470.h"
#include "framework/datepicker/DatumDlg.h"
#include "framework/dialogs/MVCopizhatoMsgDlg.h"
#include "framework/dialogs/WaitDlg.h"
#include "framework/forms/FormFamily.h"
#include "framework/forms/OpenForm.h"
#include "framework/localization/MVFormLocalization.h"
#include "framework/login/CustomJelszoDlg.h"
#include "framework/trace/SQLTraceForm.h"
#include "platform/ui/app/Menu.h"
#include "platform/ui/app/MenuItem.h"
#include "platform/ui/panels/StaticText.h"

#include <QTimer>
#include <memory>

namespace tp {

TSuiteHostForm::TSuiteHostForm(QWidget *parent) : TStartForm(parent)
{
    // Names are window codes: a leaf without a click of its own opens the
    // window of its name; names of other than six characters need no right.
    TMenuItem *root = MainMenu->Items();
    WindowsItem = AddItem(root, "ABLAKOK", QStringLiteral("Ablakok"));
    AttachmentsItem = AddItem(WindowsItem, "HOT470", QStringLiteral("Dokumentumok"), [](QObject *) {
        bool isNew = false;
        auto *window = qobject_cast<THOT470 *>(OpenFormEx(QStringLiteral("HOT470"), isNew));
        if (!window)
            return;
        if (isNew) {
            // The logged-in user's own documents; adding and deleting them
            // takes the full right to the window.
            bool fullRight = false;
            CheckWindowRightMax(QStringLiteral("HOT470"), fullRight);
            window->SetGroupCode(QStringLiteral("ALK"));
            window->SetFolderID(QString::number(Session().UserId));
            window->SetGrant(fullRight);
        }
        ShowMe(*window);
    });
    ExportOptionsItem = AddItem(WindowsItem, "HOTX26P", QStringLiteral("Exportálás fájlba"));
    AddItem(WindowsItem, "SEP1", QStringLiteral("-"));
    DatumItem = AddItem(WindowsItem, "DATUMDLG", QStringLiteral("Dátumválasztó"), [](QObject *) {
        const std::unique_ptr<TDatumDlg> dialog(TForm::Create<TDatumDlg>());
        dialog->StartDate = Session().Rendszerdatum;
        dialog->ShowModal();
    });
    MessageItem = AddItem(WindowsItem, "UZENETABLAK", QStringLiteral("Üzenetablak"), [](QObject *) {
        ShowMessageDialog(QStringLiteral("A keretrendszer másolható üzenetablaka.\nCtrl+C a szövegét a vágólapra teszi."),
                          TMsgDlgType::Information, TMsgDlgButtons{TMsgDlgBtn::OK});
    });
    WaitItem = AddItem(WindowsItem, "VARAKOZOABLAK", QStringLiteral("Várakozó ablak"), [this](QObject *) {
        // Shown while "work" runs: here for three seconds.
        TWaitDlg *dialog = TForm::Create<TWaitDlg>(this);
        dialog->Info->SetCaption(QStringLiteral("Kérem, várjon..."));
        dialog->show();
        QTimer::singleShot(3000, dialog, [dialog] { dialog->deleteLater(); });
    });
    LocalizationItem = AddItem(WindowsItem, "FORDITAS", QStringLiteral("Ablakfordítás"), [](QObject *) {
        const std::unique_ptr<TDatumDlg> dialog(TForm::Create<TDatumDlg>());
        ShowFormLocalization(*dialog);
    });
    SqlTraceItem = AddItem(WindowsItem, "SQLNAPLO", QStringLiteral("SQL-napló"),
                           [](QObject *) { ShowSqlTrace(NativeDatabase()); });
    GalleryItem = AddItem(root, "VEZERLOK", QStringLiteral("Vezérlők"), [this](QObject *) {
        Gallery()->show();
        Gallery()->raise();
    });
    // The last item of the main row is the start screen's exit button.
    ExitItem = AddItem(root, "KILEPES", QStringLiteral("Kilépés"), [this](QObject *) { close(); });
}

TMenuItem *TSuiteHostForm::AddItem(TMenuItem *parent, const char *name, const QString &caption,
                                   std::function<void(QObject *)> onClick)
{
    auto *item = new TMenuItem(this);
    item->SetName(QLatin1String(name));
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

bool TSuiteHostForm::CanStart()
{
    // The dialog frees itself once it is done.
    return PasswordDialogClass()()->Execute();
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
