/*
 * Tests the program's colour values and a range of its controls. Colours are integers with red in
 * the lowest byte, converted to and from QColor, and negative values stand for palette roles. The
 * gauge tests count paints through an event filter. They check that progress repaints at most once
 * per TGauge::PaintInterval even while the event loop never runs, and at once after a pause. The
 * rest check captions, check states, hints, status text, label auto-size, radio exclusivity,
 * spin-edit limits, and the labelled edit's label placement and double-clicks.
 */
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/controls/LabeledEdit.h"
#include "tallyport/platform/ui/controls/RadioButton.h"
#include "tallyport/platform/ui/controls/SpeedButton.h"
#include "tallyport/platform/ui/controls/SpinEdit.h"
#include "tallyport/platform/ui/graphics/Color.h"
#include "tallyport/platform/ui/panels/Gauge.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/Panel.h"
#include "tallyport/platform/ui/panels/StatusBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace tp;

TEST(ColorTest, ProgramColoursRoundTripThroughQColor)
{
    // Red sits in the lowest byte: 0x4D3E9A is red 0x9A, green 0x3E, blue 0x4D.
    EXPECT_EQ(ColorToQColor(0x4D3E9A), QColor(0x9A, 0x3E, 0x4D));
    EXPECT_EQ(QColorToColor(QColor(0x9A, 0x3E, 0x4D)), 0x4D3E9A);
    for (TColor c : {clBlack, clWhite, clRed, clBlue, clNavy, TColor(0xDAECF2), TColor(0xC3D6DF)})
        EXPECT_EQ(QColorToColor(ColorToQColor(c)), c) << std::hex << c;
    EXPECT_EQ(ColorToQColor(clRed), QColor(Qt::red));
    // System colours are negative and resolve through the application palette: clWindow to Base,
    // clHighlight to Highlight.
    EXPECT_LT(clBtnFace, 0);
    EXPECT_LT(clHighlight, 0);
    EXPECT_EQ(ColorToQColor(clWindow), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorToQColor(clHighlight), QApplication::palette().color(QPalette::Highlight));
}

TEST(ColorTest, BackgroundColourShowsInTheRenderedControl)
{
    TPanel panel;
    panel.resize(60, 30);
    panel.SetColor(0xDAECF2);
    EXPECT_EQ(panel.Color(), 0xDAECF2);
    // Grabbing renders the widget, so the middle pixel shows the background was really painted in
    // the set colour.
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(QColorToColor(image.pixelColor(30, 15)), 0xDAECF2);

    // A system colour is kept as given rather than as its resolved RGB.
    panel.SetColor(clBtnFace);
    EXPECT_EQ(panel.Color(), clBtnFace);

    TLabel label;
    label.SetFontColor(0x4D3E9A);
    label.SetFontBold(true);
    EXPECT_EQ(label.FontColor(), 0x4D3E9A);
    EXPECT_TRUE(label.FontBold());
}

TEST(ColorTest, ADisabledButtonDrawsItsTextInTheDisabledColour)
{
    TBitBtn button;
    const QColor disabled = button.palette().color(QPalette::Disabled, QPalette::ButtonText);
    button.SetFontColor(0x4D3E9A);
    EXPECT_EQ(button.FontColor(), 0x4D3E9A);
    // The font colour goes into the active and inactive button text, while the disabled role keeps
    // the palette's own colour.
    EXPECT_EQ(button.palette().color(QPalette::Inactive, QPalette::ButtonText), ColorToQColor(0x4D3E9A));
    EXPECT_EQ(button.palette().color(QPalette::Disabled, QPalette::ButtonText), disabled);
    // The colour set stays the control's font colour while it is disabled.
    button.setEnabled(false);
    EXPECT_EQ(button.FontColor(), 0x4D3E9A);
}

namespace {

// The gauge's paints and the percentage each one showed.
struct GaugePaints : QObject {
    // The percentage the gauge reported when each paint event arrived.
    QList<int> Percents;
    // Milliseconds since construction at each paint, used to measure the gaps between paints.
    QList<qint64> Times;
    QElapsedTimer Clock;
    explicit GaugePaints(TGauge &gauge) : Gauge(gauge)
    {
        Clock.start();
        gauge.installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            Percents.append(Gauge.PercentDone());
            Times.append(Clock.elapsed());
        }
        // Returning false lets the gauge paint as usual; the filter only watches.
        return false;
    }
    TGauge &Gauge;
};

} // namespace

TEST(GaugeTest, ARunThatKeepsTheLoopWaitingSeesTheGaugeMoveAtTimes)
{
    TGauge gauge;
    gauge.resize(200, 20);
    gauge.SetMaxValue(10000);
    gauge.show();
    QApplication::processEvents();
    GaugePaints paints(gauge);
    // A run of about 400 ms advancing the gauge row by row, never running the message loop.
    QElapsedTimer run;
    run.start();
    for (int i = 1; i <= 10000; ++i) {
        // Busy-waits until i * 40 µs have passed, so the 10000 steps take about 400 ms with no
        // events processed.
        while (run.nsecsElapsed() < i * 40000LL) {
        }
        gauge.AddProgress(1);
    }
    const qint64 elapsed = run.elapsed();
    EXPECT_EQ(gauge.PercentDone(), 100);
    // It moved while the run went on, but was painted far less often than the percentage changed.
    ASSERT_GE(paints.Percents.size(), 3);
    // At most one paint per PaintInterval over the run, with 2 to spare for the first paint and
    // rounding.
    EXPECT_LE(paints.Percents.size(), elapsed / TGauge::PaintInterval + 2);
    // A change that shows is painted once a screen frame has passed: some 25
    // paints in these 400 ms, not the few of a slower rule.
    EXPECT_GE(paints.Percents.size(), 10);
    EXPECT_GT(paints.Percents[1], paints.Percents[0]);
    qint64 shortestGap = elapsed;
    for (qsizetype i = 1; i < paints.Times.size(); ++i)
        shortestGap = std::min(shortestGap, paints.Times[i] - paints.Times[i - 1]);
    // The 1 ms of slack allows for elapsed() counting whole milliseconds.
    EXPECT_GE(shortestGap, TGauge::PaintInterval - 1);
    // The loop running again paints the last value.
    QApplication::processEvents();
    EXPECT_EQ(paints.Percents.last(), 100);
}

TEST(GaugeTest, TheFirstChangeAfterAPauseIsPaintedAtOnce)
{
    TGauge gauge;
    gauge.resize(200, 20);
    gauge.SetMinValue(0);
    gauge.SetMaxValue(0);
    gauge.show();
    QApplication::processEvents();
    // Waiting past PaintInterval makes the next change the first after a pause.
    QTest::qWait(TGauge::PaintInterval + 10);
    GaugePaints paints(gauge);
    gauge.SetMaxValue(4);
    gauge.AddProgress(1);
    // One paint before any event processing: the change was painted at once.
    ASSERT_EQ(paints.Percents.size(), 1);
    EXPECT_EQ(gauge.PercentDone(), 25);
    gauge.SetProgress(9);
    // Progress past the maximum is capped: 9 of 4 shows as 100 percent.
    EXPECT_EQ(gauge.PercentDone(), 100);
    // A hidden gauge follows its values without painting.
    gauge.hide();
    QTest::qWait(TGauge::PaintInterval + 10);
    gauge.SetProgress(1);
    QApplication::processEvents();
    // Still the one paint from before: the hidden gauge did not paint, even once the loop ran.
    EXPECT_EQ(paints.Percents.size(), 1);

    // Half done: the left half is filled, the right half is not.
    gauge.SetProgress(2);
    const QImage image = gauge.grab().toImage();
    // 2 of 4 is 50 percent, so x = 50 of the 200 pixels falls in the Highlight fill and x = 150 in
    // the white rest.
    EXPECT_EQ(image.pixelColor(50, 3), gauge.palette().color(QPalette::Highlight));
    EXPECT_EQ(image.pixelColor(150, 3), ColorToQColor(clWhite));
}

TEST(ControlsTest, CaptionsChecksAndStatusText)
{
    QWidget page;
    TCheckBox &check = *new TCheckBox(&page);
    check.SetCaption(QString::fromUtf8("Törtidőszak"));
    check.SetChecked(true);
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(check.Caption(), QString::fromUtf8("Törtidőszak"));
    // The own flag, apart from the window being on the screen.
    EXPECT_TRUE(check.Visible());
    check.SetVisible(false);
    EXPECT_FALSE(check.Visible());

    TBitBtn start;
    start.SetCaption(QString::fromUtf8("EXPORTÁLÁS INDÍTÁSA"));
    int clicks = 0;
    QObject::connect(&start, &QPushButton::clicked, [&] { ++clicks; });
    start.Click();
    EXPECT_EQ(clicks, 1);
    // TBitBtn counts as a tp::TButton for Qt's inherits(), so code checking for TButton treats it
    // as one.
    EXPECT_TRUE(start.inherits("tp::TButton"));

    TSpeedButton exit;
    exit.SetHint(QString::fromUtf8("Kilép"));
    EXPECT_EQ(exit.Hint(), QString::fromUtf8("Kilép"));

    TLabel label;
    label.SetCaption("<b>A & B</b>");
    // The caption is shown as plain text, so the markup and the ampersand appear as typed.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);

    TStatusBar status;
    status.SetSimpleText("kész");
    EXPECT_EQ(status.SimpleText(), "kész");
}

TEST(ControlsTest, AnAutoSizedLabelFollowsItsCaption)
{
    TLabel fixed;
    fixed.resize(10, 10);
    fixed.SetCaption("Egy hosszabb felirat");
    // Without auto-size the label keeps its width whatever the caption.
    EXPECT_EQ(fixed.width(), 10);

    TLabel label;
    label.SetCaption("Név:");
    label.SetAutoSize(true);
    const int shortWidth = label.width();
    // Auto-size sets the label to its size hint now and again after each caption change.
    EXPECT_EQ(label.size(), label.sizeHint());
    label.SetCaption("Felhasználó neve:");
    EXPECT_GT(label.width(), shortWidth);
    EXPECT_EQ(label.size(), label.sizeHint());
}

TEST(ControlsTest, ClearingTheChosenRadioButtonLeavesTheGroupWithoutAChoice)
{
    QWidget parent;
    tp::TRadioButton first(&parent);
    tp::TRadioButton second(&parent);
    first.SetChecked(true);
    second.SetChecked(true);
    // Checking the second button clears the first, as the buttons exclude each other.
    EXPECT_FALSE(first.Checked());
    second.SetChecked(false);
    EXPECT_FALSE(first.Checked());
    // Unchecking the chosen button leaves both cleared.
    EXPECT_FALSE(second.Checked());
    // The buttons still exclude each other afterwards.
    first.SetChecked(true);
    second.Click();
    EXPECT_FALSE(first.Checked());
    EXPECT_TRUE(second.Checked());
}

TEST(ControlsTest, SpinEditStartsWithoutLimits)
{
    tp::TSpinEdit spin;
    spin.SetValue(-100000);
    // No limits at first, so a large negative value is kept.
    EXPECT_EQ(spin.Value(), -100000);
    spin.SetMaxValue(10);
    spin.SetValue(20);
    // Once a maximum is set, a value above it is clamped to 10.
    EXPECT_EQ(spin.Value(), 10);
}

TEST(ControlsTest, LabeledEditKeepsItsLabelAboveAndAnswersDoubleClicks)
{
    QWidget parent;
    parent.resize(300, 200);
    auto *edit = new tp::TLabeledEdit(&parent);
    edit->EditLabel()->SetCaption(QStringLiteral("Mappa:"));
    edit->setGeometry(10, 60, 200, 22);
    parent.show();
    EXPECT_EQ(edit->EditLabel()->x(), 10);
    // The label sits above the edit at its left edge, its bottom above the edit's top at y = 60.
    EXPECT_LT(edit->EditLabel()->geometry().bottom(), 60);
    EXPECT_TRUE(edit->EditLabel()->isVisible());
    edit->move(20, 100);
    // Moving the edit moves the label with it.
    EXPECT_EQ(edit->EditLabel()->x(), 20);
    EXPECT_LT(edit->EditLabel()->geometry().bottom(), 100);
    int clicks = 0;
    edit->OnDblClick = [&clicks] { ++clicks; };
    QTest::mouseDClick(edit, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Only the left button double-clicks.
    QTest::mouseDClick(edit, Qt::RightButton);
    QTest::mouseDClick(edit, Qt::MiddleButton);
    EXPECT_EQ(clicks, 1);
    edit->hide();
    // Hiding the edit hides its label too.
    EXPECT_FALSE(edit->EditLabel()->isVisible());
}
