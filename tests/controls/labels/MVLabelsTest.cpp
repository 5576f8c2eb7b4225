/*
 * Checks three label controls: the system label whose caption comes from its type, the date-format
 * choice shared by TMVLabel and TMVDBText, and the linking of a TMVLabel to a TMVDBText. The
 * system-label tests fix the clock, the key-text routine and the format settings, and a scope
 * guard restores all three. The linking tests build both controls on one form, because the link
 * renames the label by the linked control's name and needs the form's other names to check for
 * clashes. Properties are also set by name through Qt's meta-object system, which a translator
 * relies on.
 */
#include "tallyport/controls/labels/MVDBText.h"
#include "tallyport/controls/labels/MVLabel.h"
#include "tallyport/controls/labels/MVSysLabel.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/Exceptions.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/KeyText.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/ui/app/Form.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

using namespace tp;

TEST(MVSysLabelTest, CaptionAndAlignmentByType)
{
    // The fixed clock makes the captions predictable. The key-text routine turns only Y20_OLD into
    // a page label and returns every other key unchanged.
    SetClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4)); });
    SetKeyTextRoutine([](const QString &key) { return key == "Y20_OLD" ? QStringLiteral("Oldal:") : key; });
    // The guard runs even when an assertion fails partway through, so no later test sees the fixed
    // clock or the changed formats.
    const TScopeGuard restore([] {
        SetClock({});
        SetKeyTextRoutine({});
        RestoreStartupFormatSettings();
    });
    // These formats use the library's own patterns, in which "mm" in a date is the month and "nn"
    // in a time is the minutes.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    FormatSettings().LongTimeFormat = QStringLiteral("hh:nn:ss");
    FormatSettings().DateSeparator = QLatin1Char('.');
    FormatSettings().TimeSeparator = QLatin1Char(':');

    const struct {
        TMVSysLabel::TLabelTypes type;
        Qt::Alignment alignment;
        const char *caption;
    } cases[] = {
        {TMVSysLabel::ltDate, Qt::AlignLeft, "2026.03.05."},
        {TMVSysLabel::ltTime, Qt::AlignLeft, "09:07:04"},
        {TMVSysLabel::ltDateTime, Qt::AlignLeft, "2026.03.05. 09:07:04"},
        {TMVSysLabel::ltPageNumber, Qt::AlignRight, "Oldal:"},
        {TMVSysLabel::ltReportTitle, Qt::AlignLeft, "ReportTitle"},
        {TMVSysLabel::ltWinNum, Qt::AlignRight, "XXX 999"},
        {TMVSysLabel::ltCounter, Qt::AlignRight, "1."},
    };
    // A new label is of type ltDate and already has its caption. Each SetSysLabelType below
    // changes both the caption and the horizontal alignment.
    TMVSysLabel label;
    EXPECT_EQ(label.SysLabelType(), TMVSysLabel::ltDate);
    EXPECT_EQ(label.Caption(), "2026.03.05.");
    for (const auto &c : cases) {
        label.SetSysLabelType(c.type);
        EXPECT_EQ(label.alignment() & Qt::AlignHorizontal_Mask, c.alignment) << c.caption;
        EXPECT_EQ(label.Caption(), QString::fromLatin1(c.caption));
    }
}

TEST(MVSysLabelTest, LoadedShowsTheValueOfLoadTimeAndTheTypeIsReachedByName)
{
    QDateTime now(QDate(2026, 3, 5), QTime(9, 7, 4));
    SetClock([&now] { return now; });
    const TScopeGuard restore([] { SetClock({}); });
    TMVSysLabel label;
    // The property is set with the enumerator's name as a string, which Qt converts to the enum
    // value.
    ASSERT_TRUE(label.setProperty("SysLabelType", QStringLiteral("ltTime")));
    const QString before = label.Caption();
    now = now.addSecs(3600);
    // The caption is fixed when it is set. Loaded recomputes it from the clock, now one hour
    // later.
    label.Loaded();
    EXPECT_NE(label.Caption(), before);
    EXPECT_EQ(label.Caption(), FormatDateTime(QStringLiteral("tt"), Now()));
    // The translator reads the type by its name and writes the caption.
    const QMetaProperty type = label.metaObject()->property(label.metaObject()->indexOfProperty("SysLabelType"));
    // Reading the property back and mapping it through its enumerator must give the name, so the
    // type round-trips by name.
    EXPECT_STREQ(type.enumerator().valueToKey(type.read(&label).toInt()), "ltTime");
    EXPECT_TRUE(label.setProperty("Caption", QStringLiteral("Page")));
    EXPECT_EQ(label.Caption(), "Page");
}

// Each choice sets the display format of both kinds of label, and Standard clears it to an empty
// string.
TEST(MVDateFormatTest, TheChoiceSetsTheDisplayFormatOnlyWhenItChanges)
{
    const struct {
        TMVDateFormatType format;
        const char *disFormat;
    } cases[] = {
        {TMVDateFormatType::YY_MM_DD, "YY.MM.DD"},     {TMVDateFormatType::YYYY_MM_DD, "YYYY.MM.DD"},
        {TMVDateFormatType::DD_MM_YYYY, "DD.MM.YYYY"}, {TMVDateFormatType::MM_DD_YYYY, "MM.DD.YYYY"},
        {TMVDateFormatType::Standard, ""},
    };
    TMVLabel label;
    TMVDBText text;
    for (const auto &c : cases) {
        label.SetDateFormat(c.format);
        text.SetDateFormat(c.format);
        EXPECT_EQ(label.DisFormat(), QString::fromLatin1(c.disFormat));
        EXPECT_EQ(text.DisFormat(), QString::fromLatin1(c.disFormat));
    }
    label.SetDateFormat(TMVDateFormatType::DD_MM_YYYY);
    label.SetDisFormat(QStringLiteral("DD/MM"));
    // Choosing the same format again changes nothing, so a display format set by hand survives.
    label.SetDateFormat(TMVDateFormatType::DD_MM_YYYY);
    EXPECT_EQ(label.DisFormat(), "DD/MM");
}

namespace {

class MVLabelLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The linked control gets distinct geometry, alignment, currency flag, colours, tooltip
        // and tag, so that each copied value can be told apart from its default.
        Kod = MakeControl<TMVDBText>(&Form, &Form, "KOD");
        Kod->setGeometry(100, 40, 80, 16);
        Kod->setAlignment(Qt::AlignRight);
        Kod->SetCurrency(true);
        Kod->SetColor(0x00FFEE);
        Kod->SetFontColor(clNavy);
        Kod->setToolTip(QStringLiteral("Kód"));
        Kod->SetTag(7);
        Label = MakeControl<TMVLabel>(&Form, &Form, "Label1");
        Label->setGeometry(0, 10, 40, 16);
    }

    TForm Form;
    TMVDBText *Kod = nullptr;
    TMVLabel *Label = nullptr;
};

} // namespace

// Funct "TITLE" makes a title. The label is renamed to the linked name plus "_T" and keeps its own
// y and width. Its x is the linked centre minus half its own width: 100 + 80/2 - 40/2 = 120. It
// copies the tooltip, tag and colours, but not bold or currency.
TEST_F(MVLabelLinkTest, ATitleIsCentredOverTheLinkedLabelAndNamedAfterIt)
{
    Label->SetFunct(QStringLiteral("TITLE"));
    Label->SetLinkLabel(Kod);
    EXPECT_EQ(Label->Name(), "KOD_T");
    EXPECT_EQ(Label->x(), 100 + 40 - 20);
    EXPECT_EQ(Label->y(), 10);
    EXPECT_EQ(Label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Label->toolTip(), "Kód");
    EXPECT_EQ(Label->Tag(), 7);
    EXPECT_EQ(Label->Color(), 0x00FFEE);
    EXPECT_EQ(Label->FontColor(), clNavy);
    EXPECT_FALSE(Label->FontBold());
    EXPECT_FALSE(Label->Currency());
}

TEST_F(MVLabelLinkTest, AnyOtherFunctMakesABoldSummaryLabelAsWideAsTheLinkedOne)
{
    // Funct is compared case-sensitively, so "title" is not a title. It gives the "_S" summary
    // form, which takes the linked control's x, width and alignment and keeps its own y and
    // height.
    Label->SetFunct(QStringLiteral("title"));
    Label->SetLinkLabel(Kod);
    EXPECT_EQ(Label->Name(), "KOD_S");
    EXPECT_EQ(Label->geometry(), QRect(100, 10, 80, 16));
    EXPECT_EQ(Label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(Label->Currency());
    EXPECT_TRUE(Label->FontBold());
    EXPECT_FALSE(Label->AutoSize());
}

TEST_F(MVLabelLinkTest, ATakenNameOrAnEmptyFunctLeavesTheNameAndSelfIsRefused)
{
    // A control already named KOD_S blocks the rename, but the label still becomes bold.
    MakeControl<TMVLabel>(&Form, &Form, "KOD_S");
    Label->SetFunct(QStringLiteral("SUM"));
    Label->SetLinkLabel(Kod);
    EXPECT_EQ(Label->Name(), "Label1");
    EXPECT_TRUE(Label->FontBold());

    auto *plain = MakeControl<TMVLabel>(&Form, &Form, "Plain");
    plain->SetLinkLabel(Kod);
    EXPECT_EQ(plain->LinkLabel(), Kod);
    EXPECT_EQ(plain->Name(), "Plain");

    // Linking a label to itself throws and keeps the earlier link.
    EXPECT_THROW(plain->SetLinkLabel(plain), Exception);
    EXPECT_EQ(plain->LinkLabel(), Kod);
    delete Kod;
    EXPECT_EQ(plain->LinkLabel(), nullptr) << "the link goes with the linked label";
}

TEST(MVLabelTest, CaptionAndFunctAreReachedByName)
{
    TMVLabel label;
    TMVDBText text;
    EXPECT_TRUE(label.setProperty("Caption", QStringLiteral("Összesen")));
    EXPECT_TRUE(label.setProperty("Funct", QStringLiteral("TITLE")));
    EXPECT_TRUE(text.setProperty("Funct", QStringLiteral("SUM")));
    EXPECT_EQ(label.Caption(), "Összesen");
    EXPECT_EQ(label.Funct(), "TITLE");
    EXPECT_EQ(text.Funct(), "SUM");
}
