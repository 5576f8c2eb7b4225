/*
 * These tests check TMVFormLocalization, the editor of a framework window's translatable texts.
 * SetResource takes the window, and Init loads the keys of the window and of each frame together
 * with the languages other than the base one. The texts sit in a memory table with the key in
 * COMNAM, the base text in TRANSL and the translation in EXT_TRANSL. Posting a row writes it to
 * HOTTRL and commits at once. A checkbox narrows the list to untranslated rows, and closing the
 * editor after a change makes the window translate itself again from the database.
 */
#include "tallyport/framework/localization/MVFormLocalization.h"

#include "tallyport/controls/grids/ExDBGrid.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/core/IBMemTable.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/forms/FrameworkMessages.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/framework/localization/FormLocalizationTexts.h"
#include "framework/support/LocalizationSession.h"
#include "tallyport/framework/trace/SQLTraceParamForm.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/db/IBTransaction.h"
#include "tallyport/platform/ui/app/MessageBox.h"
#include "tallyport/platform/ui/app/Messages.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/data/DBLookupComboBox.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/StatusBar.h"
#include "support/ErrorOf.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tp;
using tptest::TLocSampleForm;

namespace {

// A window with no texts in the database, whose name is longer than a key.
class TLocalizationSampleWindowWithAVeryLongName : public TMVForm {
    Q_OBJECT
};

class MVFormLocalizationTest : public ::testing::Test {
protected:
    // The editor is freed before the window it points at.
    void TearDown() override
    {
        Editor.reset();
        Window.reset();
    }

    // withFrame decides whether the sample window carries its frame and so whether a second key is
    // offered.
    void Open(bool withFrame = true)
    {
        Window.reset(TForm::Create<TLocSampleForm>(withFrame));
        Editor.reset(TForm::Create<TMVFormLocalization>());
        Editor->SetResource(Window.get());
        Editor->Init();
    }

    TIBMemTable &Texts() const { return *Editor->Texts->TrlT; }

    // The shown rows as key=base text|translation, by key.
    QStringList Rows() const
    {
        // Sorts ascending by key; the loop then moves the table's cursor, so the current row
        // changes.
        Editor->Texts->SortTexts(QStringLiteral("COMNAM"), false);
        QStringList rows;
        for (Texts().First(); !Texts().Eof(); Texts().Next())
            rows << Texts().FieldByName(QStringLiteral("COMNAM"))->AsString() + u'=' +
                        Texts().FieldByName(QStringLiteral("TRANSL"))->AsString() + u'|' +
                        Texts().FieldByName(QStringLiteral("EXT_TRANSL"))->AsString();
        return rows;
    }

    // Posting the row is what stores the translation; the ASSERT only leaves this helper when the
    // key is missing.
    void Translate(const QString &key, const QString &text)
    {
        ASSERT_TRUE(Texts().Locate(QStringLiteral("COMNAM"), Variant(key)));
        Texts().Edit();
        Texts().FieldByName(QStringLiteral("EXT_TRANSL"))->SetAsString(text);
        Texts().Post();
    }

    QString Stored(int language, const QString &key) { return Base.Stored(language, key); }

    tptest::LocalizationSession Base;
    tptest::LoginDatabase &Db = Base.Db;
    std::unique_ptr<TLocSampleForm> Window;
    std::unique_ptr<TMVFormLocalization> Editor;
};

} // namespace

TEST(FormLocalizationTextsTest, AWindowsKeyIsItsClassNameWithoutTheFirstLetter)
{
    TLocSampleForm form(false);
    // The key is the class name without its first letter, in upper case.
    EXPECT_EQ(TFormLocalizationTexts::WindowKey(form), "LOCSAMPLEFORM");
    TSQLTraceParamForm options;
    EXPECT_EQ(TFormLocalizationTexts::WindowKey(options), "SQLTRACEPARAMFORM");
    TLocalizationSampleWindowWithAVeryLongName longName;
    // Cut to 30 characters: the name without its T has 36.
    EXPECT_EQ(TFormLocalizationTexts::WindowKey(longName), "LOCALIZATIONSAMPLEWINDOWWITHAV");
}

TEST_F(MVFormLocalizationTest, OnlyFrameworkWindowsCanBeTranslated)
{
    Window.reset(TForm::Create<TLocSampleForm>(false));
    Editor.reset(TForm::Create<TMVFormLocalization>());
    // Null is accepted and clears the resource.
    Editor->SetResource(nullptr);
    EXPECT_EQ(Editor->Resource(), nullptr);
    Editor->SetResource(Window.get());
    EXPECT_EQ(Editor->Resource(), Window.get());
    TForm plain;
    // A plain TForm is refused with an error and the previous resource stays.
    EXPECT_EQ(tptest::ErrorOf([&] { Editor->SetResource(&plain); }), "Csak MVForm adható meg paraméterként!");
    EXPECT_EQ(Editor->Resource(), Window.get());

    std::unique_ptr<TMVFormLocalization> unset(TForm::Create<TMVFormLocalization>());
    // Init without a resource fails.
    EXPECT_FALSE(tptest::ErrorOf([&] { unset->Init(); }).isEmpty());
}

TEST_F(MVFormLocalizationTest, InitShowsTheWindowsTextsBesideTheFirstOtherLanguage)
{
    Open();
    EXPECT_EQ(Editor->Caption(), "Lokalizáció");
    EXPECT_EQ(Editor->StatusBar1->Panel(0).Text, "HOTx10a");
    // The base language is never offered.
    EXPECT_EQ(Editor->Nyelv->count(), 2);
    EXPECT_EQ(Editor->Nyelv->itemText(0), "English");
    EXPECT_EQ(Editor->Nyelv->itemText(1), "Deutsch");
    EXPECT_EQ(Editor->Nyelv->KeyValue().AsInteger(), 2);
    // The window and its frame.
    EXPECT_EQ(Editor->Texts->AblT->RecordCount(), 2);
    EXPECT_FALSE(Editor->AblCB->isHidden());
    EXPECT_FALSE(Editor->frameListL->isHidden());
    EXPECT_EQ(Editor->AblCB->KeyValue().AsString(), "LOCSAMPLEFORM");
    EXPECT_EQ(Editor->AblCB->Text(), "LOCSAMPLEFORM");
    // LABEL1 has no translation in the chosen language yet.
    EXPECT_EQ(Rows(), QStringList({"FORM_CAPTION=Minta ablak|Sample window", "LABEL1=Név|", "LABEL2=Cím|Address"}));
    EXPECT_EQ(Editor->Grid->RowCount(), 3);

    // The frame's texts.
    Editor->AblCB->SetKeyValue(QStringLiteral("LOCSAMPLEFRAME"));
    EXPECT_EQ(Rows(), QStringList({"BUTTON1=Mentés|"}));

    // Another language: nothing translated yet.
    Editor->AblCB->SetKeyValue(QStringLiteral("LOCSAMPLEFORM"));
    // The selection alone does not reload; emitting activated runs the handler that loads the
    // other language.
    Editor->Nyelv->SelectRow(1);
    emit Editor->Nyelv->activated(1);
    EXPECT_EQ(Rows(), QStringList({"FORM_CAPTION=Minta ablak|", "LABEL1=Név|", "LABEL2=Cím|"}));

    Editor->show();
    tptest::SaveScreenshot(Editor.get(), QStringLiteral("MVFormLocalization.png"));
}

TEST_F(MVFormLocalizationTest, AWindowWithoutFramesHidesTheWindowChooser)
{
    Open(false);
    // Without a frame only the window's key is listed and the chooser and its label are hidden.
    EXPECT_EQ(Editor->Texts->AblT->RecordCount(), 1);
    EXPECT_TRUE(Editor->AblCB->isHidden());
    EXPECT_TRUE(Editor->frameListL->isHidden());
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(MVFormLocalizationTest, AWindowWithoutTextsShowsAnEmptyGrid)
{
    TLocalizationSampleWindowWithAVeryLongName window;
    Editor.reset(TForm::Create<TMVFormLocalization>());
    Editor->SetResource(&window);
    Editor->Init();
    EXPECT_EQ(Editor->AblCB->KeyValue().AsString(), "LOCALIZATIONSAMPLEWINDOWWITHAV");
    EXPECT_TRUE(Texts().Active());
    // The table is open with no records, and the grid shows only its empty row.
    EXPECT_EQ(Texts().RecordCount(), 0);
    // Only the grid's empty row, with no record behind it.
    EXPECT_EQ(Editor->Grid->RowCount(), 1);
    EXPECT_TRUE(Editor->Grid->Model().EmptyRow());
}

TEST_F(MVFormLocalizationTest, APostedTranslationIsStoredAtOnce)
{
    Open();
    // Modified becomes true after the first post and tells the close handler that the window needs
    // translating again.
    EXPECT_FALSE(Editor->Texts->Modified());
    Translate(QStringLiteral("LABEL1"), QStringLiteral("Name"));
    Translate(QStringLiteral("LABEL2"), QStringLiteral("Postal address"));
    EXPECT_TRUE(Editor->Texts->Modified());
    EXPECT_EQ(Stored(2, QStringLiteral("LABEL1")), "Name");
    EXPECT_EQ(Stored(2, QStringLiteral("LABEL2")), "Postal address");
    // Three rows for language 2: the caption's translation and the two posted ones.
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTTRL where FRMNAM = 'LOCSAMPLEFORM' and NYEKOD = 2")), "3");
    // The base texts are the window's.
    EXPECT_EQ(Stored(1, QStringLiteral("LABEL2")), "Cím");
    // Committed: another connection sees the text.
    EXPECT_FALSE(Editor->Texts->Tr->InTransaction());
}

TEST_F(MVFormLocalizationTest, EnterInTheGridPostsTheEditedRow)
{
    Open();
    ASSERT_TRUE(Texts().Locate(QStringLiteral("COMNAM"), Variant(QStringLiteral("LABEL1"))));
    Texts().Edit();
    Texts().FieldByName(QStringLiteral("EXT_TRANSL"))->SetAsString(QStringLiteral("Name"));
    int key = Qt::Key_Return;
    // Enter posts the row being edited and stores it.
    Editor->GridKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(Texts().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Stored(2, QStringLiteral("LABEL1")), "Name");
    // Enter while browsing posts nothing.
    Editor->GridKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(Texts().State(), TDataSetState::dsBrowse);
}

TEST_F(MVFormLocalizationTest, ATranslationTypedLongerThanItsColumnStopsAtTheColumnsSize)
{
    Open();
    tptest::MessageBoxRecorder boxes;
    Editor->show();
    ASSERT_TRUE(Texts().Locate(QStringLiteral("COMNAM"), Variant(QStringLiteral("LABEL1"))));
    TExDBGrid *grid = Editor->Grid;
    grid->setFocus();
    grid->setCurrentIndex(grid->Model().index(grid->CurrentRow(), 2));
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit *editor = grid->InplaceEdit();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    const QString typed = QString(160, QLatin1Char('x'));
    // 160 characters are typed but the in-place editor keeps 150, the column's size.
    QTest::keyClicks(editor, typed);
    EXPECT_EQ(editor->text().size(), 150);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList()) << "the database never sees a text it cannot hold";
    EXPECT_EQ(Texts().State(), TDataSetState::dsBrowse);
    // Only the first 150 characters are stored, with no error box.
    EXPECT_EQ(Stored(2, QStringLiteral("LABEL1")), typed.left(150));
}

TEST_F(MVFormLocalizationTest, OnlyTheUntranslatedRowsStayUntilTheNextLoad)
{
    Open();
    // The checkbox keeps only rows without a translation.
    Editor->CheckBox1->click();
    EXPECT_EQ(Rows(), QStringList({"LABEL1=Név|"}));
    Translate(QStringLiteral("LABEL1"), QStringLiteral("Name"));
    // A row translated meanwhile stays in view until LoadTrl reloads the list, which then is
    // empty.
    EXPECT_EQ(Rows(), QStringList({"LABEL1=Név|Name"}));
    Editor->LoadTrl();
    EXPECT_TRUE(Rows().isEmpty());
    Editor->CheckBox1->click();
    EXPECT_EQ(Rows().size(), 3);
}

TEST_F(MVFormLocalizationTest, DeletingARowClearsItsTranslationOnly)
{
    Open();
    tptest::MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    Editor->show();
    ASSERT_TRUE(Texts().Locate(QStringLiteral("COMNAM"), Variant(QStringLiteral("LABEL2"))));
    Editor->Grid->setFocus();
    // Ctrl+Delete asks once; with the answer OK the row stays in HOTTRL and only its translation
    // becomes null.
    QTest::keyClick(Editor->Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Db.Value(QStringLiteral("select count(*) from HOTTRL where FRMNAM = 'LOCSAMPLEFORM' and NYEKOD = 2 "
                                      "and COMNAM = 'LABEL2' and TRANSL is null")),
              "1");
    EXPECT_EQ(Stored(1, QStringLiteral("LABEL2")), "Cím");
    Editor->LoadTrl();
    EXPECT_EQ(Rows(), QStringList({"FORM_CAPTION=Minta ablak|Sample window", "LABEL1=Név|", "LABEL2=Cím|"}));
}

TEST_F(MVFormLocalizationTest, TitleClickSortsOnTheColumnInTheGridsOrder)
{
    Open();
    TColumn *base = Editor->Grid->Columns(1);
    Editor->Grid->SetDescOrder(true);
    // A title click on the base-text column sorts by TRANSL in the grid's current direction.
    Editor->GridEmbeddedSort(base);
    QStringList order;
    for (Texts().First(); !Texts().Eof(); Texts().Next())
        order << Texts().FieldByName(QStringLiteral("TRANSL"))->AsString();
    EXPECT_EQ(order, QStringList({"Név", "Minta ablak", "Cím"}));
    Editor->Grid->SetDescOrder(false);
    Editor->GridEmbeddedSort(base);
    order.clear();
    for (Texts().First(); !Texts().Eof(); Texts().Next())
        order << Texts().FieldByName(QStringLiteral("TRANSL"))->AsString();
    EXPECT_EQ(order, QStringList({"Cím", "Minta ablak", "Név"}));
}

TEST_F(MVFormLocalizationTest, AFailedWriteLeavesTheRowBeingEdited)
{
    Open();
    // Without the procedure the write fails.
    Db.Exec(QStringLiteral("drop procedure TRL_INS_OR_RELPLACE_WIN"));
    ASSERT_TRUE(Texts().Locate(QStringLiteral("COMNAM"), Variant(QStringLiteral("LABEL1"))));
    Texts().Edit();
    Texts().FieldByName(QStringLiteral("EXT_TRANSL"))->SetAsString(QStringLiteral("Name"));
    EXPECT_FALSE(tptest::ErrorOf([&] { Texts().Post(); }).isEmpty());
    // After a failed write the row stays in dsEdit and Modified stays false.
    EXPECT_EQ(Texts().State(), TDataSetState::dsEdit);
    EXPECT_FALSE(Editor->Texts->Modified());
}

TEST_F(MVFormLocalizationTest, TextsThatCannotBeReadForAChooserAreShownAsAnError)
{
    Open();
    Editor->show();
    tptest::MessageBoxRecorder boxes;
    Db.Exec(QStringLiteral("drop procedure TRL_INS_OR_RELPLACE_WIN"));
    // With HOTTRL gone, pressing Space on the checkbox reloads the list and fails.
    Db.Exec(QStringLiteral("drop table HOTTRL"));
    bool loopWentOn = false;
    QTimer::singleShot(0, Editor.get(), [&] {
        Editor->CheckBox1->setFocus();
        QTest::keyClick(Editor->CheckBox1, Qt::Key_Space);
        QTimer::singleShot(0, Editor.get(), [&] { loopWentOn = true; });
    });
    // The second timer firing shows that the event loop went on after the error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loopWentOn; }));
    ASSERT_EQ(boxes.Count(), 1);
    // Exactly one box is shown, and it names the missing table.
    EXPECT_TRUE(boxes.Texts().at(0).contains(QLatin1String("HOTTRL"))) << boxes.Texts().at(0).toStdString();
}

TEST_F(MVFormLocalizationTest, ClosingAfterAChangeMakesTheWindowTranslateItselfAgain)
{
    Session().TranslateOn = true;
    Session().LanguageCode = 2;
    Open();
    // With translation on for language 2, the window takes its stored translations.
    Window->SelfTranslate();
    EXPECT_EQ(Window->Label2->Caption(), "Address");
    EXPECT_EQ(Window->Caption(), "Sample window");

    // Without a change the window is left alone.
    Window->Label2->SetCaption(QStringLiteral("kézi"));
    Editor->show();
    // Closing with no change leaves the hand-set caption.
    Editor->Close();
    EXPECT_EQ(Window->Label2->Caption(), "kézi");

    Editor->Init();
    Translate(QStringLiteral("LABEL1"), QStringLiteral("Name"));
    Editor->show();
    Editor->Close();
    // Read again from the database, not from the cache.
    EXPECT_EQ(Window->Label1->Caption(), "Name");
    EXPECT_EQ(Window->Label2->Caption(), "Address");
}

TEST_F(MVFormLocalizationTest, TheSystemMenuItemOpensTheEditorForItsWindow)
{
    Window.reset(TForm::Create<TLocSampleForm>(true));
    Window->show();
    QPointer<TMVFormLocalization> opened;
    QWidget *resource = nullptr;
    int rows = -1;
    QString chosen;
    QString shown;
    // Perform opens the editor modally and returns only when it closes, so the timer inspects the
    // active modal editor and closes it.
    QTimer::singleShot(0, [&] {
        opened = qobject_cast<TMVFormLocalization *>(QApplication::activeModalWidget());
        ASSERT_NE(opened, nullptr);
        resource = opened->Resource();
        rows = opened->Grid->RowCount();
        // The chooser names whose texts the grid lists.
        chosen = opened->AblCB->KeyValue().AsString();
        shown = opened->AblCB->Text();
        opened->Close();
    });
    Perform(Window.get(), WM_SYSCOMMAND, SC_LOCALIZATION);
    EXPECT_EQ(resource, Window.get());
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(chosen, "LOCSAMPLEFORM");
    EXPECT_EQ(shown, "LOCSAMPLEFORM");
    // The editor is freed when it closes, so the QPointer becomes null.
    EXPECT_TRUE(opened.isNull()) << "freed when closed";
}

#include "MVFormLocalizationTest.moc"
