#include "core/CoreUnits.h"
#include "core/MVDateSetting.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

using namespace tp;

TEST(CoreUnits, StartUpSetsTheWordsAndImposesTheWorkFormat)
{
    const std::vector<QString> trues = TrueBoolStrs();
    const std::vector<QString> falses = FalseBoolStrs();
    TrueBoolStrs().clear();
    FalseBoolStrs().clear();
    RestoreStartupFormatSettings();
    ResetDateSetting();

    InitializeCoreUnits();
    EXPECT_TRUE(StrToBool(QStringLiteral("Igen")));
    EXPECT_FALSE(StrToBool(QStringLiteral("n")));
    EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy/MM/dd/");
    EXPECT_EQ(FormatSettings().LongDateFormat, "yyyy/ MMMM d/");

    TrueBoolStrs() = trues;
    FalseBoolStrs() = falses;
    RestoreStartupFormatSettings();
    ResetDateSetting();
}
