/*
 * Keeps one process-wide translator and the functions that create, free and use it. The translator
 * is created during static initialization, together with registering TranslateByKey as the
 * key-text routine, and starts with the built-in key=text lines in its ListConst.
 * InitGlobalTranslation later loads the "XRESTRL" translations, rebuilds the global lookup lists
 * from them and replaces the first true and false words. DoneGlobalTranslator and
 * ResetGlobalTranslator tear it down and rebuild it.
 */
#include "tallyport/core/GlobalTranslation.h"

#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/GlobalLists.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/db/IBDatabase.h"
#include "tallyport/platform/rtl/KeyText.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <memory>

namespace tp {

namespace {

// A function-local static is built on first call, so the static initializer below can reach it
// whatever order the file's statics are initialized in.
std::unique_ptr<TQLTranslate> &GlobalTranslator()
{
    static std::unique_ptr<TQLTranslate> translator;
    return translator;
}

// The global translator is there before any code of the program runs, and
// the controls below the core reach the texts of keys through it.
const bool GlobalTranslatorCreated = [] {
    InitGlobalTranslator();
    SetKeyTextRoutine(TranslateByKey);
    return true;
}();

} // namespace

TQLTranslate *GlobalTransl()
{
    return GlobalTranslator().get();
}

void InitGlobalTranslator()
{
    if (GlobalTranslator())
        return;
    GlobalTranslator() = std::make_unique<TQLTranslate>();
    TStringList &defaults = GlobalTranslator()->ListConst();
    defaults.SetCapacity(2048);
    // Each built-in pair becomes one "key<separator>text" line, the form that
    // ListConst().Values(Name) in TranslateByKey looks up.
    for (const auto &[key, text] : BuiltInTexts())
        defaults.Add(key + defaults.NameValueSeparator() + text);
}

void DoneGlobalTranslator()
{
    // Moving it out clears the global before destruction starts, so GlobalTransl already returns
    // null while the translator is being destroyed.
    std::unique_ptr<TQLTranslate> translator = std::move(GlobalTranslator());
    translator.reset();
}

void ResetGlobalTranslator()
{
    DoneGlobalTranslator();
    InitGlobalTranslator();
}

QString TranslateByKey(const QString &Name)
{
    TQLTranslate *translator = GlobalTransl();
    if (!translator)
        return Name;
    if (Session().TranslateOn)
        return translator->GetRes(Name);
    // With translation off, the built-in line of the key is returned and loaded translations are
    // ignored.
    return translator->ListConst().Values(Name);
}

void InitGlobalTranslation()
{
    InitGlobalTranslator();
    TQLTranslate &translator = *GlobalTransl();
    TStringList lines;
    lines.SetText(GetFormTranslations(QStringLiteral("XRESTRL"), false));
    // The lines are handed over before FillGlobalLists, which builds the lists from this
    // translator's texts.
    translator.SetList(lines);
    FillGlobalLists();
    VerifyBoolStrArray();
    const QString yes = translator.GetRes(QStringLiteral("Typ_Igen"));
    const QString no = translator.GetRes(QStringLiteral("Typ_Nem"));
    if (!yes.isEmpty())
        TrueBoolStrs().front() = yes;
    if (!no.isEmpty())
        FalseBoolStrs().front() = no;
}

} // namespace tp
