#include "DrawHookCombo.h"
#include "PaintWatch.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "support/MessageBoxRecorder.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

// The open list of an owner-drawn data combo box draws its lines through the
// box: a failing line drawing fails the list's paint, shown once after it, as
// the box's own face does; the list stays open and works.
TEST(DBComboBoxList, AFailingLineDrawingShowsItsErrorOnceAfterTheListsPaint)
{
    Application().SetTitle(QStringLiteral("Próba"));
    tptest::MessageBoxRecorder boxes;
    QWidget form;
    form.resize(240, 80);
    auto *combo = new tptest::DrawHookCombo(&form);
    combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
    combo->SetItems({QStringLiteral("Aranyhal"), QStringLiteral("Barlang"), QStringLiteral("Csillag")});
    combo->setCurrentIndex(0);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    tptest::PaintWatch watch({combo->view()->viewport()}, boxes);
    bool failing = true;
    combo->OnDraw = [&](TOwnerDrawState state) {
        watch.Drawing();
        if (failing && !state.testFlag(TOwnerDrawStateFlag::odComboBoxEdit))
            throw Exception(QStringLiteral("A sor nem rajzolható"));
    };
    combo->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible() && watch.Paints() > 0; }, 10000));
    ASSERT_TRUE(watch.Paint(combo->view()->viewport(), 3));
    EXPECT_EQ(boxes.Texts(), QStringList({"A sor nem rajzolható."}));
    EXPECT_EQ(watch.ShownInsidePaints(), 0);

    failing = false;
    ASSERT_TRUE(watch.Paint(combo->view()->viewport(), 1));
    failing = true;
    ASSERT_TRUE(watch.Paint(combo->view()->viewport(), 1));
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(watch.ShownInsidePaints(), 0);

    // The list goes on working: it takes its keys.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, 10000));
    Application().RestoreStartupState();
}
