#include "InstalledProgram.h"

#include "tallyport/exporter/ExportRequest.h"
#include "tallyport/exporter/ExportRun.h"
#include "tallyport/exporter/fKonv.h"
#include "tallyport/exporter/fMain.h"
#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/panels/Gauge.h"
#include "support/SuiteDatabases.h"
#include "tools/suitedb/SuiteDatabase.h"

#include <QDateTime>
#include <QEvent>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <set>
#include <utility>
#include <gtest/gtest.h>
#include <vector>

using namespace tp;

namespace {

const QString Done = QStringLiteral("Konvertálás befejeződött!");

// The hotels of the places; the sample rows have no invoices of them.
constexpr int BigHotel = 12;
constexpr int SmallHotel = 13;
constexpr int OtherHotel = 14;
constexpr int HalfHotel = 15;

struct HotelPlace {
    int Hotel;
    const char *Name;
};

// The exporter on the sample rows (period March 2024), its main window shown,
// with the invoices of the hotels given (each hotel's on one day of its own)
// and front-office places of them, in order.
class Exporter : public tptest::InstalledProgram {
public:
    Exporter(const std::vector<std::pair<int, int>> &invoices, const std::vector<HotelPlace> &places)
        : InstalledProgram([](const QString &path) { tptest::BuildSuite(path, suitedb::Options{}); }, true, true)
    {
        SetClock([] { return QDateTime(QDate(2024, 4, 15), QTime(9, 0)); });
        Show();
        for (const auto &[hotel, count] : invoices)
            AddInvoices(hotel, qPrintable(QStringLiteral("2024-03-%1").arg(hotel)), count, hotel * 1000000);
        // Each of its own code and house number: two places of one hotel select the same invoices.
        int number = 0;
        for (const HotelPlace &place : places) {
            ++number;
            AddPlace(QStringLiteral("'FRO', %1, null, 'H%2', 'I', 'I', 'N', '%3', '8230', 'Tihany', 'Fő', 'utca', '%2', "
                                    "null")
                         .arg(place.Hotel)
                         .arg(number)
                         .arg(QString::fromUtf8(place.Name)));
        }
    }

    // Only the places named are marked for export; they run in the order they were added.
    void Mark(const QStringList &names)
    {
        Sql(QStringLiteral("update HOTPAH set KONVER = iif(PAHNEV in ('%1'), 'I', 'N')")
                .arg(names.join(QStringLiteral("', '"))));
    }
    void Press()
    {
        Boxes.Clear();
        Form->bKonvertalas->Click();
    }
    TExportRequest Request() const
    {
        TExportRequest request;
        request.Tol = QStringLiteral("2024.03.01.");
        request.Ig = QStringLiteral("2024.03.31");
        request.Sablon = FDir.File(QStringLiteral("Sablon.xml"));
        request.Version = QStringLiteral("902");
        return request;
    }
};

struct Value {
    int Progress;
    int Max;
    bool operator==(const Value &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Value &v)
{
    return out << v.Progress << '/' << v.Max;
}

// The values a run gives its gauge when the places have these invoice counts
// in order: a place's count before its first invoice, then one more per invoice.
std::vector<Value> Expected(const std::vector<int> &counts)
{
    std::vector<Value> values;
    int done = 0;
    int total = 0;
    for (const int count : counts) {
        total += count;
        values.push_back({done, total});
        for (int i = 0; i < count; ++i)
            values.push_back({++done, total});
    }
    return values;
}

// Every value the gauge paints, in order, as the paint event finds it.
class PaintedValues : public QObject {
public:
    explicit PaintedValues(TGauge *gauge) : FGauge(gauge) { gauge->installEventFilter(this); }

    std::vector<Value> Values;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FGauge && event->type() == QEvent::Paint)
            Values.push_back({FGauge->Progress(), FGauge->MaxValue()});
        return false;
    }

private:
    TGauge *FGauge;
};

bool Painted(const std::vector<Value> &values, const std::function<bool(const Value &)> &which)
{
    return std::any_of(values.begin(), values.end(), which);
}

// The percentages shown by the paints of `values` that `which` accepts, each once.
std::set<int> Percents(const std::vector<Value> &values, const std::function<bool(const Value &)> &which)
{
    std::set<int> percents;
    for (const Value &v : values) {
        if (which(v))
            percents.insert(static_cast<int>(qint64(v.Progress) * 100 / v.Max));
    }
    return percents;
}

} // namespace

TEST(ExportProgress, ARunCountsAPlaceBeforeItsFirstInvoiceAndAdvancesByOnePerInvoice)
{
    Exporter p({{BigHotel, 45}, {SmallHotel, 3}},
               {{BigHotel, "Nagy"}, {OtherHotel, "Üres"}, {SmallHotel, "Kicsi"}, {BigHotel, "Nagy újra"}});
    const struct {
        const char *what;
        QStringList marked;
        std::vector<int> counts;
    } cases[] = {
        {"the big place first", {"Nagy", "Kicsi"}, {45, 3}},
        {"the big place last", {"Kicsi", "Nagy újra"}, {3, 45}},
        {"one place", {"Nagy"}, {45}},
        {"a place without invoices first", {"Üres", "Kicsi"}, {0, 3}},
    };
    for (const auto &c : cases) {
        p.Mark(c.marked);
        TExportRun run(p.Request());
        ASSERT_TRUE(run.CreateFiles().Failed.isEmpty()) << c.what;
        std::vector<Value> given;
        run.OnProgress = [&given](int done, int total) { given.push_back({done, total}); };
        run.InstallProcedures();
        run.WriteBeginning();
        run.WritePlaces();
        run.Finish();
        EXPECT_EQ(given, Expected(c.counts)) << c.what;
    }
}

// The gauge of a real run, watched as it paints: it moves through every place
// that is being written and never shows 100 % while counted invoices remain.
TEST(ExportProgress, TheGaugeMovesThroughEveryPlaceWhileItIsWritten)
{
    // Enough invoices that writing them takes many of the screen's frames.
    constexpr int Big = 100000;
    constexpr int Half = 50000;
    constexpr int Small = 40;
    Exporter p({{BigHotel, Big}, {SmallHotel, Small}, {HalfHotel, Half}},
               {{BigHotel, "Nagy"}, {SmallHotel, "Kicsi"}, {BigHotel, "Nagy újra"}, {HalfHotel, "Fele"}});
    PaintedValues painted(p.Form->SB);
    const struct {
        const char *what;
        QStringList marked;
        // Invoices counted before the big place's.
        int before;
        int total;
        // A later place whose writing must show too.
        bool laterMoves;
    } cases[] = {
        {"the big place first", {"Nagy", "Kicsi"}, 0, Big + Small, false},
        {"the big place last", {"Kicsi", "Nagy újra"}, Small, Small + Big, false},
        {"one place", {"Nagy"}, 0, Big, false},
        {"a place of half as many after it", {"Nagy", "Fele"}, 0, Big + Half, true},
    };
    for (const auto &c : cases) {
        p.Mark(c.marked);
        painted.Values.clear();
        p.Press();
        ASSERT_EQ(p.Boxes.Texts(), QStringList{Done}) << c.what;
        EXPECT_EQ(p.Form->SB->Progress(), c.total) << c.what;
        EXPECT_EQ(p.Form->SB->MaxValue(), c.total) << c.what;
        const std::vector<Value> &values = painted.Values;
        for (size_t i = 0; i < values.size(); ++i) {
            // Never more written than counted, so never 100 % while counted invoices remain.
            EXPECT_LE(values[i].Progress, values[i].Max) << c.what << ": paint " << i;
            if (i > 0) {
                EXPECT_GE(values[i].Progress, values[i - 1].Progress) << c.what << ": paint " << i;
            }
        }
        const int max = c.before + Big;
        // The big place counted before its first invoice is written, then part of it written.
        EXPECT_TRUE(Painted(values, [&](const Value &v) { return v.Max == max && v.Progress == c.before; }))
            << c.what << ::testing::PrintToString(values);
        // It shows the big place's writing as it goes, not only now and then.
        EXPECT_GE(Percents(values, [&](const Value &v) {
                      return v.Max == max && v.Progress > c.before && v.Progress < max;
                  }).size(),
                  5u)
            << c.what << ::testing::PrintToString(values);
        // The later place moves too once it is counted.
        if (c.laterMoves) {
            EXPECT_TRUE(Painted(values, [&](const Value &v) {
                return v.Max == c.total && v.Progress > max && v.Progress < c.total;
            })) << c.what << ::testing::PrintToString(values);
        }
        // What the small place left is painted while the big place is fetched.
        if (c.before > 0) {
            EXPECT_TRUE(Painted(values, [&](const Value &v) { return v == Value{c.before, c.before}; }))
                << c.what << ::testing::PrintToString(values);
        }
    }
}

TEST(ExportProgress, APreSelectionRunCountsEachPlaceWhenItIsShownAndAdvancesAsItsStepWritesIt)
{
    Exporter p({{SmallHotel, 40}, {OtherHotel, 7}}, {{SmallHotel, "Kicsi"}, {OtherHotel, "Másik"}});
    p.Mark({QStringLiteral("Kicsi"), QStringLiteral("Másik")});
    PaintedValues painted(p.Form->SB);
    TGauge *gauge = p.Form->SB;
    p.Form->cbValogatas->SetChecked(true);
    p.Press();
    ASSERT_TRUE(p.Form->fKonv->Run()) << p.Boxes.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ((Value{gauge->Progress(), gauge->MaxValue()}), (Value{0, 40}));
    p.Boxes.Clear();
    p.Form->fKonv->bKonvAdat2c->Click();
    EXPECT_EQ((Value{gauge->Progress(), gauge->MaxValue()}), (Value{40, 47}));
    p.Form->fKonv->bKonvAdat2c->Click();
    EXPECT_EQ(p.Boxes.Texts(), QStringList{Done});
    EXPECT_EQ((Value{gauge->Progress(), gauge->MaxValue()}), (Value{47, 47}));
    EXPECT_FALSE(painted.Values.empty());
    for (const Value &v : painted.Values)
        EXPECT_LE(v.Progress, v.Max) << ::testing::PrintToString(painted.Values);
}
