#include "tallyport/framework/forms/OpenForm.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/PasswordWindowFlag.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/forms/FormFamily.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/login/CustomJelszoDlg.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/FormClasses.h"
#include "tallyport/platform/ui/app/Printer.h"

#include <QApplication>
#include <QPointer>

namespace tp {

namespace {

// Runs the host's login dialog; True after a successful login. The dialog
// may free itself once it is done.
bool RunLoginDialog()
{
    if (!PasswordDialogClass())
        throw EInvalidOperation(QStringLiteral("No login dialog class is set for a new login"));
    QPointer<TCustomJelszoDlg> dialog = PasswordDialogClass()();
    // Gone also when the login fails with an error (a database that went away).
    const TScopeGuard release([dialog] { delete dialog.data(); });
    return dialog->Execute();
}

bool IsListWindowClass(const QMetaObject &metaObject)
{
    const QMetaObject *parent = metaObject.superClass();
    if (!parent)
        return false;
    const QString parentName = FormClassName(*parent);
    return parentName == QLatin1String("TMVListForm") || parentName == QLatin1String("TMVListFormEx");
}

// The main window's client area widened by its left position on the left
// and right and by its top position at the top and bottom.
QRect MainWindowArea(const TForm &main)
{
    const int left = main.x();
    const int top = main.y();
    return QRect(QPoint(-left, -top), QPoint(main.ClientWidth() - 1 + left, main.ClientHeight() - 1 + top));
}

// Steps that may refuse the window: null when the user declined a new login
// or the login was refused; raises when the window may not be opened.
bool MayOpen(const QString &name, const TFormClass &formClass)
{
    if (IsListWindowClass(*formClass.MetaObject) && !PrinterInstalled())
        throw EPrinter(TranslateByKey(QStringLiteral("X93_NPRI")));
    if (CheckWindowRight(name))
        return true;
    if (ShowMessageDialog(TranslateByKey(QStringLiteral("X10_CHANGE")), TMsgDlgType::Warning,
                          {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) != mrYes)
        return false;
    if (!RunLoginDialog()) {
        // The program ends; a window for nobody would only stand in its way.
        Application().Terminate();
        return false;
    }
    if (!CheckWindowRight(name))
        throw EX93Exception(TranslateByKey(QStringLiteral("X10_AGAIN")));
    return true;
}

} // namespace

TPasswordDialogClass &PasswordDialogClass()
{
    static TPasswordDialogClass dialogClass;
    return dialogClass;
}

TForm *OpenFormEx(const QString &name, bool &isNew)
{
    QWidget *open = FindOpenWindow(name);
    isNew = open == nullptr;
    if (auto *window = qobject_cast<TForm *>(open)) {
        if (TForm *parent = TFormFamily::Of(*window).ParentWindow)
            TFormFamily::Of(*parent).ChildWindow = nullptr;
        return window;
    }
    const TFormClass *formClass = FindFormClass(QStringLiteral("T") + name.toUpper());
    if (!formClass) {
        ShowMessageDialog(TranslateByKey(QStringLiteral("X93_TEVN")), TMsgDlgType::Information, {TMsgDlgBtn::OK});
        return nullptr;
    }
    TForm *window = nullptr;
    try {
        if (!MayOpen(name, *formClass))
            return nullptr;
        window = formClass->Create();
        if (auto *framework = qobject_cast<TMVForm *>(window))
            framework->CallerForm = qobject_cast<TForm *>(QApplication::activeWindow());
        if (const TForm *main = Application().MainForm())
            TFormFamily::Of(*window).EnabledArea = MainWindowArea(*main);
        AllignWindow(*window);
    } catch (const EX93Exception &) {
        throw;
    } catch (const std::exception &error) {
        ShowMessageDialog(QStringLiteral("Belső hiba:") + ExceptionText(error), TMsgDlgType::Error, {TMsgDlgBtn::OK});
    }
    return window;
}

TForm *OpenForm(const QString &name)
{
    bool isNew = false;
    return OpenFormEx(name, isNew);
}

bool ReLogin()
{
    if (IsPswWindowVisible())
        return false;
    if (!RunLoginDialog()) {
        Application().Terminate();
        return false;
    }
    // A main window with a menu (the start screen) builds it again for the
    // rights of the new login.
    if (QWidget *main = Application().MainForm();
        main && main->metaObject()->indexOfMethod("RecreateMenu()") >= 0)
        QMetaObject::invokeMethod(main, "RecreateMenu", Qt::DirectConnection);
    return true;
}

} // namespace tp
