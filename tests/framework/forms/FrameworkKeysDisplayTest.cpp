/*
 * Sends real key presses to a framework window on a live display. With the lookup list open, Esc
 * and Enter only close the list, and Enter also takes the highlighted row. With the list closed,
 * Esc reaches the window's exit button, which closes the window. The fixture fills an in-memory
 * data set with three cities and binds it through a data source to a lookup combo built in the
 * window's constructor. It then waits until the window is active and enabled, and focuses the
 * combo.
 */
#include "tallyport/controls/buttons/MVFunButton.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/framework/forms/MVForm.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "support/MessageBoxRecorder.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

// A framework window with its exit button and a lookup combo of three
// cities, on an X server: the window previews the keys, the combo's list pops up.
class FrameworkKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Cities.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Cities.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
        Cities.Open();
        // The IDs are given by pre-increment, so the three rows get keys 1, 2 and 3.
        int id = 0;
        for (const char *name : {"Aba", "Baja", "Bük"}) {
            Cities.Append();
            Cities.FieldByName(QStringLiteral("ID"))->SetValue(++id);
            Cities.FieldByName(QStringLiteral("NAME"))->SetValue(QString::fromUtf8(name));
            Cities.Post();
        }
        Source.SetDataSet(&Cities);

        Window = TForm::Create<TSampleWindow>(&Source);
        Combo = Window->findChild<TXDBLookupComboBox *>();
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
        // The window can be active before it is enabled, so input is only sent once it is enabled.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Window->isEnabled(); }));
        Combo->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->hasFocus(); }));
    }
    // Window is a QPointer, so if the Esc test already closed and freed the window this deletes
    // null, which does nothing.
    void TearDown() override { delete Window.data(); }

    // The window of the test: built in its constructor, as a framework window is.
    class TSampleWindow : public TMVForm {
    public:
        explicit TSampleWindow(TDataSource *cities)
        {
            resize(300, 200);
            auto *exit = MakeControl<TMVFunButton>(this, this, "KilepBtn");
            exit->SetButtonType(MVFunButtonTypes::Kilep);
            exit->move(200, 100);
            auto *combo = MakeControl<TXDBLookupComboBox>(this, this, "cbCity");
            combo->setGeometry(10, 10, 150, combo->height());
            combo->SetListSource(cities);
            combo->SetKeyField(QStringLiteral("ID"));
            combo->SetListField(QStringLiteral("NAME"));
            // Starts on key 1, the first row; in the test one Down in the open list moves to the
            // second row, key 2.
            combo->SetKeyValue(1);
        }
    };

    tptest::MessageBoxRecorder Boxes;
    TMemDataSet Cities;
    TDataSource Source;
    QPointer<TForm> Window;
    TXDBLookupComboBox *Combo = nullptr;
};

} // namespace

TEST_F(FrameworkKeysTest, EscWithTheListOpenClosesTheListNotTheWindow)
{
    // Alt+Down opens the combo's list.
    QTest::keyClick(Combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->ListVisible(); }));
    QTest::keyClick(Combo, Qt::Key_Escape);
    EXPECT_FALSE(Combo->ListVisible());
    // Gives the event loop time to deliver anything the Esc might have set off, before checking
    // the window survived.
    QTest::qWait(50);
    ASSERT_FALSE(Window.isNull());
    EXPECT_TRUE(Window->isVisible());

    // Enter with the list open chooses; the window stays.
    QTest::keyClick(Combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Combo->ListVisible(); }));
    QTest::keyClick(Combo, Qt::Key_Down);
    QTest::keyClick(Combo, Qt::Key_Return);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(Combo->KeyValue(), Variant(2));
    ASSERT_FALSE(Window.isNull());
    EXPECT_TRUE(Window->isVisible());

    // Without the list Esc is the window's: its exit button closes it.
    QTest::keyClick(Combo, Qt::Key_Escape);
    // Closing may only hide the window or may free it, so either outcome passes.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window.isNull() || !Window->isVisible(); }));
}
