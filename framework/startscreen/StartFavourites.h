#pragma once

#include "tallyport/framework/startscreen/Favourites.h"

#include <QObject>
#include <QPoint>

namespace tp {

class TGraphicMenuItem;
class TStartForm;

// The start screen's favourites panel: one picture button per item of the
// form's SideMenu, kept in HOTSER for the user they were loaded for. Windows
// are added from a menu button's right-click popup, removed or marked for
// auto-start from the favourite's own popup; the panel's title saves them on
// a click and folds the panel on a double click. Nothing happens unless the
// descendant switched the panel on (SideMenuShown).
class TStartFavourites : public QObject {
    Q_OBJECT
public:
    // The form's favourites, made on first use.
    static TStartFavourites &Of(TStartForm &form);

    // Rebuilds the panel; fromDatabase first reads the user's favourites.
    void LoadFavourites(bool fromDatabase);
    void SaveFavourites();
    // Clicks every favourite marked for auto-start, in order.
    void RunAutoStartFavourites();
    // The right press on a menu button: the favourite's popup on the panel,
    // else the offer to add a leaf window.
    void ButtonPopup(TGraphicMenuItem &button, const QPoint &at);
    // Whether the button's popup offers to add its window: a leaf of the
    // menu that is not among the favourites yet.
    bool OffersToAdd(const TGraphicMenuItem &button) const;
    // The favourites as SideMenu holds them.
    QList<TFavourite> Items() const;

    // The handlers of the popups' items.
    void AddFavouriteClick(QObject *sender);
    void FavouritePopupClick(QObject *sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TStartFavourites(TStartForm &form);
    void AddItem(const QString &code, const QString &caption, int tag);

    TStartForm &FForm;
    TFavouritesStore FStore;
};

} // namespace tp
