/*
 * Tests the global translator and the global lists. The built-in texts exist from start-up. Loaded
 * "RC_" rows win over them only while Session().TranslateOn is set, and Done/Init rebuild the
 * translator. InitGlobalTranslation builds the lists and the Boolean words from HOTTRL rows of the
 * session's language, and TTranslateFrame finds its framework window and applies its frame's rows.
 * The fixture resets the translator and saves the Boolean words around each test, because several
 * tests replace them.
 */
#include "SettingsDatabase.h"

#include "tallyport/core/BooleanWords.h"
#include "tallyport/core/BuiltInTexts.h"
#include "tallyport/core/GlobalLists.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/Hot_M.h"
#include "tallyport/core/Session.h"
#include "tallyport/core/TranslateFrame.h"
#include "tallyport/platform/rtl/KeyText.h"
#include "tallyport/platform/rtl/SysUtils.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"

#include <gtest/gtest.h>

using namespace tp;

namespace tptest {

// Stand-in for the framework's base window, which lives in a library above this one.
class TMVForm : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool CheckDCTag MEMBER CheckDCTag)
public:
    using TForm::TForm;
    // Declared as a MEMBER property. The frame test flips this field and expects the frame's
    // CheckDCTag() to follow it.
    bool CheckDCTag = true;
};

// A further subclass, so the frame test shows that a window derived from TMVForm is still found.
class TOwnMVForm : public TMVForm {
    Q_OBJECT
public:
    using TMVForm::TMVForm;
};

} // namespace tptest

namespace {

// A fresh global translator for each test, and the Boolean words as they were.
class GlobalTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalTranslator();
        // Copies are taken here because InitBoolStrs and InitGlobalTranslation replace these
        // words, and TearDown must put them back.
        FTrue = TrueBoolStrs();
        FFalse = FalseBoolStrs();
    }
    void TearDown() override
    {
        TrueBoolStrs() = FTrue;
        FalseBoolStrs() = FFalse;
        ResetGlobalTranslator();
        ResetSession();
    }

private:
    std::vector<QString> FTrue;
    std::vector<QString> FFalse;
};

QString Line(TGlobalList list, int index)
{
    // Returns the raw line at that index, e.g. "1=Január" for a key/value list.
    return GlobalList(list)->Strings(index);
}

} // namespace

TEST_F(GlobalTranslationTest, ExistsFromTheStartWithEveryBuiltInText)
{
    ASSERT_NE(GlobalTransl(), nullptr);
    TStringList &defaults = GlobalTransl()->ListConst();
    // The default list has room for at least 2048 lines and holds exactly one line per built-in
    // text.
    EXPECT_GE(defaults.Capacity(), 2048);
    EXPECT_EQ(defaults.Count(), int(BuiltInTexts().size()));
    EXPECT_EQ(GlobalTransl()->Owner(), nullptr);
    // With translation off, TranslateByKey returns the default line, so each built-in text must
    // come back unchanged.
    Session().TranslateOn = false;
    for (const auto &[key, text] : BuiltInTexts()) {
        EXPECT_FALSE(text.isEmpty()) << key.toStdString();
        EXPECT_EQ(TranslateByKey(key), text) << key.toStdString();
    }
    // The texts that are joined to others keep their blanks.
    EXPECT_EQ(TranslateByKey(QStringLiteral("MVSIDE_TOR")), " törlése a kedvencek közül");
    EXPECT_EQ(TranslateByKey(QStringLiteral("VERSION")), "Verzió: ");
}

TEST_F(GlobalTranslationTest, TranslationRowsWinOverTheBuiltInTexts)
{
    TStringList loaded;
    // Loaded keys carry an "RC_" prefix in upper case, while lookups use the bare key.
    loaded.Add(QStringLiteral("RC_X10_FELH=User:"));
    GlobalTransl()->SetList(loaded);

    Session().TranslateOn = true;
    EXPECT_EQ(TranslateByKey(QStringLiteral("X10_FELH")), "User:");
    // A key of this language without a row keeps its built-in text.
    EXPECT_EQ(TranslateByKey(QStringLiteral("X10_HELP")), "A súgó nem érhető el!");
    // GetRes ignores letter case: "x10_help" finds X10_HELP.
    EXPECT_EQ(GlobalTransl()->GetRes(QStringLiteral("x10_help")), "A súgó nem érhető el!");

    Session().TranslateOn = false;
    // With translation off, the built-in text comes back even though a loaded row exists.
    EXPECT_EQ(TranslateByKey(QStringLiteral("X10_FELH")), "Felhasználó:");
}

TEST_F(GlobalTranslationTest, ANewGlobalTranslatorHasTheBuiltInTextsAgain)
{
    DoneGlobalTranslator();
    InitGlobalTranslator();
    // A second Init does not add the built-in texts again: the count still equals their number.
    InitGlobalTranslator();
    EXPECT_EQ(GlobalTransl()->ListConst().Count(), int(BuiltInTexts().size()));
    EXPECT_EQ(TranslateByKey(QStringLiteral("x23_napt")), "Naptár");
}

TEST_F(GlobalTranslationTest, TranslateByKeyBeforeAndAfterTheGlobalTranslator)
{
    DoneGlobalTranslator();
    EXPECT_EQ(GlobalTransl(), nullptr);
    // Without a translator, the key itself comes back.
    EXPECT_EQ(TranslateByKey(QStringLiteral("x22_HRobj_NoIni")), "x22_HRobj_NoIni");

    InitGlobalTranslator();
    TQLTranslate &global = *GlobalTransl();
    // The C++ escape leaves a backslash followed by 'n' in the stored text.
    global.ListConst().Add(QStringLiteral("Proba_NoIni=Nem található\\na fájl!"));
    TStringList loaded;
    loaded.Add(QStringLiteral("RC_PROBA_NOINI=File not found"));
    loaded.Add(QStringLiteral("RC_TRANSLATEDONLY=Only"));
    global.SetList(loaded);

    // Off: the default line as it is, never the loaded text or the key.
    Session().TranslateOn = false;
    EXPECT_EQ(TranslateByKey(QStringLiteral("Proba_NoIni")), "Nem található\\na fájl!");
    // A key that has only a loaded row gives an empty text while translation is off.
    EXPECT_EQ(TranslateByKey(QStringLiteral("TranslatedOnly")), "");
    EXPECT_EQ(TranslateByKey(QStringLiteral("Nincs")), "");

    // On: GetRes, the loaded text first, "\n" made a line break.
    Session().TranslateOn = true;
    EXPECT_EQ(TranslateByKey(QStringLiteral("proba_noini")), "File not found");
    EXPECT_EQ(TranslateByKey(QStringLiteral("TranslatedOnly")), "Only");
    global.ListConst().Add(QStringLiteral("Csak=Alap\\nszöveg"));
    // With translation on, the backslash-n in a default line becomes CR LF.
    EXPECT_EQ(TranslateByKey(QStringLiteral("Csak")), "Alap\r\nszöveg");
    EXPECT_EQ(TranslateByKey(QStringLiteral("Nincs")), "");
}

TEST_F(GlobalTranslationTest, TheLowerLayersReachKeyTextsThroughTheGlobalTranslator)
{
    Session().TranslateOn = false;
    EXPECT_EQ(KeyText(QStringLiteral("Y20_OLD")), "Oldal");
    DoneGlobalTranslator();
    // After Done, KeyText falls back to returning the key itself.
    EXPECT_EQ(KeyText(QStringLiteral("Y20_OLD")), "Y20_OLD");
}

TEST_F(GlobalTranslationTest, InitGlobalTranslationBuildsTheListsAndBooleanWords)
{
    tptest::SettingsDatabase db;
    // Each row closes and reopens the quotes so that %1 fills two columns, e.g. "RC_TYP_IGEN',
    // 'Yes" gives ('XRESTRL', 2, 'RC_TYP_IGEN', 'Yes').
    for (const char *row : {"RC_X94_HROBJ_1', 'Január", "RC_X94_HROBJ_2', 'February", "RC_TYP_IGEN', 'Yes",
                            "RC_X94_HRHETNAP_0', 'Sunday", "RC_X94_HROBJ_52', 'Single", "RC_X94_HRFH_MOD_3', 'Mode 3",
                            "RC_X94_HROBJ_287', 'POS ini", "RC_X94_HROBJ_104A', 'Six"})
        db.Exec(QStringLiteral("insert into HOTTRL values ('XRESTRL', 2, '%1')").arg(QString::fromUtf8(row)));
    // A row of language 3 is not read while LanguageCode is 2, so the false word keeps its
    // default.
    db.Exec(QStringLiteral("insert into HOTTRL values ('XRESTRL', 3, 'RC_TYP_NEM', 'Nein')"));
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    Session().TranslateOn = true;
    Session().LanguageCode = 2;
    InitBoolStrs();
    // The false word is taken before InitGlobalTranslation so the test can show it survives
    // unchanged.
    const QString falseWord = FalseBoolStrs().front();

    InitGlobalTranslation();
    // Twice: the lists are rebuilt, not extended.
    InitGlobalTranslation();

    ASSERT_TRUE(GlobalMonthList());
    ASSERT_EQ(GlobalMonthList()->Count(), 12);
    EXPECT_EQ(Line(TGlobalList::glMonths, 0), "1=Január");
    EXPECT_EQ(Line(TGlobalList::glMonths, 1), "2=February");
    // A month without a row still gets its line, with an empty text: "12=".
    EXPECT_EQ(Line(TGlobalList::glMonths, 11), "12=");
    EXPECT_EQ(GlobalList(TGlobalList::glWeekdays)->Count(), 7);
    EXPECT_EQ(Line(TGlobalList::glWeekdays, 0), "Sunday");
    EXPECT_EQ(Line(TGlobalList::glCodesMSU, 1), "S=Single");
    EXPECT_EQ(Line(TGlobalList::glCodes1To6, 5), "6=Six");
    EXPECT_EQ(Line(TGlobalList::glModes, 3), "Mode 3");
    EXPECT_EQ(GlobalList(TGlobalList::glPrinterKinds)->Count(), 15);
    // Each device line holds a key, a kind letter and ';', then the text. CARD_READER has no row,
    // so its text is empty. Row 287 fills POCOKINI's text.
    EXPECT_EQ(Line(TGlobalList::glDeviceSettings, 0), "CARD_READER=S;");
    EXPECT_EQ(Line(TGlobalList::glDeviceSettings, 8), "POCOKINI=F;POS ini");
    EXPECT_EQ(Line(TGlobalList::glLoginMessages, 1), "X_NJEL=Nem létező jelszó !");
    EXPECT_EQ(GlobalList(TGlobalList::glEmpty)->Count(), 0);
    EXPECT_EQ(Line(TGlobalList::glPrinterClasses, 0), "");
    // The "104A" row filled line "6=" of the 1-to-6 codes, not document kind A, which stays empty.
    EXPECT_EQ(Line(TGlobalList::glCodesDocumentKinds, 10), "A=");

    TStringList &codes = *GlobalList(TGlobalList::glApplicationCodes);
    // Text joins the lines with CR LF, including one after the last line.
    EXPECT_EQ(codes.Text(), "FOK\r\nFRO\r\nHOT\r\nSPA\r\n");
    int index = -1;
    // Find ignores letter case: "fro" finds FRO.
    EXPECT_TRUE(codes.Find(QStringLiteral("fro"), index));

    // The true word is the translation; the false word has none in this
    // language and stays, so an empty text is still no Boolean.
    EXPECT_EQ(TrueBoolStrs().front(), "Yes");
    EXPECT_EQ(FalseBoolStrs().front(), falseWord);
    EXPECT_TRUE(StrToBool(QStringLiteral("yes")));
    bool value = false;
    EXPECT_FALSE(TryStrToBool(QString(), value));
}

TEST_F(GlobalTranslationTest, ListsWithoutTranslationsHaveEmptyTexts)
{
    // The session is reset so that the lists are filled with no translations at all.
    ResetSession();
    FillGlobalLists();
    EXPECT_EQ(Line(TGlobalList::glMonths, 0), "1=");
    EXPECT_EQ(Line(TGlobalList::glDialogMessages, 3), "X_DLG_MSG4=");
    // The name lists hold fixed names rather than texts, so they are full even without
    // translations.
    EXPECT_EQ(Line(TGlobalList::glDialogNames, 1), "KeresoDlg");
    EXPECT_EQ(Line(TGlobalList::glWindowNames, 0), "THOT937GRID");
    EXPECT_EQ(GlobalList(TGlobalList::glCodesBRN)->Text(), "B=\r\nR=\r\nN=\r\n");
}

TEST(TranslateFrame, FindsItsFrameworkWindowThroughItsParents)
{
    TForm plain;
    auto *loose = new TTranslateFrame(&plain);
    // A parent chain with no TMVForm gives no window, and CheckDCTag() then defaults to true.
    EXPECT_EQ(loose->ParentMVForm(), nullptr);
    EXPECT_TRUE(loose->CheckDCTag());

    tptest::TOwnMVForm window;
    window.CheckDCTag = false;
    auto *panel = new TPanel(&window);
    // The frame sits under a panel, so the search has to pass intermediate parents to reach the
    // window.
    auto *frame = new TTranslateFrame(panel);
    EXPECT_EQ(frame->ParentMVForm(), &window);
    EXPECT_FALSE(frame->CheckDCTag());
    window.CheckDCTag = true;
    EXPECT_TRUE(frame->CheckDCTag());

    // Each frame makes its own translator, owned by the frame and named "Transl".
    EXPECT_EQ(frame->Transl->Owner(), frame);
    EXPECT_EQ(frame->Transl->Name(), "Transl");
}

TEST(TranslateFrame, LoadsAndAppliesItsTranslations)
{
    tptest::SettingsDatabase db;
    // The row is keyed by the frame name and the component name in upper case, while the frame and
    // the label below use mixed case.
    db.Exec(QStringLiteral("insert into HOTTRL values ('FALAP', 2, 'LBLHELY', 'Place')"));
    THot_M hot(&db.Db());
    Hot_M() = &hot;
    Session().TranslateOn = true;
    Session().LanguageCode = 2;

    TTranslateFrame frame;
    frame.SetName(QStringLiteral("fAlap"));
    auto *label = new TLabel(&frame);
    label->SetOwner(&frame);
    label->SetName(QStringLiteral("lblHely"));
    label->SetCaption(QStringLiteral("Hely"));
    frame.LoadFrameTexts();
    EXPECT_EQ(label->Caption(), "Place");
    // GetText finds the loaded text with a lower-case key.
    EXPECT_EQ(frame.Transl->GetText(QStringLiteral("lblhely")), "Place");
}

#include "GlobalTranslationTest.moc"
