#include "tallyport/platform/ui/app/Form.h"
#include "tallyport/platform/ui/controls/ComboBox.h"
#include "tallyport/platform/ui/controls/Edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

// The tests of this program run on an X server of their own: what offscreen Qt
// cannot show, a popup list and a window that takes the keyboard, works here.
TEST(WindowSystem, AComboBoxListPopsUpAndAShownWindowTakesTheKeys)
{
    TForm form;
    form.resize(300, 120);
    TComboBox &combo = *new TComboBox(&form);
    combo.addItems({QStringLiteral("Egy"), QStringLiteral("Kettő")});
    TEdit &edit = *new TEdit(&form);
    edit.move(0, 40);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), "abc");

    combo.showPopup();
    EXPECT_TRUE(QTest::qWaitFor([&combo] { return combo.view()->isVisible(); }));
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&combo] { return !combo.view()->isVisible(); }));
    EXPECT_EQ(combo.currentText(), "Kettő");
}
