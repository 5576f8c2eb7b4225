#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QList>
#include <QString>

namespace tp {

// One favourite window of the start screen's side panel.
struct TFavourite {
    // The window code the favourite opens.
    QString Code;
    QString Caption;
    // 1: opened at the first activation of the start screen; 0: not.
    int Tag = 0;

    bool operator==(const TFavourite &) const = default;
};

// Stored favourites that are not the favourites XML.
class EFavouritesError : public Exception {
public:
    using Exception::Exception;
};

// The favourites as stored: "<favorites>", one "<favorite name="..."
// text="..." auto="..." />" element per item (a blank before "/>"),
// "</favorites>", the lines separated by CR LF.
QString FavouritesToXml(const QList<TFavourite> &items);
// The items of a favourites XML, whatever its spacing: the document's
// element must be named "favorites" (any case); every element in it gives an
// item from its attributes name, text and auto (an integer, 0 when it is
// none). An empty
// text gives no items; anything that is not such a document raises
// EFavouritesError.
QList<TFavourite> FavouritesFromXml(const QString &xml);

// The logged-in user's favourites in HOTSER (type "FAU", one row per
// system, user source and user). Saving writes them for the user they were
// loaded for, so a later login as someone else leaves that one's row alone.
class TFavouritesStore {
public:
    // Reads the favourites of the session's user and system and remembers
    // whom they belong to. A user without HOTALK row has none (and nothing
    // is saved for him). Stored text that is no favourites XML is reported
    // in a warning and gives none; it is kept until there are favourites to
    // save in its place.
    QList<TFavourite> Load();
    // Writes the items for the user of the last Load; nothing before a Load.
    void Save(const QList<TFavourite> &items);

private:
    QString FSystemCode;
    QString FUserSource;
    int FUserId = 0;
    bool FUnreadable = false;
};

} // namespace tp
