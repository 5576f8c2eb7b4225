#include "tallyport/core/BooleanWords.h"
#include "tallyport/core/CoreUnits.h"
#include "tallyport/core/MVDateSetting.h"
#include "tallyport/platform/rtl/FormatSettings.h"
#include "tallyport/platform/rtl/ScopeGuard.h"
#include "tallyport/platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct TState {
    std::vector<QString> Trues = TrueBoolStrs();
    std::vector<QString> Falses = FalseBoolStrs();
    TFormatSettings Format = FormatSettings();
};

// Taken by the test program's first code, before its main: what the loaded
// libraries have set up by then, without a call of the program's own.
const TState AtStart;

std::string S(const QString &text)
{
    return text.toStdString();
}

} // namespace

TEST(CoreUnits, TheWordsAndTheDateFormatAreInForceBeforeTheProgramsCode)
{
    const std::vector<QString> trues{"True", "True", "T", "Igen", "I", "Yes", "Y"};
    const std::vector<QString> falses{"False", "False", "F", "Nem", "N", "No", "N"};
    EXPECT_EQ(AtStart.Trues, trues);
    EXPECT_EQ(AtStart.Falses, falses);
    EXPECT_EQ(AtStart.Format.DateSeparator, u'.');
    EXPECT_EQ(S(AtStart.Format.ShortDateFormat), "yyyy/MM/dd/");
    EXPECT_EQ(S(AtStart.Format.LongDateFormat), "yyyy/ MMMM d/");
}

TEST(CoreUnits, AStartCalledByTheProgramKeepsWhatTheProgramSet)
{
    const TState before;
    TScopeGuard restore([&before] {
        TrueBoolStrs() = before.Trues;
        FalseBoolStrs() = before.Falses;
        FormatSettings() = before.Format;
    });
    // The exporter's own date format, the translated pair first and a pair of
    // the program's own in place of Yes/No.
    TFormatSettings &fs = FormatSettings();
    fs.ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    fs.LongDateFormat = QStringLiteral("yyyy.mm.dd.");
    SetBoolPair(TBooleanHelper::btDefault, QStringLiteral("Igaz"), QStringLiteral("Hamis"));
    SetBoolPair(TBooleanHelper::btYesNo, QStringLiteral("Ja"), QStringLiteral("Nein"));
    const TState set;

    InitializeCoreUnits();
    InitializeCoreUnits();
    EXPECT_EQ(TrueBoolStrs(), set.Trues);
    EXPECT_EQ(FalseBoolStrs(), set.Falses);
    EXPECT_EQ(S(FormatSettings().ShortDateFormat), "yyyy.mm.dd.");
    EXPECT_EQ(S(FormatSettings().LongDateFormat), "yyyy.mm.dd.");
    EXPECT_TRUE(StrToBool(QStringLiteral("ja")));
    EXPECT_FALSE(StrToBool(QStringLiteral("hamis")));
}
