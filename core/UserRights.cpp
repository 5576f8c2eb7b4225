#include "tallyport/core/UserRights.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/SysUtils.h"

namespace tp {

namespace {

// One row per system code: the codes with a right and those with the highest
// right, each followed by CR LF.
const QString RightsSql = QStringLiteral(
    "select   substring(sr.service from 8 for 3) alrkod,    list(      iif(sr.serjog>= 1, substring(sr.service "
    "from 8 for 6)||ASCII_CHAR(13) || ASCII_CHAR(10),''),''    ) as alkjog,    list(    iif(sr.serjog = 2, "
    "substring(sr.service from 8 for 6)||ASCII_CHAR(13) || ASCII_CHAR(10),''),''    ) as maxjog from   "
    "HOTSERRIGHT sr where   (sr.kapcssrc=%d and sr.kapcsnum=%d and sr.serjog >= 1) and    sr.SERVICE starting "
    "'delphi' group by   substring(sr.service from 8 for 3) ");

QStringList LinesOf(const QString &text)
{
    TStringList lines;
    lines.SetText(text);
    QStringList result;
    for (int i = 0; i < lines.Count(); ++i)
        result << lines.Strings(i);
    return result;
}

} // namespace

TRightsList::TRightsList() : FLines(true)
{
}

TRight *TRightsList::Find(const QString &code)
{
    const int index = FLines.IndexOf(code);
    return index < 0 ? nullptr : reinterpret_cast<TRight *>(FLines.Objects(index));
}

TRight &TRightsList::Add(const QString &code)
{
    if (TRight *existing = Find(code))
        return *existing;
    FRights.push_back(std::make_unique<TRight>());
    FLines.AddObject(code, reinterpret_cast<std::intptr_t>(FRights.back().get()));
    return *FRights.back();
}

void TRightsList::Clear()
{
    FLines.Clear();
    FRights.clear();
}

void TRightsList::Load(int userSource, int userId, TIBTransaction *transaction)
{
    Clear();
    RunSqlInTransaction(FormatSql(RightsSql, {userSource, userId}), transaction, false, [this](TIBSQL &rows) {
        for (; !rows.Eof(); rows.Next()) {
            for (const QString &code : LinesOf(rows.FieldByName(QStringLiteral("ALKJOG")).AsString()))
                Add(code).HasRight = true;
            for (const QString &code : LinesOf(rows.FieldByName(QStringLiteral("MAXJOG")).AsString()))
                Add(code).MaxRight = true;
        }
    });
}

TUpStringList &RightsSystemList()
{
    static TUpStringList list(false);
    return list;
}

TRightsList &RightsList()
{
    static TRightsList list;
    return list;
}

TStringList &ShortCutList()
{
    static TStringList list;
    return list;
}

void ReloadRights(TIBTransaction *transaction)
{
    ClearRights();
    RightsList().Load(Session().UserSource, Session().UserId, transaction);
}

void ClearRights()
{
    RightsList().Clear();
    RightsSystemList().Clear();
}

void ReloadShortCuts(TIBTransaction *transaction)
{
    ClearShortCuts();
    RunSqlInTransaction(FormatSql(QStringLiteral("select SHORTC, TEVNUM from HOTCUT where ALKKOD = %d"),
                                  {Session().UserId}),
                        transaction, false, [](TIBSQL &rows) {
                            for (; !rows.Eof(); rows.Next())
                                ShortCutList().Add(Trim(rows.Fields(0).AsString()) + QLatin1Char('=') +
                                                   Trim(rows.Fields(1).AsString()).toUpper());
                        });
}

void ClearShortCuts()
{
    ShortCutList().Clear();
}

QString RightsWindowCode(const QString &windowName)
{
    const TSession &session = Session();
    if (!session.OverrideWindowName.isEmpty() && windowName.left(3) == session.SystemCode)
        return session.OverrideWindowName;
    return windowName;
}

namespace {

// The cases in which every right is granted without looking at the list.
bool GrantedWithoutList(const QString &code)
{
    return code.size() != 6 || Session().LoginName == QLatin1String("MVS") || !Session().LoginRequired ||
           RightsSystemList().IndexOf(code.left(3)) >= 0;
}

} // namespace

bool CheckRight(const QString &windowName)
{
    bool maxRight = false;
    return CheckRight(windowName, maxRight);
}

bool CheckRight(const QString &windowName, bool &maxRight)
{
    const QString code = RightsWindowCode(windowName);
    if (GrantedWithoutList(code)) {
        maxRight = true;
        return true;
    }
    const TRight *right = RightsList().Find(code.toUpper());
    if (!right)
        return false;
    maxRight = right->MaxRight;
    return right->HasRight;
}

bool CheckShortCut(quint16 key, QString &windowName)
{
    const int index = ShortCutList().IndexOfName(QString::number(key));
    if (index < 0)
        return false;
    windowName = ShortCutList().ValueFromIndex(index);
    return true;
}

} // namespace tp
