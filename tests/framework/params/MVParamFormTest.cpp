/*
 * Tests for TMVParamForm, the base of parameter windows that save named sets of control values to
 * HOTPRM and load them back, and for its name dialog TMVParamMent. A small subclass, ListaParam,
 * adds an edit, a tick, a date edit, a frame with its own edit, a check list and a hidden print
 * button, and records which load hooks run and what the name edit held at the time. The fixture
 * resets format and date settings around each test and fails any test that showed a message box.
 * AnswerModal answers dialogs through timers, because Click, PressDel and ShowModal block in the
 * dialog's own event loop until it closes.
 */
#include "tallyport/framework/params/MVParamForm.h"

#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/buttons/MVNTButton.h"
#include "tallyport/controls/dates/MVDateEdit.h"
#include "tallyport/core/GlobalTranslation.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/core/Session.h"
#include "tallyport/framework/dialogs/MVCopizhatoMsgDlg.h"
#include "tallyport/framework/params/MVParamMent.h"
#include "framework/support/LoginDatabase.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/Frame.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/CheckListBox.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/panels/Image.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "support/MessageBoxRecorder.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tp;
using namespace tptest;

namespace {

// A parameter window of a list: a name, a tick, a start date and a frame
// with an edit of its own.
class ListaParam : public TMVParamForm {
    Q_OBJECT
public:
    // The name "ListaParam" becomes the stored window key, upper-cased as LISTAPARAM. E1 belongs
    // to frame F1, so with HandleFirstContainer set it is stored as "F1.E1".
    explicit ListaParam(QObject *owner = nullptr) : TMVParamForm(owner)
    {
        SetName(QStringLiteral("ListaParam"));
        Nev = MakeControl<TEdit>(this, this, "Nev");
        Nev->setGeometry(10, 80, 200, 22);
        Aktiv = MakeControl<TCheckBox>(this, this, "Aktiv");
        Aktiv->SetCaption(QStringLiteral("Csak az aktívak"));
        Aktiv->setGeometry(10, 110, 200, 20);
        Tol = MakeControl<TMVDateEdit>(this, this, "Tol");
        Tol->setGeometry(10, 140, 120, 22);
        F1 = MakeControl<TFrame>(this, this, "F1");
        F1->setGeometry(10, 170, 220, 40);
        E1 = MakeControl<TEdit>(F1, F1, "E1");
        E1->setGeometry(0, 0, 200, 22);
        Lista = MakeControl<TCheckListBox>(this, this, "Lista");
        Lista->setGeometry(240, 80, 120, 80);
        // Ticked items of the list are stored as their indexes, each followed by a comma: item 1
        // alone gives "1,".
        Lista->SetItems({QStringLiteral("első"), QStringLiteral("második"), QStringLiteral("harmadik")});
        Nyomtat = MakeControl<TMVFunButton>(this, this, "Nyomtat");
        Nyomtat->SetButtonType(MVFunButtonTypes::Nyomtat);
        // The hidden print button only counts clicks, so fast printing can be checked by the
        // count.
        Nyomtat->OnClick = [this](QObject *) { ++Prints; };
        Nyomtat->hide();
    }

    // Lets a test decide whether a released child list asks for a reprint.
    bool UserReprint(QObject *) override { return Reprint; }

    TEdit *Nev;
    TCheckBox *Aktiv;
    TMVDateEdit *Tol;
    TFrame *F1;
    TEdit *E1;
    TCheckListBox *Lista;
    TMVFunButton *Nyomtat;
    int Prints = 0;
    bool Reprint = false;
    QStringList Hooks;

protected:
    // The hooks log the name edit's text, showing that BeforeValuesLoad still sees the old values
    // and ValuesLoaded the new ones.
    void ParamsLoaded(QObject *) override { Hooks << QStringLiteral("ParamsLoaded"); }
    void BeforeValuesLoad(QObject *) override { Hooks << QStringLiteral("BeforeValuesLoad:") + Nev->Text(); }
    void ValuesLoaded(QObject *) override { Hooks << QStringLiteral("ValuesLoaded:") + Nev->Text(); }
};

// Runs `answer` on the modal window of class W once it takes input (a
// framework window after its first activation); a guard ends a window
// nobody answers.
template <class W>
void AnswerModal(const std::function<void(W &)> &answer, int tries = 500)
{
    // Each pass waits at least 1 ms. The answer is captured by value because the timer outlives
    // this call.
    QTimer::singleShot(1, [answer, tries] {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        const auto *framework = qobject_cast<const TMVForm *>(window);
        // A framework window counts as ready only after its first activation, since answering
        // earlier would act on a half-prepared window.
        const bool ready = window && window->isEnabled() && (!framework || !framework->IsFirstActivate);
        if (ready) {
            answer(*window);
            return;
        }
        if (tries > 0) {
            // Up to `tries` further passes (500 by default) before giving up.
            AnswerModal<W>(answer, tries - 1);
            return;
        }
        ADD_FAILURE() << "no modal window of the expected class takes input";
        // After a failure the modal window is cancelled, so the blocked call in the test returns
        // instead of hanging.
        if (auto *form = qobject_cast<TForm *>(QApplication::activeModalWidget()))
            form->SetModalResult(mrCancel);
    });
}

QStringList Items(const TComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

class MVParamFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Format and date settings go back to their startup state here and again in TearDown, so
        // no test leaks a changed setting.
        RestoreStartupFormatSettings();
        ResetDateSetting();
        DateSetting();
        InitGlobalTranslator();
        Session().LoginRequired = false;
        Db.AddVersionTable();
    }
    void TearDown() override
    {
        EXPECT_EQ(Boxes.Texts().join(QLatin1Char('|')).toStdString(), "");
        Window.reset();
        Application().RestoreStartupState();
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }

    void Open()
    {
        Window.reset(TForm::Create<ListaParam>());
        Window->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->IsFirstActivate && Window->isEnabled(); }));
    }
    int Rows(const QString &where)
    {
        // The where clause is used raw, so callers double any quote inside a literal.
        return Db.Value(QStringLiteral("select count(*) from HOTPRM where ") + where).toInt();
    }
    void Choose(int index)
    {
        Window->ParamCombo->setCurrentIndex(index);
        // setCurrentIndex does not raise activated; emitting it imitates a user picking a set.
        emit Window->ParamCombo->activated(index);
    }
    // Delete on the combo is how a set is deleted.
    void PressDel() { QTest::keyClick(Window->ParamCombo, Qt::Key_Delete); }

    LoginDatabase Db;
    MessageBoxRecorder Boxes;
    std::unique_ptr<ListaParam> Window;
};

} // namespace

TEST_F(MVParamFormTest, WithoutSetsTheComboIsDisabledAndTheFirstSaveEnablesIt)
{
    Open();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("4"));
    EXPECT_EQ(Window->Transl->GetRes(QStringLiteral("DELETE")), QStringLiteral("Biztos a törlésben?"));
    EXPECT_FALSE(Window->ParamCombo->isEnabled());
    EXPECT_TRUE(Window->Parammentes->isEnabled());
    // Opening runs only ParamsLoaded; no set is loaded when none exist.
    EXPECT_EQ(Window->Hooks, QStringList{QStringLiteral("ParamsLoaded")});
    SaveScreenshot(Window.get(), QStringLiteral("MVParamForm.png"));

    Window->HandleFirstContainer = true;
    Window->Nev->SetText(QStringLiteral("O'Brien"));
    Window->Aktiv->SetChecked(true);
    Window->E1->SetText(QStringLiteral("keret"));
    Window->Tol->SetParamType(TDateParamType::ptHolnap);
    Window->Tol->ApplyParamType();
    AnswerModal<TMVParamMent>([](TMVParamMent &dialog) {
        SaveScreenshot(&dialog, QStringLiteral("MVParamMent.png"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paraméterek mentése"));
        EXPECT_FALSE(dialog.MentesButton->isEnabled());
        dialog.Save->setEditText(QStringLiteral("Havi 'A'"));
        EXPECT_TRUE(dialog.MentesButton->isEnabled());
        dialog.MentesButton->click();
        // If the click did not close the dialog, cancelling it lets Parammentes->Click return.
        if (dialog.ModalResult() == mrNone)
            dialog.SetModalResult(mrCancel);
    });
    Window->Parammentes->Click();

    EXPECT_TRUE(Window->ParamCombo->isEnabled());
    // The combo shows the name as typed, while the table holds it upper-cased with the quote
    // doubled in the literal.
    EXPECT_EQ(Items(*Window->ParamCombo), QStringList{QStringLiteral("Havi 'A'")});
    EXPECT_EQ(Window->ParamCombo->currentIndex(), 0);
    // Nev, Aktiv, Tol, F1.E1 and the hidden print tick of the base.
    EXPECT_EQ(Rows(QStringLiteral("WINDOW = 'LISTAPARAM' and PARNAM = 'HAVI ''A'''")), 5);
    EXPECT_EQ(Db.Value(QStringLiteral("select COMVAL from HOTPRM where COMNAM = 'F1.E1'")), QStringLiteral("keret"));
    // A date edit stores its parameter type by name, not a date.
    EXPECT_EQ(Db.Value(QStringLiteral("select COMVAL from HOTPRM where COMNAM = 'Tol'")), QStringLiteral("ptHolnap"));
}

TEST_F(MVParamFormTest, ChoosingASetLoadsItsValuesAndEmptiesTheOthers)
{
    Open();
    Window->HandleFirstContainer = true;
    Window->Nev->SetText(QStringLiteral("Első"));
    Window->E1->SetText(QStringLiteral("belső"));
    Window->SaveParams(QStringLiteral("egy"));
    Window->Nev->SetText(QStringLiteral("Második"));
    Window->E1->clear();
    Window->Aktiv->SetChecked(true);
    Window->SaveParams(QStringLiteral("Kettő"));
    EXPECT_EQ(Items(*Window->ParamCombo), QStringList({QStringLiteral("egy"), QStringLiteral("Kettő")}));

    Window->Hooks.clear();
    Choose(0);
    EXPECT_EQ(Window->Nev->Text(), QStringLiteral("Első"));
    EXPECT_EQ(Window->E1->Text(), QStringLiteral("belső"));
    EXPECT_FALSE(Window->Aktiv->Checked());
    // Choosing a set runs BeforeValuesLoad while "Második" is still shown and ValuesLoaded after
    // "Első" is in place.
    EXPECT_EQ(Window->Hooks, QStringList({QStringLiteral("BeforeValuesLoad:Második"),
                                          QStringLiteral("ValuesLoaded:Első")}));
    Choose(1);
    EXPECT_EQ(Window->Nev->Text(), QStringLiteral("Második"));
    // An empty edit is stored and loads back empty, so values of the previous set do not survive.
    EXPECT_EQ(Window->E1->Text(), QString());
    EXPECT_TRUE(Window->Aktiv->Checked());
}

TEST_F(MVParamFormTest, ASetThatCannotBeReadIsShownAsAnErrorAndLeavesTheTicksAndTheSet)
{
    Open();
    Window->Lista->SetChecked(1, true);
    Window->SaveParams(QStringLiteral("rossz"));
    EXPECT_EQ(Db.Value(QStringLiteral("select COMVAL from HOTPRM where COMNAM = 'Lista'")), QStringLiteral("1,"));
    // The stored ticks are made unreadable by hand.
    Db.Exec(QStringLiteral("update HOTPRM set COMVAL = '1,x,' where COMNAM = 'Lista'"));
    Window->Lista->SetChecked(0, true);
    Window->Lista->SetChecked(1, false);
    Window->Lista->SetChecked(2, true);

    Choose(0);
    // The conversion error appears as a message box. It is cleared so TearDown's check passes, and
    // the ticks set before the choice remain.
    EXPECT_EQ(Boxes.Texts().join(u'|').toStdString(), "'x' is not a valid integer value.");
    Boxes.Clear();
    EXPECT_TRUE(Window->Lista->Checked(0));
    EXPECT_FALSE(Window->Lista->Checked(1));
    EXPECT_TRUE(Window->Lista->Checked(2));
    EXPECT_EQ(Rows(QStringLiteral("PARNAM = 'ROSSZ' and COMNAM = 'Lista'")), 1);
}

TEST_F(MVParamFormTest, ReopenedWindowListsTheStoredNamesAndLoadsTheAutomaticSet)
{
    Open();
    Window->Nev->SetText(QStringLiteral("Zoltán"));
    Window->SaveParams(QStringLiteral("zeta"));
    Window->Nev->SetText(QStringLiteral("Ádám"));
    Window->SaveParams(QStringLiteral("alfa"));
    Window->SaveParams(QStringLiteral("Éves"));

    // A new window reads the stored, upper-cased names. "Zeta" still matches ZETA and loads
    // "Zoltán", yet no set is selected in the combo.
    Window.reset(TForm::Create<ListaParam>());
    Window->AutoLoadParam = QStringLiteral("Zeta");
    Window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->IsFirstActivate && Window->isEnabled(); }));
    // An accented letter sorts with its plain one, not after Z.
    EXPECT_EQ(Items(*Window->ParamCombo), QStringList({"ALFA", "ÉVES", "ZETA"}));
    EXPECT_EQ(Window->ParamCombo->currentIndex(), -1);
    EXPECT_TRUE(Window->ParamCombo->isEnabled());
    EXPECT_EQ(Window->Nev->Text(), QStringLiteral("Zoltán"));

    Window->SaveParams(QStringLiteral("árak"));
    Window->SaveParams(QStringLiteral("bér"));
    // Names saved this session keep their case and are sorted in with the stored ones, ignoring
    // case and accents.
    EXPECT_EQ(Items(*Window->ParamCombo), QStringList({"ALFA", "árak", "bér", "ÉVES", "ZETA"}));
}

TEST_F(MVParamFormTest, DelAsksAndDeletesTheChosenSet)
{
    Open();
    Window->Nev->SetText(QStringLiteral("x"));
    Window->SaveParams(QStringLiteral("Egy 'e'"));
    Window->SaveParams(QStringLiteral("kettő"));
    // Opening again replaces the window, so the combo lists the stored names, upper-cased as
    // "KETTŐ" shows.
    Open();
    const QString sets = QStringLiteral("select count(distinct PARNAM) from HOTPRM");

    // No set chosen: nothing is asked or deleted.
    PressDel();
    // With no set chosen, Delete asks nothing and leaves both sets.
    EXPECT_EQ(Db.Value(sets), QStringLiteral("2"));

    // No keeps the set.
    Window->ParamCombo->setCurrentIndex(0);
    QString asked;
    AnswerModal<TMVCopizhatoMsgDlg>([&asked](TMVCopizhatoMsgDlg &dialog) {
        asked = dialog.CopyText();
        // The question dialog is answered through its button named "No".
        dialog.findChild<TButton *>(QStringLiteral("No"))->Click();
    });
    PressDel();
    EXPECT_TRUE(asked.contains(QStringLiteral("Biztos a törlésben?")));
    EXPECT_EQ(Db.Value(sets), QStringLiteral("2"));

    // Yes deletes it under the name as typed this session.
    AnswerModal<TMVCopizhatoMsgDlg>(
        [](TMVCopizhatoMsgDlg &dialog) { dialog.findChild<TButton *>(QStringLiteral("Yes"))->Click(); });
    PressDel();
    // Deleting removes every row of the set; the doubled quote matches the stored "EGY 'E'".
    EXPECT_EQ(Rows(QStringLiteral("PARNAM = 'EGY ''E'''")), 0);
    EXPECT_EQ(Items(*Window->ParamCombo), QStringList{QStringLiteral("KETTŐ")});
    EXPECT_TRUE(Window->ParamCombo->isEnabled());

    Window->ParamCombo->setCurrentIndex(0);
    AnswerModal<TMVCopizhatoMsgDlg>(
        [](TMVCopizhatoMsgDlg &dialog) { dialog.findChild<TButton *>(QStringLiteral("Yes"))->Click(); });
    PressDel();
    // "1 = 1" counts all rows; deleting the last set empties the table and disables the combo.
    EXPECT_EQ(Rows(QStringLiteral("1 = 1")), 0);
    EXPECT_FALSE(Window->ParamCombo->isEnabled());
}

TEST_F(MVParamFormTest, UserWithoutTheHighestRightCannotSave)
{
    Window.reset(TForm::Create<ListaParam>());
    // Set before show, since the right is checked when the window opens.
    Window->MaxJogosultsag = 0;
    Window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Window->IsFirstActivate && Window->isEnabled(); }));
    EXPECT_FALSE(Window->Parammentes->isEnabled());
}

TEST_F(MVParamFormTest, Ver10DesignedShowsAndHidesTheTitleBar)
{
    Open();
    for (bool shown : {true, false}) {
        Window->SetVer10Designed(shown);
        EXPECT_EQ(Window->Ver10Designed(), shown);
        // The three title images follow the setting both ways.
        for (TImage *image : {Window->ILeft, Window->iCenter, Window->IRight})
            EXPECT_EQ(image->isVisible(), shown);
    }
}

TEST_F(MVParamFormTest, FastPrintingPrintsOnceAndClosesWithTheList)
{
    Window.reset(TForm::Create<ListaParam>());
    // With FastPrinting set before show, the window clicks its print button once by itself.
    Window->FastPrinting = true;
    Window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window->Prints == 1; }));
    Window->Reprint = true;
    // A reprint answer keeps the window open but does not print again; without it, the release of
    // the list closes the window.
    Window->AfterChildReleased(QStringLiteral("LISTA"));
    EXPECT_TRUE(Window->isVisible());
    Window->Reprint = false;
    Window->AfterChildReleased(QStringLiteral("LISTA"));
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->Prints, 1);
}

TEST_F(MVParamFormTest, WithoutFastPrintingNothingIsPrintedOrClosed)
{
    Open();
    // A short wait gives any queued print a chance to run before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(Window->Prints, 0);
    Window->AfterChildReleased(QStringLiteral("LISTA"));
    EXPECT_TRUE(Window->isVisible());
}

TEST(MVParamMentTest, OkNeedsANameThatIsNotBlank)
{
    InitGlobalTranslator();
    std::unique_ptr<TMVParamMent> dialog(TForm::Create<TMVParamMent>());
    EXPECT_EQ(dialog->Label1->Caption(), QStringLiteral("A paraméterek neve"));
    EXPECT_EQ(dialog->MVNTButton1->Caption(), QStringLiteral("Rendben"));
    EXPECT_EQ(dialog->MVNTButton2->Caption(), QStringLiteral("Mégsem"));
    // The name is capped at 20 characters. A name of only spaces keeps OK disabled, while spaces
    // around a letter are accepted.
    EXPECT_EQ(dialog->Save->lineEdit()->maxLength(), 20);
    EXPECT_FALSE(dialog->MVNTButton1->isEnabled());
    dialog->Save->setEditText(QStringLiteral("   "));
    EXPECT_FALSE(dialog->MVNTButton1->isEnabled());
    dialog->Save->setEditText(QStringLiteral(" a "));
    EXPECT_TRUE(dialog->MVNTButton1->isEnabled());
    // The click handlers set the modal result directly.
    dialog->MegsemButtonClick();
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    dialog->MentesButtonClick();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    // Without a fixture, translator and session are reset here.
    ResetGlobalTranslator();
    ResetSession();
}

// The dialog keeps its OK and cancel buttons out of sight; Enter and Esc answer them all the same.
TEST(MVParamMentTest, EscCancelsAndEnterSavesOnceANameIsTyped)
{
    InitGlobalTranslator();
    const struct {
        Qt::Key Key;
        const char *Name;
        int Result;
    } cases[] = {
        {Qt::Key_Escape, "", mrCancel},
        // Without a name the OK button is disabled: Enter saves nothing.
        {Qt::Key_Return, "", mrAbort},
        {Qt::Key_Return, "havi", mrOk},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TMVParamMent> dialog(TForm::Create<TMVParamMent>());
        AnswerModal<TMVParamMent>([&c](TMVParamMent &shown) {
            QLineEdit *edit = shown.Save->lineEdit();
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(c.Name));
            QTest::keyClick(edit, c.Key);
            // A key that closed nothing: the dialog is left another way.
            QTimer::singleShot(200, &shown, [&shown] { shown.SetModalResult(mrAbort); });
        });
        // Empty Enter returns mrAbort: only the fallback timer closed the dialog.
        EXPECT_EQ(dialog->ShowModal(), c.Result) << c.Key << c.Name;
        // The typed name remains in the combo after the dialog closes.
        EXPECT_EQ(dialog->Save->currentText(), QString::fromLatin1(c.Name));
    }
    GlobalTransl()->ListConst().Clear();
    ResetSession();
}

#include "MVParamFormTest.moc"
