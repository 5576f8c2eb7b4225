#pragma once

#include "tallyport/core/Hot.h"
#include "tallyport/core/OpenWindowList.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace tp {

class TImage;

// The state of a framework session: who is logged in, in which language, for
// which application and workstation. The login, the start screen and the base
// form fill most of it; the host program sets its part through
// StartFrameworkSession.
struct TSession {
    int UserId = 0;
    int UserSource = 0;
    QString UserName;
    QString LoginName;
    QString LoginPassword;
    QString UserSzigsz;
    int UserAlcnum = 0;
    // The current application code (ALREND), such as "HOT" or "FRO".
    QString SystemCode;
    int LanguageCode = 0;
    int BaseLanguageCode = 0;
    bool TranslateOn = false;
    // False grants every window right.
    bool LoginRequired = true;
    bool SkipFormSetup = false;
    QString OverrideWindowName;
    int WorkstationId = 0;
    // The suite's business date.
    TDateTime Rendszerdatum;
    QString HelpDir;
    QString DatabasePath;
    QString HiddenPasswordPart;
    QString SystemTitle;
    QString DemoMarkerText;
    QString StatusInfoText;
    QString StatusPrefixText;
    QString RunningVersion;
    QString VersionWarning;
    QString NewestVersion;
    std::uint16_t NewestVersionChecks = 0;
    int StartPictureRight = 0;
    int StartMenuRight = 0;
    int StartHeaderHeight = 0;
    int StartLogoWidth = 0;
    bool SideMenuShown = false;
    int SideMenuWidth = 0;
    int SideMenuHeight = 0;
};

// Colours of the framework's windows: a focused edit, a disabled one and a
// highlighted one.
inline constexpr TColor FocusColor = 0xB0F0C0;
inline constexpr TColor DisabledBkgColor = 0xE0E0E0;
inline constexpr TColor HighlightBkgColor = 0xE1FFFF;
// The width the start screen was designed for; its layout values scale from it.
inline constexpr int StartFormDesignWidth = 1194;

TSession &Session();
// The framework's data module; null until the start-up routine (or the host) sets it.
QPointer<THot> &Hot();
// The open framework windows; absent until the start-up routine creates the list.
std::unique_ptr<TOpenWindowList> &OpenWindows();

// What a host program of the framework decides itself.
struct TFrameworkHostValues {
    QString SystemCode;
    int WorkstationId = 0;
    TDateTime Rendszerdatum;
    bool LoginRequired = true;
    bool SkipFormSetup = false;
    QString OverrideWindowName;
    QString SystemTitle;
    QString DemoMarkerText;
    QString StatusInfoText;
    QString StatusPrefixText;
};

// Readies the framework for a host: takes over the host's values, creates
// the data module Hot (owned by `owner`) unless one is set, points
// NativeDatabase at its connection and creates the open-window list unless
// there is one. Returns Hot. The connection is left closed: the login
// names and opens it.
THot *StartFrameworkSession(const TFrameworkHostValues &values, QObject *owner);
// Back to the state before any session (tests): the initial values, no Hot,
// no NativeDatabase, no open-window list, no cached workstation name, no
// rights or shortcuts, no password window. Objects that others own are left
// alone.
void ResetSession();

// The computer's name in upper case (at most 15 characters, as the system's
// short name is).
QString GetLocalComputerName();
// The workstation's name, worked out once per run: with USECLIENTNAME=YES in
// section SET of Morvane.ini in the working folder, the trimmed environment
// variable CLIENTNAME; when that is not set or empty, the computer's name.
QString GetWorkstationName();

// Without the open-window list these do nothing and find nothing.
void AddOpenWindow(const QString &name, QWidget *window);
void RemoveOpenWindow(const QString &name);
// The window of the first line with that name; null when there is none or it
// has gone away.
QWidget *FindOpenWindow(const QString &name);

// Starts the minute of Hot's activity timer anew (nothing without Hot).
void RestartActivityTimer();

// A picture read from the program's resource of that name; a null picture
// when the resource is missing or holds no picture of that kind.
QImage LoadPngResource(const QString &resName);
QImage LoadGifResource(const QString &resName);
// Sizes the image for a screen of `dpi` dots per inch (96 leaves it alone):
// stretched, no automatic size, width and height scaled, rounded.
void ScaleImageToDpi(TImage &image, int dpi);
// ScaleImageToDpi with the start screen's zoom (its "Nagyitas") when the
// main window is the start screen, else with the screen's resolution.
void ScaleImageToZoom(TImage &image);
// The PNG resource of that name into the image (a missing one leaves an empty
// picture), then ScaleImageToZoom.
void LoadPngIntoImage(const QString &resName, TImage &image);

// The same font drawn antialiased; its family, size and style stay.
void SetFontAntialiased(QFont &font);

// Index of the line whose integer equals value, searching lines lo up to hi
// (exclusive) of a list of integers in ascending order; -1 when there is
// none. A line that is no integer raises EConvertError.
int FindIntInSortedList(const TStringList &list, int value, int lo, int hi);

// Stored values of the windows in HOTPRM. Get creates the row with the
// default when it is missing, in a transaction of its own; a stored empty
// value stays. A null transaction means own transactions.
QString GetRuntimeParam(const QString &window, const QString &parName, const QString &comName,
                        const QString &defaultValue, TIBTransaction *transaction);
void SetRuntimeParam(const QString &window, const QString &parName, const QString &comName, const QString &value,
                     TIBTransaction *transaction);

// The logged-in user's right to open a window (the login's rights check), and
// the same with the highest right level.
bool CheckWindowRight(const QString &windowName);
bool CheckWindowRightMax(const QString &windowName, bool &maxRight);

} // namespace tp
