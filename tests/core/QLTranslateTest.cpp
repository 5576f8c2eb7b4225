/*
 * Tests TQLTranslate's text lookups and its use on forms and frames, plus the per-window cache of
 * GetFormTranslations. TQLTranslate keeps a default list (ListConst) and a loaded list (List).
 * GetRes looks up a key with an RC_ prefix in the loaded list and falls back to the bare key in
 * the defaults, turning \n into CRLF and filling %d and %s from arguments. GetLabel names unnamed
 * owned components Gen_Name_N and takes captions from the loaded list. GetFormTranslations reads
 * HOTTRL rows for a window and the session language through the Hot_M data module, and keeps them
 * by window and language.
 */
#include "SettingsDatabase.h"

#include "tallyport/core/Hot_M.h"
#include "tallyport/core/QLTranslate.h"
#include "tallyport/core/Session.h"
#include "tallyport/platform/db/IBSQLMonitor.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/panels/Label.h"

#include <gtest/gtest.h>

using namespace tp;
using tptest::SettingsDatabase;

namespace {

// Splits text into lines, the form that SetList takes and that GetFormTranslations results are
// checked in.
TStringList Lines(const QString &text)
{
    TStringList list;
    list.SetText(text);
    return list;
}

} // namespace

TEST(QLTranslate, ResourceTextsFallBackToTheBuiltInDefaults)
{
    TQLTranslate transl;
    // Default entries are stored under the bare key, without the RC_ prefix.
    transl.ListConst().Add(QStringLiteral("ABC=Első sor\\nMásodik sor"));
    transl.ListConst().Add(QStringLiteral("DEF=Alap"));

    EXPECT_EQ(transl.GetRes(QStringLiteral("ABC")), "Első sor\r\nMásodik sor");
    // A key missing from both lists gives an empty string, not an error.
    EXPECT_EQ(transl.GetRes(QStringLiteral("NINCS")), "");
    // "\N" is not a line break: the replacement minds letter case.
    transl.ListConst().Add(QStringLiteral("GHI=a\\Nb\\n\\nc"));
    // Traced: a\Nb\n\nc becomes a\Nb, CRLF, CRLF, c.
    EXPECT_EQ(transl.GetRes(QStringLiteral("GHI")), "a\\Nb\r\n\r\nc");

    // A loaded translation wins over the default.
    TStringList loaded = Lines(QStringLiteral("RC_DEF=Default\\nText"));
    EXPECT_TRUE(transl.SetList(loaded));
    // The lookup adds RC_ and ignores case, so def finds RC_DEF.
    EXPECT_EQ(transl.GetRes(QStringLiteral("def")), "Default\r\nText");
    // An empty argument list gives the same text as passing no arguments.
    EXPECT_EQ(transl.GetRes(QStringLiteral("DEF"), {}), "Default\r\nText");

    transl.ListConst().Add(QStringLiteral("CNT=%d tétel, %s"));
    // Arguments fill %d and %s in order: 3, then kész.
    EXPECT_EQ(transl.GetRes(QStringLiteral("CNT"), {3, QStringLiteral("kész")}), "3 tétel, kész");

    // Setting the defaults copies the lines given.
    TStringList defaults = Lines(QStringLiteral("UJ=Új szöveg"));
    transl.SetListConst(defaults);
    defaults.Clear();
    // Setting replaces the old defaults, so ABC, DEF, GHI and CNT are gone and only UJ remains.
    EXPECT_EQ(transl.ListConst().Count(), 1);
    EXPECT_EQ(transl.GetRes(QStringLiteral("UJ")), "Új szöveg");
    EXPECT_EQ(transl.GetRes(QStringLiteral("GHI")), "");
}

TEST(QLTranslate, KeysIgnoreLetterCase)
{
    TQLTranslate transl;
    TStringList loaded = Lines(QStringLiteral("RC_X1=Hello\r\nFORM_CAPTION=Invoices"));
    transl.SetList(loaded);
    EXPECT_EQ(transl.GetRes(QStringLiteral("x1")), "Hello");
    // GetText uses the key as given, without adding RC_.
    EXPECT_EQ(transl.GetText(QStringLiteral("form_caption")), "Invoices");
    EXPECT_EQ(transl.GetText(QStringLiteral("Form_Caption"), QStringLiteral("Számlák")), "Invoices");
    // The second argument is returned only when the key is missing.
    EXPECT_EQ(transl.GetText(QStringLiteral("nincs"), QStringLiteral("Számlák")), "Számlák");

    // Added keys are stored in upper case.
    EXPECT_TRUE(transl.NewKey(QStringLiteral("lblNev"), QStringLiteral("Name")));
    // Stored as a whole KEY=Text line, so IndexOf finds the full upper-case line.
    EXPECT_GE(transl.List().IndexOf(QStringLiteral("LBLNEV=Name")), 0);
    EXPECT_EQ(transl.GetText(QStringLiteral("LBLNEV")), "Name");
}

TEST(QLTranslate, SetListReplacesAndSetConstDoesNot)
{
    TQLTranslate transl;
    TStringList first = Lines(QStringLiteral("RC_A=one\r\nRC_B=two"));
    EXPECT_TRUE(transl.SetList(first));

    TStringList second = Lines(QStringLiteral("rc_a=uno\r\nRC_B=\r\nRC_C=tres"));
    // A second load updates the first in place: the lower-case rc_a still replaces RC_A rather
    // than adding a line.
    EXPECT_TRUE(transl.SetList(second));
    // An ErrorCode of 0 means no failure was recorded by the load.
    EXPECT_EQ(transl.ErrorCode(), 0);
    EXPECT_EQ(transl.GetRes(QStringLiteral("A")), "uno");
    // An empty value leaves the text in place.
    EXPECT_EQ(transl.GetRes(QStringLiteral("B")), "two");
    EXPECT_EQ(transl.GetRes(QStringLiteral("C")), "tres");
    // Three lines in all: RC_A, RC_B and the new RC_C.
    EXPECT_EQ(transl.List().Count(), 3);

    transl.ListConst().Add(QStringLiteral("a=egy"));
    transl.ListConst().Add(QStringLiteral("D=négy"));
    transl.ListConst().Add(QStringLiteral("E="));
    // SetConst copies defaults into the loaded list under RC_ names, adding only keys the list
    // lacks.
    EXPECT_TRUE(transl.SetConst());
    // The loaded uno is kept over the default egy.
    EXPECT_EQ(transl.GetText(QStringLiteral("RC_A")), "uno");
    EXPECT_EQ(transl.GetText(QStringLiteral("RC_D")), "négy");
    // A default with an empty value is not copied.
    EXPECT_EQ(transl.List().IndexOfName(QStringLiteral("RC_E")), -1);
    // RC_A, RC_B, RC_C and the new RC_D.
    EXPECT_EQ(transl.List().Count(), 4);

    // Without replacing, SetText keeps what is there; with it, it replaces.
    EXPECT_TRUE(transl.SetText(QStringLiteral("rc_d"), QStringLiteral("four"), false));
    EXPECT_EQ(transl.GetText(QStringLiteral("RC_D")), "négy");
    EXPECT_TRUE(transl.SetText(QStringLiteral("rc_d"), QStringLiteral("four"), true));
    EXPECT_EQ(transl.GetText(QStringLiteral("RC_D")), "four");
    // Replacing changes the existing line; no line is added.
    EXPECT_EQ(transl.List().Count(), 4);
}

TEST(QLTranslate, NewKeyKeepsDuplicateKeys)
{
    TQLTranslate transl;
    EXPECT_TRUE(transl.NewKey(QStringLiteral("K"), QStringLiteral("zulu")));
    EXPECT_EQ(transl.GetText(QStringLiteral("K")), "zulu"); // the list is sorted from here on
    EXPECT_TRUE(transl.NewKey(QStringLiteral("k"), QStringLiteral("alpha")));
    // k is upper-cased to K, but its text differs, so a second K line is kept.
    EXPECT_EQ(transl.List().Count(), 2);
    // The line that sorts first answers.
    EXPECT_EQ(transl.GetText(QStringLiteral("K")), "alpha");
    // An identical line is dropped; an empty text adds nothing.
    EXPECT_TRUE(transl.NewKey(QStringLiteral("K"), QStringLiteral("alpha")));
    // Both calls report success although neither adds a line.
    EXPECT_TRUE(transl.NewKey(QStringLiteral("L"), QString()));
    EXPECT_EQ(transl.List().Count(), 2);
    EXPECT_EQ(transl.ErrorCode(), 0);
}

TEST(QLTranslate, GetLabelTranslatesAFormAndNamesUnnamedComponents)
{
    TForm form;
    form.SetCaption(QStringLiteral("Számlák"));
    auto *named = new TLabel(&form);
    // The owner is set apart from the parent widget passed to the constructor.
    named->SetOwner(&form);
    named->SetName(QStringLiteral("lblNev"));
    named->SetCaption(QStringLiteral("Név"));
    auto *unnamed = new TButton(&form);
    unnamed->SetOwner(&form);
    unnamed->SetCaption(QStringLiteral("Mentés"));
    auto *untranslated = new TLabel(&form);
    untranslated->SetOwner(&form);
    untranslated->SetCaption(QStringLiteral("Marad"));

    TQLTranslate transl;
    // FORM_CAPTION targets the form's caption; the other keys are component names in upper case.
    TStringList loaded = Lines(QStringLiteral("FORM_CAPTION=Invoices\r\nLBLNEV=Name\r\nGEN_NAME_1=Save"));
    transl.SetList(loaded);
    // Returns true once the form has been worked through.
    EXPECT_TRUE(transl.GetLabel(&form));

    EXPECT_EQ(form.Caption(), "Invoices");
    EXPECT_EQ(named->Caption(), "Name");
    // The generated number matches the component's position among the owned components: lblNev is
    // 0, the button 1 and the last label 2.
    EXPECT_EQ(unnamed->Name(), "Gen_Name_1");
    EXPECT_EQ(unnamed->Caption(), "Save");
    // This label gets a name too, but no GEN_NAME_2 line exists, so its caption stays.
    EXPECT_EQ(untranslated->Name(), "Gen_Name_2");
    EXPECT_EQ(untranslated->Caption(), "Marad");
}

TEST(QLTranslate, GetLabelOnAFrameTranslatesItsComponents)
{
    TFrame frame;
    frame.setWindowTitle(QStringLiteral("keret"));
    auto *label = new TLabel(&frame);
    label->SetOwner(&frame);
    label->SetCaption(QStringLiteral("Dátum"));

    TQLTranslate transl;
    TStringList loaded = Lines(QStringLiteral("FORM_CAPTION=Frame\r\nGEN_NAME_0=Date"));
    transl.SetList(loaded);
    transl.GetLabel(&frame);
    // FORM_CAPTION is not applied to a frame, so the title stays keret.
    EXPECT_EQ(frame.windowTitle(), "keret");
    // The label is the frame's only component, so it is at position 0.
    EXPECT_EQ(label->Name(), "Gen_Name_0");
    EXPECT_EQ(label->Caption(), "Date");
}

TEST(GetFormTranslations, EmptyWhileTranslationIsOff)
{
    // ResetSession turns translation off.
    ResetSession();
    // Nothing is read: without the lookup module the call still succeeds.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT001"), false), "");
    // Even a forced reload returns empty while translation is off.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT001"), true), "");
}

TEST(GetFormTranslations, NeedsTheLookupModuleWhileTranslationIsOn)
{
    ResetSession();
    Session().TranslateOn = true;
    // With translation on and no Hot_M data module set, the call throws.
    EXPECT_THROW(GetFormTranslations(QStringLiteral("HOT001"), false), Exception);
    // Reset again so TranslateOn does not leak into other tests.
    ResetSession();
}

TEST(GetFormTranslations, CachesPerWindowAndLanguage)
{
    SettingsDatabase db;
    // Spaces around keys and texts do not reach the result: ' LBLNEV ' and '  Name  ' come back as
    // LBLNEV=Name.
    db.Exec(QStringLiteral("insert into HOTTRL values ('HOT001', 2, ' LBLNEV ', '  Name  ')"));
    db.Exec(QStringLiteral("insert into HOTTRL values ('HOT001', 2, 'RC_X1', 'Hello')"));
    db.Exec(QStringLiteral("insert into HOTTRL values ('HOT001', 3, 'LBLNEV', 'Name (de)')"));
    db.Exec(QStringLiteral("insert into HOTTRL values ('HOT002', 2, 'LBLNEV', 'Other')"));
    // GetFormTranslations reads through the global Hot_M, so the test module is installed there.
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    Session().TranslateOn = true;
    Session().LanguageCode = 2;

    // Tracing executed statements lets the monitor count each read of HOTTRL.
    db.Db().SetTraceFlags(TTraceFlag::tfQExecute);
    TIBSQLMonitor monitor;
    int reads = 0;
    monitor.SetOnSQL([&reads](const QString &text, TDateTime) {
        if (text.contains(QLatin1String("from HOTTRL")))
            ++reads;
    });
    monitor.SetEnabled(true);

    TStringList lines = Lines(GetFormTranslations(QStringLiteral("HOT001"), false));
    EXPECT_EQ(reads, 1);
    // Only language 2 rows of HOT001 are taken: two of the four rows.
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Values(QStringLiteral("LBLNEV")), "Name");
    EXPECT_EQ(lines.Values(QStringLiteral("RC_X1")), "Hello");

    // Served from the cache, also for a name in lower case.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT001"), false), lines.Text());
    // The cache matches window names regardless of case.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("hot001"), false), lines.Text());
    EXPECT_EQ(reads, 1);

    // Another window and another language are rows of their own.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT002"), false), "LBLNEV=Other\r\n");
    EXPECT_EQ(reads, 2);
    Session().LanguageCode = 3;
    // Language 3 is a cache entry of its own and costs a read.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT001"), false), "LBLNEV=Name (de)\r\n");
    EXPECT_EQ(reads, 3);
    Session().LanguageCode = 2;
    // Back on language 2, the earlier entry is still cached.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT001"), false), lines.Text());
    EXPECT_EQ(reads, 3);

    // A reload drops the cache and reads again.
    db.Exec(QStringLiteral("update HOTTRL set TRANSL = 'Full name' where FRMNAM = 'HOT001' and NYEKOD = 2 "
                           "and COMNAM = ' LBLNEV '"));
    // Passing true forces a fresh read, which picks up the updated row.
    EXPECT_EQ(Lines(GetFormTranslations(QStringLiteral("HOT001"), true)).Values(QStringLiteral("LBLNEV")),
              "Full name");
    EXPECT_EQ(reads, 4);
    // The transaction used for reading is left inactive afterwards.
    EXPECT_FALSE(hot.TrlTrans->Active());

    // A window without rows is asked again each time.
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT003"), false), "");
    EXPECT_EQ(GetFormTranslations(QStringLiteral("HOT003"), false), "");
    // Two more reads: an empty result is not cached.
    EXPECT_EQ(reads, 6);
    monitor.SetEnabled(false);
}
