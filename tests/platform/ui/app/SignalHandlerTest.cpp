/*
 * Checks ConnectHandler, which hooks a handler to a widget's signal for the life of a context
 * object. An exception thrown by the handler is shown once in a message box while the button still
 * finishes its click. The handler may take fewer arguments than the signal, and the connection
 * ends with its context. The fixture lays out two grouped push buttons and a check box, records
 * each group click's id and every message box, and restores the application's startup state after
 * each test.
 */
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/app/SignalHandler.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunInLoop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

namespace {

class SignalHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application().SetTitle(QStringLiteral("Próba"));
        auto *row = new QHBoxLayout(&Window);
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(First), static_cast<QAbstractButton *>(Second),
                                        static_cast<QAbstractButton *>(Check)})
            row->addWidget(button);
        // Ids 1 and 2 land in Ids, showing which button's click reached the group.
        Group.addButton(First, 1);
        Group.addButton(Second, 2);
        QObject::connect(&Group, &QButtonGroup::idClicked, &Window, [this](int id) { Ids.append(id); });
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    // The title set in SetUp is application-wide, so it is put back for later tests.
    void TearDown() override { Application().RestoreStartupState(); }

    tptest::MessageBoxRecorder Boxes;
    QWidget Window;
    QPushButton *First = new QPushButton(QStringLiteral("Első"), &Window);
    QPushButton *Second = new QPushButton(QStringLiteral("Második"), &Window);
    QCheckBox *Check = new QCheckBox(QStringLiteral("Jelölő"), &Window);
    QButtonGroup Group;
    QList<int> Ids;
};

} // namespace

TEST_F(SignalHandlerTest, AFailingClickHandlerLetsTheButtonFinishItsClickAndShowsTheErrorOnce)
{
    ConnectHandler(First, &QAbstractButton::clicked, &Window, [] { throw Exception(QStringLiteral("Nem sikerült")); });
    ASSERT_TRUE(tptest::RunInLoop([this] { QTest::mouseClick(First, Qt::LeftButton); }));
    // The exception's message is shown with a full stop added.
    EXPECT_EQ(Boxes.Texts(), QStringList({"Nem sikerült."}));
    // The button's own work after clicked went on: its group told of the click.
    EXPECT_EQ(Ids, QList<int>({1}));
    // The release was handled to its end: no button is held, and the next click counts.
    EXPECT_FALSE(First->isDown());
    // Qt no longer sees a held button after the handler threw, so the next click is not lost.
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    ASSERT_TRUE(tptest::RunInLoop([this] { QTest::mouseClick(Second, Qt::LeftButton); }));
    EXPECT_EQ(Ids, QList<int>({1, 2}));
    // Still one box: only the throwing handler raises one.
    EXPECT_EQ(Boxes.Count(), 1);
}

TEST_F(SignalHandlerTest, TheHandlerTakesAsManyOfTheSignalsArgumentsAsItWants)
{
    QList<bool> states;
    int bare = 0;
    ConnectHandler(Check, &QAbstractButton::toggled, &Window, [&](bool on) { states.append(on); });
    // Two handlers on one signal, one taking the bool and one taking nothing; both run on each
    // toggle.
    ConnectHandler(Check, &QAbstractButton::toggled, &Window, [&] { ++bare; });
    ASSERT_TRUE(tptest::RunInLoop([this] {
        QTest::mouseClick(Check, Qt::LeftButton);
        QTest::mouseClick(Check, Qt::LeftButton);
    }));
    EXPECT_EQ(states, QList<bool>({true, false}));
    EXPECT_EQ(bare, 2);
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(SignalHandlerTest, TheConnectionEndsWithItsContext)
{
    int clicks = 0;
    {
        QObject context;
        ConnectHandler(First, &QAbstractButton::clicked, &context, [&] { ++clicks; });
        ASSERT_TRUE(tptest::RunInLoop([this] { QTest::mouseClick(First, Qt::LeftButton); }));
    }
    // The context is destroyed by now, so this click reaches no handler and clicks stays 1.
    ASSERT_TRUE(tptest::RunInLoop([this] { QTest::mouseClick(First, Qt::LeftButton); }));
    EXPECT_EQ(clicks, 1);
}
