/*
 * Keeps the start form's favourite windows as TMenuItems under the form's SideMenu and mirrors
 * them as a column of picture buttons in the FavoriteSC scroll box. Items are named code +
 * "_SIDE", plus a number when that name is taken, and Tag 1 marks auto-start. LoadFavourites
 * rebuilds the buttons from the items and resizes the panel. The popups built in ButtonPopup add,
 * remove or toggle items and then rebuild, and SaveFavourites hands the items to TFavouritesStore.
 * One instance lives as a child of the form, and its event filter on the panel's title handles
 * saving, folding and the hover colour.
 */
#include "tallyport/framework/startscreen/StartFavourites.h"

#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/startscreen/GraphicMenuItem.h"
#include "tallyport/framework/startscreen/PopupActionBarEx.h"
#include "tallyport/framework/startscreen/StartForm.h"
#include "tallyport/framework/startscreen/StartMenu.h"
#include "tallyport/framework/startscreen/StartPictures.h"
#include "tallyport/platform/ui/app/Menu.h"
#include "tallyport/platform/ui/app/QtApplication.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/ScrollBox.h"

#include <QEvent>

namespace tp {

namespace {

const QString SideSuffix = QStringLiteral("_SIDE");
// This is the panel's height in design pixels when folded or empty.
constexpr int FoldedHeight = 28;
// Below the last favourite.
constexpr int RowsMargin = 5;
constexpr int FavouriteFontPoints = 10;
constexpr TColor LabelHoverColor = 0xFFFFFF;
constexpr TColor LabelColor = 0x808080;

// The window code of a favourite's item or popup item name.
QString CodeOf(const QString &name)
{
    // "ABC_SIDE2" gives "ABC"; a name without the suffix is its own code.
    const qsizetype side = name.indexOf(SideSuffix);
    return side < 0 ? name : name.left(side);
}

} // namespace

// Parenting to the form lets Of find this instance again, and the form frees it.
TStartFavourites::TStartFavourites(TStartForm &form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("StartFavourites"));
    form.SideLabel->installEventFilter(this);
}

TStartFavourites &TStartFavourites::Of(TStartForm &form)
{
    if (auto *favourites = form.findChild<TStartFavourites *>(QString(), Qt::FindDirectChildrenOnly))
        return *favourites;
    return *new TStartFavourites(form);
}

void TStartFavourites::AddItem(const QString &code, const QString &caption, int tag)
{
    auto *item = new TMenuItem(&FForm);
    QString name = code + SideSuffix;
    // Takes the first free name: "ABC_SIDE", then "ABC_SIDE1", "ABC_SIDE2" and so on.
    for (int n = 1; ComponentModel::FindComponent(&FForm, name); ++n)
        name = code + SideSuffix + QString::number(n);
    item->SetName(name);
    item->SetCaption(caption);
    item->SetTag(tag);
    FForm.SideMenu->Items()->Add(item);
}

QList<TFavourite> TStartFavourites::Items() const
{
    QList<TFavourite> items;
    const TMenuItem *root = FForm.SideMenu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        const TMenuItem &item = *root->Items(i);
        items.append({CodeOf(item.Name()), item.Caption(), static_cast<int>(item.Tag())});
    }
    return items;
}

void TStartFavourites::LoadFavourites(bool fromDatabase)
{
    TSession &session = Session();
    if (!session.SideMenuShown)
        return;
    // The panel sits just below the 50-pixel header.
    FForm.SideMenuP->move(0, FForm.Scaled(50));
    FForm.SideMenuP->show();
    FForm.FavoriteSC->resize(FForm.FavoriteSC->width(), 710);
    if (fromDatabase) {
        FForm.BackgroundImage2->SetAutoSize(false);
        FForm.MakeHeaderRoomForSideMenu();
    }
    // The popup's items go once their click is over: this may run inside one.
    if (FForm.SideMenuButtonRigthPopup) {
        TMenuItem *popupItems = FForm.SideMenuButtonRigthPopup->Items();
        while (popupItems->Count() > 0) {
            TMenuItem *entry = popupItems->Items(0);
            popupItems->Remove(entry);
            entry->deleteLater();
        }
    }
    QWidget *content = FForm.FavoriteSC->Content();
    // The old buttons go before new ones are made for the current items.
    qDeleteAll(content->findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly));
    if (fromDatabase)
        for (const TFavourite &favourite : FStore.Load())
            AddItem(favourite.Code, favourite.Caption, favourite.Tag);

    const int h = StartPicture(QStringLiteral("SUB_MENU_OFF_NEW")).height();
    TMenuItem *root = FForm.SideMenu->Items();
    const int count = root->Count();
    for (int i = 0; i < count; ++i) {
        TMenuItem &item = *root->Items(i);
        TGraphicMenuItem *button =
            NewMenuButton(FForm, content, QStringLiteral("SUBBUTTON_") + item.Name(), 3, FavouriteFontPoints);
        button->SetMenuItem(&item);
        button->SetTag(item.Tag());
        SetLevelPictures(*button, item);
        // Rows are h+1 apart, scaled as a whole. With h 30 at 96 pixels per inch, three rows start
        // at 0, 31 and 62 and fill 93 pixels.
        button->setGeometry(-1, FForm.Scaled(i * (h + 1)), FForm.Scaled(210), FForm.Scaled(h + 1));
        button->show();
    }
    const int rowsHeight = FForm.Scaled(count * (h + 1));
    content->resize(FForm.Scaled(210), rowsHeight);
    // The panel reaches just below its last row, so that every row shows whole.
    session.SideMenuHeight = count == 0 ? FForm.Scaled(FoldedHeight)
                                        : FForm.FavoriteSC->y() + rowsHeight + FForm.Scaled(RowsMargin);
    FForm.SideMenuP->resize(FForm.SideMenuP->width(), session.SideMenuHeight);
    // The title shows the number of favourites in brackets.
    FForm.SideLabel->SetCaption(TranslateByKey(QStringLiteral("MVSIDE_LABEL")) + QStringLiteral(" (%1)").arg(count));
}

void TStartFavourites::SaveFavourites()
{
    FStore.Save(Items());
}

void TStartFavourites::RunAutoStartFavourites()
{
    if (!Session().SideMenuShown)
        return;
    // Tag 1 marks a favourite for auto-start.
    for (TGraphicMenuItem *button :
         FForm.FavoriteSC->Content()->findChildren<TGraphicMenuItem *>(Qt::FindDirectChildrenOnly))
        if (button->Tag() == 1)
            button->Click();
}

void TStartFavourites::ButtonPopup(TGraphicMenuItem &button, const QPoint &at)
{
    TMenuItem *item = button.MenuItem();
    if (!Session().SideMenuShown || !item)
        return;
    // A button on the favourites panel gets the remove and auto-start popup; any other button gets
    // the offer to add.
    if (button.parentWidget() == FForm.FavoriteSC->Content()) {
        if (!FForm.SideMenuButtonRigthPopup)
            FForm.SideMenuButtonRigthPopup = new TPopupActionBarEx(&FForm);
        TMenuItem *items = FForm.SideMenuButtonRigthPopup->Items();
        // The entries from the previous showing go first.
        items->Clear();
        const auto add = [&](const char *key, int tag) {
            auto *entry = new TMenuItem(FForm.SideMenuButtonRigthPopup);
            entry->SetCaption(item->Caption() + TranslateByKey(QString::fromLatin1(key)));
            // The name keeps the favourite's code. "ABC_SIDE1" with tag 1 becomes "ABC_SIDE11",
            // which CodeOf still reads as "ABC".
            entry->SetName(item->Name() + QString::number(tag));
            entry->SetTag(tag);
            entry->OnClick = [this](QObject *sender) { FavouritePopupClick(sender); };
            items->Add(entry);
            return entry;
        };
        add("MVSIDE_TOR", 1);
        // Tag 1 removes the favourite and tag 2 toggles auto-start. The check mark shows the
        // button's current auto-start mark.
        add("MVSIDE_AUT", 2)->SetChecked(button.Tag() == 1);
        FForm.SideMenuButtonRigthPopup->Popup(at.x(), at.y());
        return;
    }
    if (!OffersToAdd(button))
        return;
    if (!FForm.MenuButtonRigthPopup)
        FForm.MenuButtonRigthPopup = new TPopupActionBarEx(&FForm);
    TMenuItem *items = FForm.MenuButtonRigthPopup->Items();
    auto *entry = new TMenuItem(FForm.MenuButtonRigthPopup);
    entry->SetCaption(item->Caption() + QStringLiteral(" felvétel a kedvencekbe"));
    // The "FAV_" prefix and the hint carry the window's code and caption to AddFavouriteClick.
    entry->SetName(QStringLiteral("FAV_") + item->Name());
    entry->SetHint(item->Caption());
    entry->SetTag(1);
    entry->OnClick = [this](QObject *sender) { AddFavouriteClick(sender); };
    items->Add(entry);
    FForm.MenuButtonRigthPopup->Popup(at.x(), at.y());
    // Popup returns after the menu has closed and the chosen handler has run, so the entry can go
    // now.
    items->Clear();
}

bool TStartFavourites::OffersToAdd(const TGraphicMenuItem &button) const
{
    const TMenuItem *item = button.MenuItem();
    // No offer is made for panel buttons or for items with sub-items. Nor is one made when the
    // name code + "_SIDE" is already taken.
    return Session().SideMenuShown && item && button.parentWidget() != FForm.FavoriteSC->Content() &&
           item->Count() == 0 && !ComponentModel::FindComponent(&FForm, item->Name() + SideSuffix);
}

void TStartFavourites::AddFavouriteClick(QObject *sender)
{
    auto *entry = qobject_cast<TMenuItem *>(sender);
    if (!entry)
        return;
    // mid(4) drops the "FAV_" prefix, and a new favourite starts without auto-start.
    AddItem(entry->Name().mid(4), entry->Hint(), 0);
    LoadFavourites(false);
}

void TStartFavourites::FavouritePopupClick(QObject *sender)
{
    auto *entry = qobject_cast<TMenuItem *>(sender);
    if (!entry)
        return;
    const QString code = CodeOf(entry->Name());
    TMenuItem *root = FForm.SideMenu->Items();
    // Runs backwards so that deleting an item does not shift the ones still to visit. Every item
    // with the same code is affected.
    for (int i = root->Count() - 1; i >= 0; --i) {
        TMenuItem *item = root->Items(i);
        if (CodeOf(item->Name()) != code)
            continue;
        if (entry->Tag() == 1) {
            delete item;
        } else if (entry->Tag() == 2) {
            entry->SetChecked(!entry->Checked());
            item->SetTag(entry->Checked() ? 1 : 0);
        }
    }
    // Only the buttons are rebuilt here; nothing is saved.
    LoadFavourites(false);
}

bool TStartFavourites::eventFilter(QObject *watched, QEvent *event)
{
    // The title's click saves the favourites: its errors stop here, as a control's own do.
    return TQtApplication::Deliver(watched, event, [&] {
        // While the form is destroyed its controls still get events as they go;
        // its own part is gone by then (it answers as a plain widget), and the
        // favourites act only on a whole form.
        if (!qobject_cast<TStartForm *>(parent()) || watched != FForm.SideLabel)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            SaveFavourites();
            break;
        case QEvent::MouseButtonDblClick: {
            TPanel *panel = FForm.SideMenuP;
            const int folded = FForm.Scaled(FoldedHeight);
            // A double click folds a panel taller than 28 design pixels. It unfolds a folded one
            // to the height LoadFavourites computed.
            panel->resize(panel->width(), panel->height() > folded ? folded : Session().SideMenuHeight);
            break;
        }
        case QEvent::Enter:
            FForm.SideLabel->SetFontColor(LabelHoverColor);
            break;
        case QEvent::Leave:
            FForm.SideLabel->SetFontColor(LabelColor);
            break;
        default:
            break;
        }
        // Events always go on to the label.
        return false;
    });
}

} // namespace tp
