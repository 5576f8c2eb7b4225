#include "tallyport/core/MVDateSetting.h"

#include <gtest/gtest.h>

using namespace tp;

namespace {

class MVDateSettingTest : public ::testing::Test {
protected:
    void SetUp() override { RestoreStartupFormatSettings(); }
    void TearDown() override
    {
        RestoreStartupFormatSettings();
        ResetDateSetting();
    }
};

std::string S(const QString &text)
{
    return text.toStdString();
}

} // namespace

TEST_F(MVDateSettingTest, HungarianLocaleGivesTheWorkFormat)
{
    TMVDateSetting setting;
    EXPECT_EQ(setting.DateSeparator(), u'.');
    EXPECT_EQ(S(setting.TextFS().StartDateSeparator()), ". ");
    EXPECT_EQ(S(setting.TextFS().FS().ShortDateFormat), "yyyy/MM/dd/");
    EXPECT_EQ(S(setting.LongDateFormat()), "yyyy/ MMMM d/");
    EXPECT_EQ(setting.TextFS().ShortDateOrder(), TDateOrder::doYMD);
    EXPECT_EQ(setting.DateSeparatorCount(), 3);
    EXPECT_EQ(S(setting.TextFS().ShortDateFormatFixed()), "yyyy.MM.dd.");
    EXPECT_EQ(S(setting.TextFS().ShortDateFormatMask()), "0000.00.00.");
    EXPECT_FALSE(setting.TextFS().ToDateAllMode);
    EXPECT_EQ(setting.FormatDateSeparator(), u'/');
    EXPECT_EQ(S(setting.DateExceptionMessage()), "Érvénytelen dátum formátum");
    EXPECT_EQ(S(setting.TimeExceptionMessage()), "Érvénytelen idő formátum");

    // Pushed into the run-time settings, long format included.
    const TFormatSettings &fs = FormatSettings();
    EXPECT_EQ(fs.DateSeparator, u'.');
    EXPECT_EQ(S(fs.ShortDateFormat), "yyyy/MM/dd/");
    EXPECT_EQ(S(fs.LongDateFormat), "yyyy/ MMMM d/");

    // The string set: Hungarian with fixed separators and four-digit fields.
    const TMVDateSetting::TFS &text = setting.StringFS();
    EXPECT_EQ(text.FS().DateSeparator, u'.');
    EXPECT_EQ(S(text.FS().ShortDateFormat), "YYYY/MM/DD");
    EXPECT_EQ(S(text.FS().LongDateFormat), "YYYY/MM/DD");
    EXPECT_EQ(S(text.FS().LongTimeFormat), "HH:NN:SS");
    EXPECT_EQ(text.FS().LongMonthNames[0], QStringLiteral("január"));
    EXPECT_TRUE(text.ToDateAllMode);
    EXPECT_EQ(setting.GetFS(TStringType::dstText), &setting.TextFS());
    EXPECT_EQ(setting.GetFS(TStringType::dstString), &setting.StringFS());
}

TEST_F(MVDateSettingTest, AnalysisOfLocales)
{
    struct Case {
        char separator;
        const char *shortFormat;
        const char *longFormat;
        const char *localeSeparator;
        char workSeparator;
        const char *workShort;
        const char *workLong;
        TDateOrder order;
    };
    const Case cases[] = {
        {'.', "yyyy. MM. dd.", "yyyy. MMMM d.", ". ", '.', "yyyy/MM/dd/", "yyyy/ MMMM d/", TDateOrder::doYMD},
        {'/', "M/d/yy", "dddd, MMMM d, yyyy", "/", '/', "MM/DD/YYYY", "dddd, MMMM d, yyyy", TDateOrder::doMDY},
        {'.', "d.M.yyyy", "d. MMMM yyyy", ".", '.', "DD/MM/yyyy", "d/ MMMM yyyy", TDateOrder::doDMY},
        {'-', "yyyy-MM-dd", "yyyy-MM-dd", "-", '-', "yyyy/MM/dd", "yyyy/MM/dd", TDateOrder::doYMD},
        {'/', "M/d/yyyy", "MMMM d", "", '/', "MM/DD/yyyy", "MMMM d", TDateOrder::doMDY},
        {'.', "dd.MM.yyyy", "x", "  ", ' ', "dd.MM.yyyy", "x", TDateOrder::doDMY},
        {'/', "eeyy/M/d", "x", "/", '/', "YYYY/MM/DD", "x", TDateOrder::doYMD},
        {'/', "MMM d, yyyy", "x", "/", '/', "MM DD, yyyy", "x", TDateOrder::doMDY},
        {'/', "HH", "x", "/", '/', "HH", "x", TDateOrder::doYMD},
    };
    for (const Case &c : cases) {
        RestoreStartupFormatSettings();
        TFormatSettings &fs = FormatSettings();
        fs.DateSeparator = QLatin1Char(c.separator);
        fs.ShortDateFormat = QString::fromUtf8(c.shortFormat);
        fs.LongDateFormat = QString::fromUtf8(c.longFormat);
        UserLocaleDateSeparator() = QString::fromUtf8(c.localeSeparator);
        TMVDateSetting setting;
        EXPECT_EQ(setting.DateSeparator(), QLatin1Char(c.workSeparator)) << c.shortFormat;
        EXPECT_EQ(S(setting.ShortDateFormat(false)), c.workShort) << c.shortFormat;
        EXPECT_EQ(S(setting.LongDateFormat()), c.workLong) << c.shortFormat;
        EXPECT_EQ(setting.TextFS().ShortDateOrder(), c.order) << c.shortFormat;
        EXPECT_EQ(S(setting.TextFS().StartDateSeparator()), *c.localeSeparator ? c.localeSeparator : "/");
    }
}

TEST_F(MVDateSettingTest, FormatSetRecomputesTheOrderOnChange)
{
    TMVDateSetting::TFS set(FormatSettings(), true, false);
    EXPECT_EQ(set.ShortDateOrder(), TDateOrder::doYMD);
    set.SetShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(set.ShortDateOrder(), TDateOrder::doDMY);
    set.SetShortDateFormat(QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(set.ShortDateOrder(), TDateOrder::doMDY);
    EXPECT_EQ(set.GetDateSeparatorCount(), 2);
}

TEST_F(MVDateSettingTest, ShortDateFormatVariants)
{
    TMVDateSetting setting;
    EXPECT_EQ(S(setting.ShortDateFormat(true)), "yyyy/MM/dd");
    EXPECT_EQ(S(setting.YY().ShortDateFormat(false)), "YY/MM/dd/");
    EXPECT_EQ(S(setting.ShortDateFormat(false)), "yyyy/MM/dd/") << "the override lasts one request";
    EXPECT_EQ(S(setting.YY().ShortDateFormat(true)), "YY/MM/dd");
    EXPECT_EQ(S(setting.YYYY().ShortDateFormat(false)), "yyyy/MM/dd/");

    // Any request consumes a pending override.
    setting.YY();
    EXPECT_TRUE(setting.PosIsDateSeparator(3));
    EXPECT_FALSE(setting.PosIsDateSeparator(3));

    setting.SetIsFixedShortDateFormat(true);
    EXPECT_EQ(setting.FormatDateSeparator(), u'.');
    EXPECT_EQ(S(setting.ShortDateFormat(false)), "yyyy.MM.dd.");
    EXPECT_EQ(S(setting.ShortDateFormat(true)), "yyyy.MM.dd");
    EXPECT_EQ(S(setting.LongDateFormat()), "yyyy. MMMM d.");
    EXPECT_EQ(S(FormatSettings().ShortDateFormat), "yyyy.MM.dd.");
    EXPECT_EQ(S(FormatSettings().LongDateFormat), "yyyy. MMMM d.");
    setting.SetIsFixedShortDateFormat(false);
    EXPECT_EQ(S(FormatSettings().ShortDateFormat), "yyyy/MM/dd/");

    // A format without a trailing separator loses nothing.
    FormatSettings().ShortDateFormat = QStringLiteral("M/d/yy");
    FormatSettings().DateSeparator = QLatin1Char('/');
    UserLocaleDateSeparator() = QStringLiteral("/");
    TMVDateSetting us;
    EXPECT_EQ(S(us.ShortDateFormat(true)), "MM/DD/YYYY");
    EXPECT_EQ(S(us.YY().ShortDateFormat(true)), "MM/DD/YY");
}

TEST_F(MVDateSettingTest, PosIsDateSeparator)
{
    TMVDateSetting setting;
    for (int pos = -1; pos <= 13; ++pos)
        EXPECT_EQ(setting.PosIsDateSeparator(pos), pos == 5 || pos == 8 || pos == 11) << pos;
}

TEST_F(MVDateSettingTest, CheckTextByFormat)
{
    struct Case {
        const char *text;
        bool misfit;
        bool needSep;
    };
    const Case cases[] = {
        {"2020.11.06", false, true},  {"2020.11.06.", false, false}, {"2020.11.06.1", true, false},
        {"20201.1.6", true, false},   {"2020.1a", true, false},      {"11.06", false, true},
        {"", false, true},            {"2020", false, true},         {"2020.", false, true},
        {"2020..06", false, true},    {"2020/11/06", true, false},   {"1.2.3.4", true, false},
        {"2020.11.06. ", false, false}, {"-1.2.3", false, true},
    };
    TMVDateSetting setting;
    for (const Case &c : cases) {
        bool needSep = !c.needSep;
        EXPECT_EQ(setting.CheckTextByFormat(QString::fromUtf8(c.text), needSep), c.misfit) << c.text;
        EXPECT_EQ(needSep, c.needSep) << c.text;
    }

    // Month first with "/" as the real separator.
    FormatSettings().ShortDateFormat = QStringLiteral("M/d/yy");
    FormatSettings().DateSeparator = QLatin1Char('/');
    UserLocaleDateSeparator() = QStringLiteral("/");
    TMVDateSetting us;
    bool needSep = true;
    EXPECT_FALSE(us.CheckTextByFormat(QStringLiteral("12/31/2020"), needSep));
    EXPECT_FALSE(needSep);
    EXPECT_TRUE(us.CheckTextByFormat(QStringLiteral("12/31/2020/"), needSep)) << "one entry more than the format";
}

TEST_F(MVDateSettingTest, ResetFormatSettingsLeavesTheLongFormatAlone)
{
    TMVDateSetting setting;
    TFormatSettings &fs = FormatSettings();
    fs.DateSeparator = QLatin1Char('-');
    fs.ShortDateFormat = QStringLiteral("yyyy.mm.dd.");
    fs.LongDateFormat = QStringLiteral("dddd");
    setting.ResetFormatSettings();
    EXPECT_EQ(fs.DateSeparator, u'.');
    EXPECT_EQ(S(fs.ShortDateFormat), "yyyy/MM/dd/");
    EXPECT_EQ(S(fs.LongDateFormat), "dddd");

    // Equal apart from case: nothing is written.
    fs.ShortDateFormat = QStringLiteral("YYYY/mm/DD/");
    setting.ResetFormatSettings();
    EXPECT_EQ(S(fs.ShortDateFormat), "YYYY/mm/DD/");
}

TEST_F(MVDateSettingTest, GlobalSettingIsBuiltOnceFromTheRunTimeSettings)
{
    ResetDateSetting();
    EXPECT_EQ(S(FormatSettings().ShortDateFormat), "yyyy. MM. dd.");
    TMVDateSetting &global = DateSetting();
    EXPECT_EQ(&DateSetting(), &global);
    EXPECT_EQ(S(FormatSettings().ShortDateFormat), "yyyy/MM/dd/");
}

TEST_F(MVDateSettingTest, MonthNamesOfThreeLocalesListedOnce)
{
    TFormatSettings &fs = FormatSettings();
    fs.ShortMonthNames[0] = QStringLiteral("Jän.");
    fs.LongMonthNames[0] = QStringLiteral("Jänner");
    TMVDateSetting setting;
    TStringList shortNames = setting.ShortMonthNames();
    TStringList longNames = setting.LongMonthNames();
    // English 12; the work set adds its changed January; the Hungarian string
    // set adds the names that differ from the English ones in more than case.
    EXPECT_EQ(shortNames.Count(), 21);
    EXPECT_EQ(longNames.Count(), 23);
    struct Case { TStringList *list; const char *name; int month; } cases[] = {
        {&shortNames, "Jan", 1}, {&shortNames, "JAN", 1}, {&shortNames, "jän", 1}, {&shortNames, "márc", 3},
        {&shortNames, "szept", 9}, {&shortNames, "Dec", 12}, {&longNames, "jänner", 1}, {&longNames, "JANUARY", 1},
        {&longNames, "január", 1}, {&longNames, "augusztus", 8}, {&longNames, "November", 11},
    };
    for (const Case &c : cases) {
        const int index = c.list->IndexOf(QString::fromUtf8(c.name));
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(c.list->Objects(index), c.month) << c.name;
    }
    for (const char *missing : {"márc.", "jan.", "Jän."})
        EXPECT_LT(shortNames.IndexOf(QString::fromUtf8(missing)), 0) << missing;
    for (const TStringList *list : {&shortNames, &longNames})
        for (int i = 1; i < list->Count(); ++i)
            EXPECT_LT(QString::compare(list->Strings(i - 1), list->Strings(i), Qt::CaseInsensitive), 0)
                << S(list->Strings(i));
}

TEST_F(MVDateSettingTest, SeparatorCharsAddTheOneByteWorkSeparator)
{
    const QSet<QChar> base = {u' ', u',', u'-', u'.', u'/', u'\\'};
    struct Case { QChar separator; bool added; } cases[] = {
        {u'.', false}, {u'|', true}, {u'\u00B7', true}, {u'\u5E74', false},
    };
    for (const Case &c : cases) {
        RestoreStartupFormatSettings();
        FormatSettings().DateSeparator = c.separator;
        UserLocaleDateSeparator() = QString(c.separator);
        TMVDateSetting setting;
        ASSERT_EQ(setting.DateSeparator(), c.separator);
        QSet<QChar> expected = base;
        if (c.added)
            expected.insert(c.separator);
        EXPECT_EQ(setting.SeparatorChars(), expected) << int(c.separator.unicode());
    }
}
