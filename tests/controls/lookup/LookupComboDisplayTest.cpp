/*
 * Checks how a lookup combo bound to a person's CITY field shares the Return, Escape, wheel and
 * focus keys with the window around it. SetUp builds the window with the combo, an edit and the
 * default and cancel buttons, then waits until the window is active and the combo has focus. Key
 * and wheel routing depend on both, so without the waits a test could see keys reach nothing. The
 * click counters tell whether Return or Escape went to a window button or stayed in the combo.
 * City() reads the bound field, and the recorder shows whether any message box came up.
 */
#include "controls/support/LookupFixture.h"

#include "tallyport/controls/lookup/PopupDataListEx.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/Edit.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

using namespace tp;

namespace {

// A window with a lookup combo bound to a person's city, an edit, and the
// window's default (OK) and cancel buttons; on an X server, where the
// combo's list pops up and the window takes the keys.
class LookupComboKeysTest : public tptest::LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        FillCities(tptest::DefaultCities());
        // The single person starts with city key 3; every test measures its changes against this
        // value.
        AddPerson(1, 3);
        People.First();
        Window.resize(320, 200);
        Combo = new TXDBLookupComboBox(&Window);
        Combo->setGeometry(10, 10, 200, Combo->height());
        Combo->SetListSource(&CitySource);
        Combo->SetKeyField(QStringLiteral("ID"));
        Combo->SetListField(QStringLiteral("NAME"));
        Combo->SetDataSource(&PeopleSource);
        Combo->SetDataField(QStringLiteral("CITY"));
        Edit = new TEdit(&Window);
        Edit->move(10, 50);
        Ok = new TButton(&Window);
        Ok->SetCaption(QStringLiteral("OK"));
        Ok->SetDefault(true);
        Ok->setGeometry(10, 150, 80, 25);
        QObject::connect(Ok, &QPushButton::clicked, [this] { ++OkClicks; });
        Cancel = new TButton(&Window);
        Cancel->SetCaption(QStringLiteral("Mégsem"));
        Cancel->SetCancel(true);
        Cancel->setGeometry(100, 150, 80, 25);
        QObject::connect(Cancel, &QPushButton::clicked, [this] { ++CancelClicks; });
        Window.show();
        Window.activateWindow();
        // Keys from QTest reach only an active window, so the tests stop here rather than run
        // against a window that never activated.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        Combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); }));
    }

    // Reads the bound field itself, so "3" and "4" are city keys, not names, and a choice counts
    // only once it reaches the dataset.
    QString City() const { return People.FieldByName(QStringLiteral("CITY"))->AsString(); }

    TForm Window;
    TXDBLookupComboBox *Combo = nullptr;
    TEdit *Edit = nullptr;
    TButton *Ok = nullptr;
    TButton *Cancel = nullptr;
    int OkClicks = 0;
    int CancelClicks = 0;
    // Collects the texts of message boxes raised during a test; the tests expect it to stay empty
    // where no error should be reported.
    tptest::MessageBoxRecorder Boxes;
};

// A turn of the mouse wheel over the middle of a control, as the window
// system delivers it (unwanted, it goes on to the control's parents).
void Wheel(QWidget *over, int delta)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    // No pixel delta, and an angle delta of (0, delta): -120 is one notch downwards, 120 one notch
    // up.
    QWheelEvent wheel(at, over->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Delivered as QTest delivers keys: through the application's dispatch, kept spontaneous.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(over, &wheel);
}

} // namespace

TEST_F(LookupComboKeysTest, EnterAndEscWithoutAListAreTheWindowsButtons)
{
    // With the list closed, Return on the focused combo clicks the default button once and Escape
    // clicks the cancel button once.
    QTest::keyClick(Combo, Qt::Key_Return);
    EXPECT_EQ(OkClicks, 1);
    QTest::keyClick(Combo, Qt::Key_Escape);
    EXPECT_EQ(CancelClicks, 1);
    // Neither key touched the combo's value.
    EXPECT_EQ(Combo->KeyValue(), Variant(3));
}

TEST_F(LookupComboKeysTest, EnterAndEscWithTheListOpenAreTheCombos)
{
    // Alt+Down opens the list; the wait covers both the combo's flag and the popup widget actually
    // being shown.
    QTest::keyClick(Combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->ListVisible() && Combo->DataList()->isVisible(); }));
    QTest::keyClick(Combo, Qt::Key_Escape);
    // Escape with the list open closes only the list and does not reach the cancel button.
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(CancelClicks, 0);
    EXPECT_EQ(Combo->KeyValue(), Variant(3));

    QTest::keyClick(Combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->ListVisible(); }));
    // Down moves from key 3 to key 4 inside the open list; Return takes it into the field without
    // clicking OK or raising a message.
    QTest::keyClick(Combo, Qt::Key_Down);
    QTest::keyClick(Combo, Qt::Key_Return);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(OkClicks, 0);
    EXPECT_EQ(City(), "4");
    EXPECT_TRUE(Boxes.Texts().isEmpty());
}

TEST_F(LookupComboKeysTest, OnlyAFocusedComboTakesTheWheelOtherwiseWhatHoldsItScrolls)
{
    // The combo stands in a tall scrolled area.
    auto *area = new QScrollArea(&Window);
    area->setGeometry(220, 10, 90, 120);
    auto *content = new QWidget;
    content->resize(70, 600);
    area->setWidget(content);
    // Moving the combo into the scrolled content gives a wheel it refuses a parent that can
    // scroll.
    Combo->setParent(content);
    Combo->setGeometry(0, 10, 70, Combo->height());
    area->show();
    Combo->show();
    // Until the content is taller than the area the scroll bar has no range, and the scrolled
    // check below would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([area] { return area->verticalScrollBar()->maximum() > 0; }));
    Edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Edit->hasFocus(); }));

    // Unfocused, the combo ignores the notch: the key stays 3, the dataset stays in browse state
    // and the area scrolls instead.
    Wheel(Combo, -120);
    EXPECT_EQ(Combo->KeyValue(), Variant(3));
    EXPECT_EQ(People.State(), TDataSetState::dsBrowse);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);

    Combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); }));
    // Focused, one notch down steps to the next key, 4, and writes it into the field.
    Wheel(Combo, -120);
    EXPECT_EQ(Combo->KeyValue(), Variant(4));
    EXPECT_EQ(City(), "4");
}

TEST_F(LookupComboKeysTest, AComboOnADatasetThatCannotBeModifiedEditsNothingAndRaisesNothing)
{
    // With the dataset read-only, each of the following inputs is tried in turn: Down, a wheel
    // notch, keypad asterisk and typed text.
    People.SetReadOnly(true);
    EXPECT_FALSE(Combo->CanEditKey());
    QTest::keyClick(Combo, Qt::Key_Down);
    Wheel(Combo, -120);
    QTest::keyClick(Combo, Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClicks(Combo, QStringLiteral("sz"));
    // The list opens by click, read-only; a choice there changes nothing.
    QTest::mouseClick(Combo, Qt::LeftButton, {}, QPoint(Combo->width() - 5, Combo->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->ListVisible(); }));
    TPopupDataListEx *list = Combo->DataList();
    // A click near the bottom of the list picks a row other than the current one; the short wait
    // lets the list close.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->height() - 8));
    QTest::qWait(50);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(People.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(City(), "3");
    EXPECT_EQ(Combo->KeyValue(), Variant(3)) << "the combo shows what the field holds";
    EXPECT_TRUE(Boxes.Texts().isEmpty()) << Boxes.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(LookupComboKeysTest, TheFocusLeavesAComboWhoseListIsOpen)
{
    // Closing the list as the focus goes must not take the focus back.
    const struct {
        const char *Name;
        std::function<void()> Leave;
    } cases[] = {
        {"Tab", [this] { QTest::keyClick(Combo, Qt::Key_Tab); }},
        {"focus set by the window", [this] { Edit->setFocus(); }},
    };
    for (const auto &c : cases) {
        Combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); })) << c.Name;
        QTest::keyClick(Combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->ListVisible(); })) << c.Name;
        // Down only moves the highlight in the list; leaving without Return must keep city 3.
        QTest::keyClick(Combo, Qt::Key_Down);
        c.Leave();
        QTest::qWait(20);
        EXPECT_FALSE(Combo->ListVisible()) << c.Name;
        // Both ways of leaving must end with focus on the edit, so the list closing must not pull
        // the focus back to the combo.
        EXPECT_EQ(QApplication::focusWidget(), Edit) << c.Name;
        EXPECT_EQ(City(), "3") << c.Name;
    }
    // A choice in the list of a combo that had no focus still gives it the focus.
    Edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Edit->hasFocus(); }));
    // Opens the list from code while the edit keeps the focus.
    Combo->DropDown();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->DataList()->isVisible(); }));
    TPopupDataListEx *list = Combo->DataList();
    // A y of 1 plus half a row height falls inside the first row, whose key is 1.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, 1 + list->GetRowHeight() / 2));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); }));
    EXPECT_EQ(City(), "1");
}

TEST_F(LookupComboKeysTest, TheWheelOverTheOpenListStepsThroughIt)
{
    // The same steps run once with the wheel over the list and once over its scroll bar.
    for (const bool overScrollBar : {false, true}) {
        // The city is reset to 3 on each pass, because the first pass ends by choosing 4.
        People.Edit();
        People.FieldByName(QStringLiteral("CITY"))->SetValue(3);
        People.Post();
        QTest::keyClick(Combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->DataList()->isVisible(); }));
        TPopupDataListEx *list = Combo->DataList();
        QWidget *over = overScrollBar ? static_cast<QWidget *>(list->ScrollBar()) : list;
        // Two notches down and one up leave the list one row past where it opened. The scroll bar
        // shows this as position 2, and Return then takes key 4.
        Wheel(over, -120);
        Wheel(over, -120);
        Wheel(over, 120);
        EXPECT_TRUE(Combo->ListVisible()) << overScrollBar;
        EXPECT_EQ(City(), "3") << "nothing is chosen before the list closes";
        EXPECT_EQ(list->ScrollBar()->sliderPosition(), 2) << overScrollBar;
        QTest::keyClick(Combo, Qt::Key_Return);
        EXPECT_EQ(City(), "4") << overScrollBar;
    }
}
