#pragma once

#include "tallyport/core/Translatro0.h"
#include "tallyport/platform/rtl/StringList.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QString>
#include <initializer_list>

namespace tp {

// The translator of a window, frame or dialog (and the global one): the
// translations loaded for its owner (keys upper-cased, letter case ignored)
// and the owner's built-in texts (ListConst, "key=text" lines). Resource
// texts are looked up as "RC_" + key, the caption of a window as
// "Form_Caption", a component's texts under its name (Translatro0's table).
class TQLTranslate : public TTranslatro0 {
    Q_OBJECT
public:
    explicit TQLTranslate(QObject *owner = nullptr);

    // The first lookup switches the loaded texts to sorted order.
    QString GetText(const QString &Key) override;
    QString GetText(const QString &Key, const QString &Def) override;
    // Adds KEY=text without looking for an existing line of that key (an
    // identical line in the sorted list is dropped). An empty text adds
    // nothing and succeeds. False (ErrorCode 1) when the line cannot be added.
    bool NewKey(const QString &Key, const QString &NewTxt) override;

    // An empty text changes nothing and succeeds; a new key is added; an
    // existing one is replaced only with Repl. False (ErrorCode 2) on failure.
    bool SetText(const QString &Key, const QString &NewTxt, bool Repl);
    // SetText(name, value, True) for every name=value line; False when any
    // line failed (ErrorCode from the last failure), the rest still applied.
    bool SetList(TStringList &SList);
    // The built-in texts become loaded texts under "RC_" + key, never
    // replacing a loaded translation.
    bool SetConst();
    // Translates a window: the caption of a form, then every component it
    // owns in order, naming an unnamed one "Gen_Name_<index>" first. Always True.
    bool GetLabel(QObject *SForm);
    // Takes the translations of the window (GetFormTranslations of its name in
    // upper case) and applies them to it by GetLabel.
    void TranslateWindow(QObject *window);
    // The loaded "RC_" + key text, else the ListConst line of the key; "\n"
    // (backslash, n) becomes a line break (CR LF).
    QString GetRes(const QString &Key);
    // GetRes(Key) as a Format text for Args.
    QString GetRes(const QString &Key, std::initializer_list<Variant> Args);

    TStringList &ListConst() { return FListConst; }
    void SetListConst(const TStringList &list);
    // The loaded texts.
    TStringList &List() { return FList; }
    // 0 after success, 1 when adding a text failed, 2 when storing one failed.
    int ErrorCode() const { return FErrorCode; }

private:
    TStringList FList;
    TStringList FListConst;
    int FErrorCode = 0;
};

// The translations of one window (name in upper case) in the current
// language as COMNAM=TRANSL lines; empty while translation is off. Rows of
// HOTTRL are read once per window and language into the cache of Hot_M and
// served from there until a call with reload, which drops the whole cache.
// Raises when translation is on and Hot_M is not set.
QString GetFormTranslations(const QString &FormName, bool Reload);

} // namespace tp
