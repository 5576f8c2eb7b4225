#include "tallyport/examples/suite-host/SuiteHostForm.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tallyport/examples/suite-host/ControlGallery.h"
#include "tallyport/framework/attachments/HOT470.h"
#include "tallyport/framework/datepicker/DatumDlg.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/dialogs/WaitDlg.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/OpenForm.h"
#include "tallyport/framework/localization/MVFormLocalization.h"
#include "tallyport/framework/params/HOTX26P.h"
#include "tallyport/framework/login/CustomJelszoDlg.h"
#include "tallyport/framework/startscreen/AboutLinks.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/trace/SQLTraceForm.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/MenuItem.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/StaticText.h"

#include <QTimer>
#include <memory>

namespace tp {

namespace {

// The favourites panel's width at the design zoom.
constexpr int SideMenuDesignWidth = 210;
constexpr TColor LinkColor = 0x0000FF;
// Where the links stand in the header, at the design zoom.
constexpr int LinksGap = 30;
constexpr int LinksTop = 8;
// What follows the window code in the name of a favourite's item.
const QLatin1String SideSuffix("_SIDE");

} // namespace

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
    ExportOptionsItem = AddItem(WindowsItem, "HOTX26P", QStringLiteral("Exportálás fájlba"),
                                [this](QObject *) { ExportOptionsClick(); });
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

    MainLabel1 = MakeLabel(this, this, "MainLabel1", QString());
    MainLabel8 = MakeLabel(this, this, "MainLabel8", QString());
    for (TLabel *link : {MainLabel1, MainLabel8}) {
        link->SetFontColor(LinkColor);
        link->SetAutoSize(true);
        link->hide();
    }
    SetWebLinkLabel(MainLabel1);
    SetMailLinkLabel(MainLabel8);

    // A favourite opens its window as the menu item of its code does: the
    // dialogs and the documents window need what their click sets up.
    const auto menuClick = StartFormServices().MenuClick;
    StartFormServices().MenuClick = [menuClick](TStartForm &form, TGraphicMenuItem &button) {
        const TMenuItem *favourite = button.MenuItem();
        const qsizetype side = favourite ? favourite->Name().indexOf(SideSuffix) : -1;
        auto *own = side < 0 ? nullptr
                             : qobject_cast<TMenuItem *>(ComponentModel::FindComponent(&form, favourite->Name().left(side)));
        if (own && own->OnClick)
            own->OnClick(own);
        else if (menuClick)
            menuClick(form, button);
    };
}

void TSuiteHostForm::FormCreate()
{
    TStartForm::FormCreate();
    if (Application().Terminated())
        return;
    // The links stand in the header, right of the main row.
    const int left = Session().StartMenuRight + Scaled(LinksGap);
    MainLabel1->SetCaption(MakerContact().WebAddress);
    MainLabel8->SetCaption(MakerContact().Email);
    MainLabel1->move(left, Scaled(LinksTop));
    MainLabel8->move(left, MainLabel1->y() + MainLabel1->height() + Scaled(2));
    for (TLabel *link : {MainLabel1, MainLabel8})
        link->setVisible(!link->Caption().isEmpty());
}

void TSuiteHostForm::ExportOptionsClick()
{
    bool isNew = false;
    auto *dialog = qobject_cast<THOTX26P *>(OpenFormEx(QStringLiteral("HOTX26P"), isNew));
    if (!dialog)
        return;
    // The caller frees the dialog once it has read the choices.
    const std::unique_ptr<THOTX26P> owned(dialog);
    if (dialog->ShowModal() != mrOk)
        return;
    QString file = dialog->ExcelFileName().isEmpty() ? QString() : dialog->ExcelFilePath() + dialog->ExcelFileName();
    if (file.isEmpty())
        file = QStringLiteral("nincs megadva");
    ShowMessageDialog(QStringLiteral("Az export beállításai elmentve.\nFájl: %1\nTípus: %2\n"
                                     "A bemutatóban nincs lista, amelyet exportálna.")
                          .arg(file, dialog->FileTypesCB->currentText()),
                      TMsgDlgType::Information, TMsgDlgButtons{TMsgDlgBtn::OK});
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
    Session().SideMenuShown = true;
    Session().SideMenuWidth = Scaled(SideMenuDesignWidth);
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
