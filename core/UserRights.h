#pragma once

#include "tallyport/core/UpStringList.h"
#include "tallyport/platform/rtl/StringList.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace tp {

class TIBTransaction;

// What the logged-in user may do with one window.
struct TRight {
    bool HasRight = false;
    // The user holds the window's highest right level.
    bool MaxRight = false;
};

// Window codes, one line each, sorted; each line's object is a TRight that
// the list owns.
class TRightsList {
public:
    TRightsList();
    TRightsList(const TRightsList &) = delete;
    TRightsList &operator=(const TRightsList &) = delete;

    int Count() const { return FLines.Count(); }
    QString Code(int index) const { return FLines.Strings(index); }
    // The right of the code (letter case ignored), null when the list lacks it.
    TRight *Find(const QString &code);
    // A code already in the list keeps its entry.
    TRight &Add(const QString &code);
    void Clear();
    // The codes, each followed by CR LF.
    QString Text() const { return FLines.Text(); }
    // The window rights of one user from HOTSERRIGHT, replacing the lines:
    // codes of SERJOG 1 or 2 get HasRight, codes of SERJOG 2 MaxRight. Runs
    // in the transaction, or in a read-write one of its own when it is null.
    void Load(int userSource, int userId, TIBTransaction *transaction);

private:
    TUpStringList FLines;
    std::vector<std::unique_ptr<TRight>> FRights;
};

// The login's process-wide lists: three-letter system codes whose windows need
// no right (nothing fills it; an embedding program may), the logged-in user's
// window rights, and the user's shortcuts as "<key>=<WINDOW CODE>" lines
// (unsorted, names compared without letter case).
TUpStringList &RightsSystemList();
TRightsList &RightsList();
TStringList &ShortCutList();

// Rebuilds RightsList for UserSource and UserId of the session.
void ReloadRights(TIBTransaction *transaction);
// Empties RightsList and RightsSystemList.
void ClearRights();
// Rebuilds ShortCutList for UserId of the session, in the transaction or a
// read-write one of its own.
void ReloadShortCuts(TIBTransaction *transaction);
void ClearShortCuts();

// The code the rights checks use for a window: OverrideWindowName for the
// windows of the current system (the first three characters equal to
// SystemCode) when it is set, else the name itself.
QString RightsWindowCode(const QString &windowName);
// The logged-in user's right to a window. Granted without looking at the list
// for a code that is not six characters long, for the service user ("MVS"),
// while no login is required, and for the systems of RightsSystemList.
bool CheckRight(const QString &windowName);
// The same; maxRight becomes True in the granted cases, the entry's MaxRight
// for a listed code, and stays as it was for a code not listed.
bool CheckRight(const QString &windowName, bool &maxRight);
// The window code of a shortcut; False leaves windowName as it was.
bool CheckShortCut(quint16 key, QString &windowName);

} // namespace tp
