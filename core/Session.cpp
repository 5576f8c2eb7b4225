/*
 * Keeps the framework's process-wide state in function-local statics: the session values, the data
 * module pointer, the open-window list and a cached workstation name. StartFrameworkSession fills
 * them for a host, and ResetSession returns them to their initial values. The remaining functions
 * are helpers around that state: workstation naming, open-window lookup, restarting the activity
 * timer, picture resources and DPI scaling, a bisection over an integer list, and HOTPRM
 * parameters read and written through SQL.
 */
#include "tallyport/core/Session.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/MVIBDatabase.h"
#include "tallyport/core/PasswordWindowFlag.h"
#include "tallyport/core/UserRights.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/sys/IniFile.h"
#include "tallyport/platform/sys/ProgramEnvironment.h"
#include "tallyport/platform/sys/Resources.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/panels/Image.h"

#include <QDir>

namespace tp {

namespace {

QString &CachedWorkstationName()
{
    // Empty means the name has not been worked out yet.
    static QString name;
    return name;
}

QImage LoadPictureResource(const QString &resName, const char *format)
{
    return QImage::fromData(ResourceData(resName), format);
}

} // namespace

TSession &Session()
{
    static TSession session;
    return session;
}

QPointer<THot> &Hot()
{
    static QPointer<THot> hot;
    return hot;
}

std::unique_ptr<TOpenWindowList> &OpenWindows()
{
    static std::unique_ptr<TOpenWindowList> list;
    return list;
}

THot *StartFrameworkSession(const TFrameworkHostValues &values, QObject *owner)
{
    TSession &session = Session();
    session.SystemCode = values.SystemCode;
    session.WorkstationId = values.WorkstationId;
    session.Rendszerdatum = values.Rendszerdatum;
    session.LoginRequired = values.LoginRequired;
    session.SkipFormSetup = values.SkipFormSetup;
    session.OverrideWindowName = values.OverrideWindowName;
    session.SystemTitle = values.SystemTitle;
    session.DemoMarkerText = values.DemoMarkerText;
    session.StatusInfoText = values.StatusInfoText;
    session.StatusPrefixText = values.StatusPrefixText;
    // A second call keeps the existing module and its owner, but NativeDatabase is pointed at its
    // connection every time.
    if (!Hot())
        Hot() = new THot(owner);
    NativeDatabase() = Hot()->NativeDB;
    if (!OpenWindows())
        OpenWindows() = std::make_unique<TOpenWindowList>();
    return Hot();
}

void ResetSession()
{
    // A fresh TSession restores defaults such as LoginRequired being true.
    Session() = TSession{};
    // This only drops the pointer; the module itself stays with its owner.
    Hot() = nullptr;
    NativeDatabase() = nullptr;
    OpenWindows().reset();
    CachedWorkstationName().clear();
    ClearRights();
    ClearShortCuts();
    SetPswWindowVisible(false);
}

QString GetLocalComputerName()
{
    // The name is cut to 15 characters before it is upper-cased.
    return ComputerName().left(15).toUpper();
}

QString GetWorkstationName()
{
    QString &name = CachedWorkstationName();
    if (!name.isEmpty())
        return name;
    const TIniFile ini(QDir::current().filePath(QStringLiteral("Morvane.ini")));
    // Exact match: "yes" counts as off, and a missing key reads as "NO".
    if (ini.ReadString(QStringLiteral("SET"), QStringLiteral("USECLIENTNAME"), QStringLiteral("NO")) ==
        QLatin1String("YES"))
        name = Trim(GetEnvironmentVariable(QStringLiteral("CLIENTNAME")));
    // An empty result is not cached, so the next call works it out again.
    if (name.isEmpty())
        name = GetLocalComputerName();
    return name;
}

void AddOpenWindow(const QString &name, QWidget *window)
{
    if (window && OpenWindows())
        OpenWindows()->Add(name, window);
}

void RemoveOpenWindow(const QString &name)
{
    if (!OpenWindows())
        return;
    const int index = OpenWindows()->IndexOf(name);
    if (index >= 0)
        OpenWindows()->Delete(index);
}

QWidget *FindOpenWindow(const QString &name)
{
    if (!OpenWindows())
        return nullptr;
    const int index = OpenWindows()->IndexOf(name);
    return index >= 0 ? OpenWindows()->Windows(index) : nullptr;
}

void RestartActivityTimer()
{
    if (!Hot())
        return;
    // Stop then start makes the interval count from now.
    Hot()->SystemTimer->stop();
    Hot()->SystemTimer->start();
}

QImage LoadPngResource(const QString &resName)
{
    return LoadPictureResource(resName, "PNG");
}

QImage LoadGifResource(const QString &resName)
{
    return LoadPictureResource(resName, "GIF");
}

void ScaleImageToDpi(TImage &image, int dpi)
{
    // 96 is the base: at 120 dpi a 200-pixel width becomes MulDiv(200, 120, 96) = 250.
    if (dpi == 96)
        return;
    image.SetStretch(true);
    image.SetAutoSize(false);
    image.SetWidth(MulDiv(image.Width(), dpi, 96));
    image.SetHeight(MulDiv(image.Height(), dpi, 96));
}

void ScaleImageToZoom(TImage &image)
{
    ScaleImageToDpi(image, MainFormZoom());
}

void LoadPngIntoImage(const QString &resName, TImage &image)
{
    image.SetPicture(LoadPngResource(resName));
    ScaleImageToZoom(image);
}

void SetFontAntialiased(QFont &font)
{
    // Both antialias bits are cleared before PreferAntialias is set, so a NoAntialias setting is
    // removed and the other strategy bits stay.
    const int antialias = QFont::NoAntialias | QFont::PreferAntialias;
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>((font.styleStrategy() & ~antialias) | QFont::PreferAntialias));
}

int FindIntInSortedList(const TStringList &list, int value, int lo, int hi)
{
    // An empty range would otherwise be bisected for ever.
    while (lo < hi) {
        if (hi == lo + 1 && StrToInt(list.Strings(lo)) != value)
            return -1;
        const int mid = (lo + hi) / 2;
        const int found = StrToInt(list.Strings(mid));
        if (found == value)
            return mid;
        if (found < value)
            lo = mid;
        else
            hi = mid;
    }
    return -1;
}

QString GetRuntimeParam(const QString &window, const QString &parName, const QString &comName,
                        const QString &defaultValue, TIBTransaction *transaction)
{
    // QuotedStr doubles embedded quotes in each value.
    const QString sql =
        FormatSql(QStringLiteral("select comval from hotprm where window=%s and parnam=%s and comnam=%s"),
                  {QuotedStr(window), QuotedStr(parName), QuotedStr(comName)});
    // The row itself tells whether a value is stored: an empty one is a value too.
    TStringList row;
    SelectFirstRowAsListInTransaction(sql, row, transaction);
    // A present row is returned even when its value is empty.
    if (row.Count() > 0)
        return row.ValueFromIndex(0);
    // The default is stored in a transaction of its own and then read back in the caller's, so the
    // value returned is the stored one.
    SetRuntimeParam(window, parName, comName, defaultValue, nullptr);
    return SelectValueInTransaction(sql, transaction, QString());
}

void SetRuntimeParam(const QString &window, const QString &parName, const QString &comName, const QString &value,
                     TIBTransaction *transaction)
{
    const int updated = ExecuteSqlFmtInTransaction(
        QStringLiteral("update hotprm set comval = %s where window=%s and parnam=%s and comnam=%s"),
        {QuotedStr(value), QuotedStr(window), QuotedStr(parName), QuotedStr(comName)}, transaction);
    // No row was updated, so the row is inserted with the next value of hotprm_prmnum_g as its
    // key.
    if (updated == 0)
        ExecuteSqlFmtInTransaction(QStringLiteral("insert into hotprm (prmnum,window,parnam,comnam,comval) values "
                                                  "(gen_id(hotprm_prmnum_g,1),%s,%s,%s,%s)"),
                                   {QuotedStr(window), QuotedStr(parName), QuotedStr(comName), QuotedStr(value)},
                                   transaction);
}

bool CheckWindowRight(const QString &windowName)
{
    return CheckRight(windowName);
}

bool CheckWindowRightMax(const QString &windowName, bool &maxRight)
{
    return CheckRight(windowName, maxRight);
}

} // namespace tp
