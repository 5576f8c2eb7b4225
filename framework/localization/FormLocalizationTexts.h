#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/Variant.h"

#include <QString>

namespace tp {

class TDataSource;
class TIBDatabase;
class TIBMemTable;
class TIBTransaction;
class TMemDataSet;

// The translation editor's work without its window: the languages a window
// can be translated into, the windows (a window and its frames) whose texts
// are edited, and the texts of one window in the base language beside their
// translation into the chosen language. A posted row is written at once
// through the suite's procedure TRL_INS_OR_RELPLACE_WIN and committed; a
// deleted row clears the translation (the base-language row stays).
class TFormLocalizationTexts : public TComponent {
    Q_OBJECT
public:
    explicit TFormLocalizationTexts(TIBDatabase *database, QObject *owner = nullptr);

    // A window's or frame's key in HOTTRL: its class name in upper case
    // without the first letter, at most 30 characters.
    static QString WindowKey(const QObject &window);

    // Fills the language list from the lookup data module's languages,
    // leaving out the base language, and goes to its first row.
    void LoadLanguages();
    // Adds a window key to the window list (opening it); a key already there
    // is not added twice.
    void AddWindow(const QString &key);
    // Loads the base-language texts of the window with their translation
    // into `language`; with onlyUntranslated just those without one.
    void LoadTexts(const QString &window, const Variant &language, bool onlyUntranslated);
    // Orders the texts on one field.
    void SortTexts(const QString &fieldName, bool descending);
    // A text was posted since the list was made.
    bool Modified() const { return FModified; }
    void ResetModified() { FModified = false; }

    TIBTransaction *Tr;
    TIBMemTable *TrlT;
    TMemDataSet *NszT;
    TMemDataSet *AblT;
    TDataSource *TrlDS;
    TDataSource *NszDS;
    TDataSource *AblDS;

private:
    bool FModified = false;
};

} // namespace tp
