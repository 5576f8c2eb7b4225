/*
 * Implements the translator. FList holds the loaded texts as KEY=text lines with upper-cased keys,
 * and FListConst holds the built-in texts. SetText, SetList and SetConst fill FList. GetLabel
 * applies FList to a window's components through TranslateComponent. TranslateWindow first loads a
 * window's lines with GetFormTranslations and then labels the window. FErrorCode is shared by
 * these methods; each store call resets it to 0 before it reports its own outcome.
 */
#include "tallyport/core/QLTranslate.h"

#include "tallyport/core/DatabaseHelpers.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Form.h"

namespace tp {

TQLTranslate::TQLTranslate(QObject *owner) : TTranslatro0(owner) {}

QString TQLTranslate::GetText(const QString &Key)
{
    // Sorting is switched on here, at the first lookup.
    if (!FList.Sorted())
        FList.SetSorted(true);
    // Keys are stored upper-cased by NewKey, so "Form_Caption" finds a "FORM_CAPTION=..." line.
    return FList.Values(Key.toUpper());
}

QString TQLTranslate::GetText(const QString &Key, const QString &Def)
{
    const QString text = GetText(Key);
    // A stored empty text counts as missing, so the default is returned.
    return text.isEmpty() ? Def : text;
}

bool TQLTranslate::NewKey(const QString &Key, const QString &NewTxt)
{
    FErrorCode = 0;
    if (NewTxt.isEmpty())
        return true;
    try {
        // An exception from Add becomes ErrorCode 1 rather than leaving the call.
        FList.Add(Key.toUpper() + QLatin1Char('=') + NewTxt);
    } catch (const Exception &) {
        FErrorCode = 1;
        return false;
    }
    return true;
}

bool TQLTranslate::SetText(const QString &Key, const QString &NewTxt, bool Repl)
{
    FErrorCode = 0;
    if (NewTxt.isEmpty())
        return true;
    try {
        const int index = FList.IndexOfName(Key);
        // Without Repl an existing line stays, and the call still reports success.
        if (index >= 0 && !Repl)
            return true;
        if (index >= 0)
            FList.Delete(index);
        // NewKey's own code 1 is reported as code 2 by this method.
        if (!NewKey(Key, NewTxt)) {
            FErrorCode = 2;
            return false;
        }
    } catch (const Exception &) {
        FErrorCode = 2;
        return false;
    }
    return true;
}

bool TQLTranslate::SetList(TStringList &SList)
{
    // Each SetText resets FErrorCode, so the last failing code is kept here; without it, a success
    // on the final line would hide an earlier failure.
    int lastError = 0;
    for (int i = 0; i < SList.Count(); ++i)
        if (!SetText(SList.Names(i), SList.ValueFromIndex(i), true))
            lastError = FErrorCode;
    FErrorCode = lastError;
    return lastError == 0;
}

bool TQLTranslate::SetConst()
{
    // Sorts the built-in lines in place. They are then stored with Repl false, so an already
    // loaded "RC_" translation wins.
    FListConst.Sort();
    int lastError = 0;
    for (int i = 0; i < FListConst.Count(); ++i)
        if (!SetText(QStringLiteral("RC_") + FListConst.Names(i).toUpper(), FListConst.ValueFromIndex(i), false))
            lastError = FErrorCode;
    FErrorCode = lastError;
    return lastError == 0;
}

bool TQLTranslate::GetLabel(QObject *SForm)
{
    FErrorCode = 0;
    // The current caption is the default, so a missing translation leaves the caption unchanged.
    if (auto *form = qobject_cast<TForm *>(SForm))
        form->SetCaption(GetText(QStringLiteral("Form_Caption"), form->Caption()));
    const QList<QObject *> components = ComponentModel::Components(SForm);
    for (int i = 0; i < components.size(); ++i) {
        QObject *component = components.at(i);
        // TranslateComponent looks texts up by component name, so an unnamed one is given its
        // position as a name, e.g. "Gen_Name_3" for the fourth component; the name stays on the
        // component.
        if (component->objectName().isEmpty())
            component->setObjectName(QStringLiteral("Gen_Name_") + QString::number(i));
        TranslateComponent(component);
    }
    return true;
}

QString TQLTranslate::GetRes(const QString &Key)
{
    QString text = GetText(QStringLiteral("RC_") + Key);
    // Unlike GetText, which upper-cases its key, the built-in list is searched with Key exactly as
    // given.
    if (text.isEmpty())
        text = FListConst.Values(Key);
    // "First\nSecond" written with a literal backslash-n becomes two lines joined by CR LF.
    return text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
}

QString TQLTranslate::GetRes(const QString &Key, std::initializer_list<Variant> Args)
{
    return Format(GetRes(Key), Args);
}

void TQLTranslate::SetListConst(const TStringList &list)
{
    FListConst.Clear();
    for (int i = 0; i < list.Count(); ++i)
        FListConst.Add(list.Strings(i));
}

void TQLTranslate::TranslateWindow(QObject *window)
{
    TStringList lines;
    // Uses the cache without forcing a reload; SetList replaces any loaded line with the same key.
    lines.SetText(GetFormTranslations(window->objectName().toUpper(), false));
    SetList(lines);
    GetLabel(window);
}

QString GetFormTranslations(const QString &FormName, bool Reload)
{
    const TSession &session = Session();
    // With translation off, Hot_M and the cache are not touched.
    if (!session.TranslateOn)
        return {};
    THot_M *hot = Hot_M();
    if (!hot)
        throw Exception(QStringLiteral("The translations cannot be loaded: the lookup data module is not set"));
    TMemDataSet &cache = *hot->TrlM;
    // Closing the memory cache drops every window's rows, so all windows are read again
    // afterwards.
    if (Reload)
        cache.Close();
    if (!cache.Active())
        cache.Open();
    const int language = session.LanguageCode;
    const QString window = FormName.toUpper();
    // The cache holds window names in upper case: so does the filter, or a
    // name in another case would be loaded again on every call.
    cache.SetFilter(QStringLiteral("FRMNAM=") + QuotedStr(window) + QStringLiteral(" and NYEKOD=") +
                    QString::number(language));
    cache.SetFiltered(true);

    // An empty filtered view means this window and language have not been read yet; a window with
    // no HOTTRL rows is queried again on each call.
    if (cache.IsEmpty()) {
        TIBTransaction &transaction = *hot->TrlTrans;
        TIBSQL &statement = *hot->TrlSQL;
        transaction.StartTransaction();
        // The reading transaction is committed also when a read fails.
        TScopeGuard end([&] {
            statement.Close();
            transaction.Commit();
        });
        // Only the parameters are set here; the statement text belongs to Hot_M's TrlSQL.
        statement.ParamByName(QStringLiteral("FRMNAM")).SetValue(window);
        statement.ParamByName(QStringLiteral("NYEKOD")).SetValue(language);
        statement.ExecQuery();
        while (!statement.Eof()) {
            try {
                cache.Append();
                // The appended rows carry the upper-cased name and the language, so they match the
                // filter already in force.
                cache.FieldByName(QStringLiteral("FRMNAM"))->SetAsString(window);
                cache.FieldByName(QStringLiteral("NYEKOD"))->SetAsInteger(language);
                cache.FieldByName(QStringLiteral("COMNAM"))
                    ->SetAsString(Trim(statement.FieldByName(QStringLiteral("COMNAM")).AsString()));
                cache.FieldByName(QStringLiteral("TRANSL"))
                    ->SetAsString(Trim(statement.FieldByName(QStringLiteral("TRANSL")).AsString()));
                cache.Post();
            } catch (const Exception &) {
                // A row that does not fit the cache is left out; the others still load.
                if (cache.State() != TDataSetState::dsBrowse)
                    cache.Cancel();
            }
            statement.Next();
        }
    }

    TStringList lines;
    // Walks only the filtered view, i.e. this window's rows in the current language.
    for (cache.First(); !cache.Eof(); cache.Next())
        lines.Add(cache.FieldByName(QStringLiteral("COMNAM"))->AsString() + QLatin1Char('=') +
                  cache.FieldByName(QStringLiteral("TRANSL"))->AsString());
    return lines.Text();
}

} // namespace tp
