/*
 * Holds the program's built-in texts as an ordered table of key and text pairs, and serves them
 * out. BuiltInTexts builds the table once and hands out a reference to it. BuiltInText scans that
 * table for one key, ignoring case. AddBuiltInTexts looks up a list of keys and appends each as a
 * name and value line to a string list, using that list's own separator. Nothing changes the table
 * after it is built, so every caller sees the same pairs in the same order.
 */
#include "tallyport/core/BuiltInTexts.h"

namespace tp {

// The table is a function-local static. It is built on the first call, and C++ guarantees that
// concurrent first calls initialise it once. The returned reference stays valid for the rest of
// the program. The table's order matters to BuiltInText, which returns the first pair whose key
// matches.
const std::vector<std::pair<QString, QString>> &BuiltInTexts()
{
    // Texts that are joined to others keep the blank or the punctuation of
    // the join: a favourite's popup item is its caption followed by the text,
    // the version check builds its messages from several texts.
    static const std::vector<std::pair<QString, QString>> texts = {
        // The message dialog's captions and buttons.
        {QStringLiteral("X22_CAPT_1"), QStringLiteral("Figyelmeztetés")},
        {QStringLiteral("X22_CAPT_2"), QStringLiteral("Hiba")},
        {QStringLiteral("X22_CAPT_3"), QStringLiteral("Információ")},
        {QStringLiteral("X22_CAPT_4"), QStringLiteral("Megerősítés")},
        {QStringLiteral("X22_BTNC_1"), QStringLiteral("Igen")},
        {QStringLiteral("X22_BTNC_2"), QStringLiteral("Nem")},
        {QStringLiteral("X22_BTNC_3"), QStringLiteral("OK")},
        {QStringLiteral("X22_BTNC_4"), QStringLiteral("Mégsem")},
        {QStringLiteral("X22_BTNC_5"), QStringLiteral("Megszakítás")},
        {QStringLiteral("X22_BTNC_6"), QStringLiteral("Újra")},
        {QStringLiteral("X22_BTNC_7"), QStringLiteral("Kihagyás")},
        {QStringLiteral("X22_BTNC_8"), QStringLiteral("Mind")},
        {QStringLiteral("X22_BTNC_9"), QStringLiteral("Egyiket sem")},
        {QStringLiteral("X22_BTNC_10"), QStringLiteral("Mindet igen")},
        {QStringLiteral("X22_BTNC_11"), QStringLiteral("Súgó")},
        {QStringLiteral("X22_BTNC_12"), QStringLiteral("Bezárás")},
        {QStringLiteral("DO_NOT_ASK_AGAIN"), QStringLiteral("Ne kérdezze többször")},

        // Every framework window: system menu, status bar, F1, version caption.
        {QStringLiteral("X10_LOCALIZATION"), QStringLiteral("Lokalizáció")},
        {QStringLiteral("X10_FELH"), QStringLiteral("Felhasználó:")},
        {QStringLiteral("X10_HELP"), QStringLiteral("A súgó nem érhető el!")},
        {QStringLiteral("NewW"), QStringLiteral("Új programverzió érhető el!")},
        {QStringLiteral("HRobj_CloseQueryAlert"), QStringLiteral("Az ablak bezárásához használja a \"Kilépés\" gombot.")},

        // Opening windows by name.
        {QStringLiteral("X10_CHANGE"),
         QStringLiteral("Ehhez az ablakhoz nincs jogosultsága. Bejelentkezik más felhasználóként?")},
        {QStringLiteral("X10_AGAIN"), QStringLiteral("Ehhez az ablakhoz az új felhasználónak sincs jogosultsága!")},
        {QStringLiteral("X93_TEVN"), QStringLiteral("Ez az ablak ebben a programban nem érhető el!")},
        {QStringLiteral("X93_NPRI"), QStringLiteral("Nincs telepítve nyomtató!")},

        // The date picker and the date edits' presets.
        {QStringLiteral("X23_NAPT"), QStringLiteral("Naptár")},
        {QStringLiteral("Y30_MA"), QStringLiteral("Ma")},
        {QStringLiteral("Y30_HOL"), QStringLiteral("Holnap")},
        {QStringLiteral("Y30_TEG"), QStringLiteral("Tegnap")},
        {QStringLiteral("Y30_PHET"), QStringLiteral("Egy hét múlva")},
        {QStringLiteral("Y30_MHET"), QStringLiteral("Egy héttel ezelőtt")},
        {QStringLiteral("Y30_PHO"), QStringLiteral("Egy hónap múlva")},
        {QStringLiteral("Y30_PHO2"), QStringLiteral("Két hónap múlva")},
        {QStringLiteral("Y30_PHO3"), QStringLiteral("Három hónap múlva")},
        {QStringLiteral("Y30_MHO"), QStringLiteral("30 nappal ezelőtt")},
        {QStringLiteral("Y30_HOE"), QStringLiteral("A hónap első napja")},
        {QStringLiteral("Y30_HOV"), QStringLiteral("A hónap utolsó napja")},

        // The page-number label.
        {QStringLiteral("Y20_OLD"), QStringLiteral("Oldal")},

        // The data grid's question before Ctrl+Delete deletes the record.
        {QStringLiteral("SDeleteRecordQuestion"), QStringLiteral("Törli a rekordot?")},

        // Parameter windows: deleting a named set, saving one.
        {QStringLiteral("DELETE"), QStringLiteral("Biztos a törlésben?")},
        {QStringLiteral("X15A_CAPTION"), QStringLiteral("Paraméterek mentése")},
        {QStringLiteral("X15A_LABEL"), QStringLiteral("A paraméterek neve")},
        {QStringLiteral("X15A_OK_BTN"), QStringLiteral("Rendben")},
        {QStringLiteral("X15A_CANCEL_BTN"), QStringLiteral("Mégsem")},

        // The export options.
        {QStringLiteral("HRobj_ExcelFileExistAndUsed"),
         QStringLiteral("A fájl már létezik és használatban van.\r\nKészítsünk időbélyeges változatot?")},
        {QStringLiteral("HRobj_ExcelExportAnswerYes"), QStringLiteral("Igen: időbélyeges")},
        {QStringLiteral("HRobj_ExcelExportAnswerRetry"), QStringLiteral("Ismét: bezárom és mehet")},
        {QStringLiteral("HRobj_ExcelExportAnswerCancel"), QStringLiteral("Mégsem: nincs export")},
        {QStringLiteral("HRobj_ExcelExportSaveError"), QStringLiteral("Az export mentésekor hiba lépett fel")},
        {QStringLiteral("HRobj_SearchTitle"), QStringLiteral("Export mappa keresés és fájlnév módosítás")},

        // Document attachments.
        {QStringLiteral("HRobj_IsOverwrite"), QStringLiteral("A \"%s\" dokumentum már létezik. Felülírja?")},
        {QStringLiteral("HRobj_IsDelete"), QStringLiteral("Biztosan törli a \"%s\" dokumentumot?")},
        {QStringLiteral("HRobj_CannotCreateDir"), QStringLiteral("Az alkönyvtár létrehozása sikertelen. (\"%s\")")},
        {QStringLiteral("HRobj_DocOpenDialog_Title"), QStringLiteral("A csatolandó dokumentum kiválasztása")},
        {QStringLiteral("HRobj_NoRecord"), QStringLiteral("A fájlok nincsenek csatolva: dokumentumot csak egy tétel "
                                                          "\"Dokumentumok\" ablakából lehet csatolni.")},
        {QStringLiteral("HRobj_OtherRecord"), QStringLiteral("A fájlok nincsenek csatolva: a \"Dokumentumok\" ablak egy "
                                                             "másik tétel dokumentumait mutatja.")},
        {QStringLiteral("HRobj_DocOpening"), QStringLiteral("A dokumentum megnyitása folyamatban, kérem, várjon...")},

        // The login dialog, the program's ini file, the password change.
        {QStringLiteral("NOT_FOUND"), QStringLiteral("Nem található a \"%s\" nevű BDE alias!")},
        {QStringLiteral("UNKNOWN_DB"),
         QStringLiteral("Ismeretlen adatbázis: \"%s\", esetleg hibás bejelentkező név/jelszó páros!")},
        {QStringLiteral("HUNLANG_ERROR"),
         QStringLiteral("Nincsen beállítva a \"magyar nyelv\" paraméter a rendszerparaméterek között!")},
        {QStringLiteral("NOT_REGISTERED"), QStringLiteral("A terminálon nincsen a kommunikációs szerver beállítva (mvcfg)!")},
        {QStringLiteral("INVALID_PASSWORD"), QStringLiteral("Érvénytelen felhasználói név vagy jelszó!")},
        {QStringLiteral("BALLON_TITLE"), QStringLiteral("A Caps Lock be van kapcsolva!")},
        {QStringLiteral("BALLON_PROMPT"),
         QStringLiteral("Ha be van kapcsolva a Caps Lock, előfordulhat, hogy hibásan adja meg a jelszavát!")},
        {QStringLiteral("x22_HRobj_NoIni"), QStringLiteral("Nem található a morvane.ini fájl!")},
        {QStringLiteral("x22_HRobj_Path"),
         QStringLiteral("Nem található a morvane.ini fájlban a [DBPATH]/PATH bejegyzés! Kérem pótolja!")},
        {QStringLiteral("PW_CANNOT_EMPTY"), QStringLiteral("Az új jelszó nem lehet üres!")},
        {QStringLiteral("PW_NOT_ALLOWED"), QStringLiteral("A jelszó módosítása nem engedélyezett!")},
        {QStringLiteral("PW_CONFIRM_ERROR"), QStringLiteral("Az új jelszó és a megerősítése nem egyezik!")},
        {QStringLiteral("NINCS_JOG_A_MUVELETHEZ"), QStringLiteral("Nincs jogosultsága a művelethez!")},

        // The start screen: night-audit lock, favourites.
        {QStringLiteral("HRobj_NightAuditRunning"),
         QStringLiteral("A zárás folyamatban van! \r\n\r\nVárható hátralévő idő: %s \r\nZárást végző gép: %s")},
        {QStringLiteral("HRobj_NightAuditRunningQ"), QStringLiteral("Ennek ellenére mégis belép?")},
        {QStringLiteral("MVSIDE_LABEL"), QStringLiteral("Kedvenc funkciók")},
        {QStringLiteral("MVSIDE_TOR"), QStringLiteral(" törlése a kedvencek közül")},
        {QStringLiteral("MVSIDE_AUT"), QStringLiteral(" automatikus indítása")},
        {QStringLiteral("MVSIDE_AUTOSTART"), QStringLiteral("Indításkor automatikusan megnyílik")},

        // The start screen's version checks.
        {QStringLiteral("VERSION"), QStringLiteral("Verzió: ")},
        {QStringLiteral("THISISWRONGVERSION"), QStringLiteral("ELAVULT VERZIÓ!")},
        {QStringLiteral("STHRObj_1"), QStringLiteral("A rendszerhez legalább a(z)")},
        {QStringLiteral("STHRObj_1a"), QStringLiteral("verziójú program szükséges!")},
        {QStringLiteral("STHRObj_1d"), QStringLiteral("verziójú program ajánlott.")},
        {QStringLiteral("STHRObj_1b"), QStringLiteral("A futó program verziója: ")},
        {QStringLiteral("STHRObj_1c"), QStringLiteral(".")},
        {QStringLiteral("STHRObj_2"),
         QStringLiteral("Az adatbázis javítási szintje alacsonyabb, mint a legutóbb bejegyzett programverzióé!")},
        {QStringLiteral("STHRObj_2a"), QStringLiteral("Folytatja a belépést?")},
        {QStringLiteral("STHRObj_3"), QStringLiteral("Szervizbelépés:")},
        {QStringLiteral("STHRObj_3a"), QStringLiteral("Bejegyzi a program új verzióját?")},
        {QStringLiteral("STHRObj_4"), QStringLiteral("Az adatbázis-kliens régebbi, mint az adatbázis-szerver!")},
        {QStringLiteral("STHRObj_4a"), QStringLiteral("A szerver verziója:")},
        {QStringLiteral("STHRObj_4b"), QStringLiteral("A kliens verziója:")},
        {QStringLiteral("STHRObj_4c"), QStringLiteral("A program ennek ellenére elindul.")},
        {QStringLiteral("STHRObj_5"), QStringLiteral("Az adatbázis-kliens verziója nem állapítható meg!")},
        {QStringLiteral("STForce_2"), QStringLiteral("Indítás elavult programverzióval")},
        {QStringLiteral("STForce_3"), QStringLiteral("Indítás alacsonyabb adatbázis-javítási szinttel")},
    };
    // Returned by reference: every caller reads the one table, and no copy is made per call.
    return texts;
}

// A linear scan that compares without case, so "version" finds the pair stored as "VERSION". A key
// not in the table yields a default-constructed QString, so an unknown key raises no error.
QString BuiltInText(const QString &key)
{
    // The scan stops at the first match, so a later pair whose key differed only in case would
    // never be returned.
    for (const auto &[name, text] : BuiltInTexts())
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return text;
    return QString();
}

// Appends one line per key, in the order given. Example: with '=' as the list's separator, the key
// VERSION gives the line "VERSION=Verzió: ", keeping the blank at the end of the text that the
// table's join rule asks for.
void AddBuiltInTexts(TStringList &defaults, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        // fromLatin1 turns each byte into one character, so a key typed in plain ASCII matches the
        // table's key of the same spelling.
        const QString name = QString::fromLatin1(key);
        // A key missing from the table still adds a line holding only the name and the separator.
        // This code does not check whether the list already holds the name.
        defaults.Add(name + defaults.NameValueSeparator() + BuiltInText(name));
    }
}

} // namespace tp
