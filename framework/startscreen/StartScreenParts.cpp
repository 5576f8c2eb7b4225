/*
 * Connects the start form to the start screen's parts by filling the form's service table. The
 * form then reaches the menu, favourites, version check, about box and workstation key through
 * that table. The local functions and lambdas adapt calls whose shape differs from the table's
 * form-taking entries. The login also gets a test for a running night audit.
 */
#include "tallyport/framework/startscreen/StartScreenParts.h"

#include "tallyport/framework/login/UserLogin.h"
#include "tallyport/framework/startscreen/AbautForm.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/NightAuditLock.h"
#include "tallyport/framework/startscreen/StartFavourites.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartMenu.h"
#include "tallyport/framework/startscreen/StartVersionCheck.h"
#include "tallyport/framework/startscreen/WorkstationKey.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/panels/Label.h"

#include <memory>

namespace tp {

namespace {

bool CheckVersions(TStartForm &form)
{
    TStartVersionCheck check;
    // New registered versions reach the form while the check runs.
    check.OnNewVersionRegistered = [&form](const QString &systemCode) { form.NewVersionRegistered(systemCode); };
    const bool goOn = check.Run();
    // Versio is copied whether or not the check lets the start go on.
    form.Versio = check.Versio();
    return goOn;
}

void AboutOn(TStartForm &form)
{
    // The box is destroyed when AboutOn returns after the modal run. AbautForm() points at it
    // meanwhile so AboutOff can close it.
    const std::unique_ptr<TAbautForm> box(TForm::Create<TAbautForm>());
    AbautForm() = box.get();
    box->SetpLeft(form.x());
    // The box opens at the form's left edge, 6 px below its top.
    box->SetpTop(form.y() + 6);
    box->VersioLabel->SetCaption(form.Versio);
    box->ShowModal();
}

void AboutOff(TStartForm &)
{
    // Nothing happens when no box is registered.
    if (AbautForm())
        AbautForm()->CloseBox();
}

void ButtonPopup(TStartForm &form, TGraphicMenuItem &button, const QPoint &at)
{
    // Type 0 buttons show the open-window list; every other type goes to the form's favourites.
    if (button.BtnType() == 0)
        TStartMenu::ShowWindowList(form, at);
    else
        TStartFavourites::Of(form).ButtonPopup(button, at);
}

} // namespace

void InstallStartScreenParts()
{
    TStartFormServices &services = StartFormServices();
    services.SelfTranslate = TStartMenu::SelfTranslate;
    services.CheckVersions = CheckVersions;
    services.CreateMenuPanels = TStartMenu::CreateMenuPanels;
    // Needs the form's MainMenu set before the table calls this.
    services.ApplyMenuRights = [](TStartForm &form) { ApplyMenuRights(*form.MainMenu); };
    services.BuildMenu = TStartMenu::BuildMenu;
    services.CloseMenus = TStartMenu::CloseMenus;
    services.CloseSubMenu = TStartMenu::CloseSubMenu;
    services.Deactivate = TStartMenu::Deactivate;
    services.MenuClick = TStartMenu::MenuClick;
    services.ButtonPopup = ButtonPopup;
    services.KeyDown = TStartMenu::KeyDown;
    services.InstallShortCuts = TStartMenu::InstallShortCuts;
    services.LoadFavourites = [](TStartForm &form) { TStartFavourites::Of(form).LoadFavourites(true); };
    services.SaveFavourites = [](TStartForm &form) { TStartFavourites::Of(form).SaveFavourites(); };
    services.RunAutoStartFavourites = [](TStartForm &form) { TStartFavourites::Of(form).RunAutoStartFavourites(); };
    services.StoreWorkstationKey = [](TStartForm &) { StoreWorkstationKey(); };
    services.AboutOn = AboutOn;
    services.AboutOff = AboutOff;
    TUserLogin::SetNightAuditTest([] { return NightAuditRunning(); });
}

} // namespace tp
