// Times the lookup combo and list box over N list records (default 100000;
// the first argument sets N): type-ahead search, dropping down and scrolling
// the popup, and writing a chosen key back into a bound record, each as a
// ratio to one plain Locate on the same list. Runs offscreen unless a display
// platform is chosen.
#include "BenchSupport.h"
#include "tallyport/controls/lookup/DBLookupListBoxEx.h"
#include "tallyport/controls/lookup/PopupDataListEx.h"
#include "tallyport/controls/lookup/XDBLookupComboBox.h"
#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/MemDataSet.h"
#include "tallyport/platform/ui/app/QtApplication.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

using namespace tp;

namespace {

// Repeats of each measured step; the key list holds one key per round.
constexpr int Rounds = 200;

// Milliseconds per round of `step`.
double PerRound(const std::function<void(int)> &step)
{
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < Rounds; ++round)
        step(round);
    // Nanoseconds to milliseconds, spread over the rounds: 400 ms in all gives 2 ms a round.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6 / Rounds;
}

QString NameOf(int id)
{
    // Ids are padded to six digits, so 42 becomes "Tétel 000042" and names up to 999999 share one
    // length.
    return QStringLiteral("Tétel %1").arg(id, 6, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tp::TQtApplication app(argc, argv);
    const int count = bench::CountArgument(app.arguments(), 100000, "tp-bench-lookup [records]");
    if (count < 0)
        return 2;

    TMemDataSet list;
    list.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    list.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
    list.Open();
    // The list is filled with its controls disabled, and First after re-enabling puts the cursor
    // on the first record.
    list.DisableControls();
    for (int id = 1; id <= count; ++id) {
        list.Append();
        list.FieldByName(QStringLiteral("ID"))->SetValue(id);
        list.FieldByName(QStringLiteral("NAME"))->SetValue(NameOf(id));
        list.Post();
    }
    list.EnableControls();
    list.First();
    TDataSource listSource;
    listSource.SetDataSet(&list);

    // A single record whose REF field the combo writes chosen keys into later.
    TMemDataSet data;
    data.FieldDefs().Add(QStringLiteral("REF"), TFieldType::ftInteger);
    data.Open();
    data.Append();
    data.Post();
    TDataSource dataSource;
    dataSource.SetDataSet(&data);

    QWidget form;
    auto *combo = new TXDBLookupComboBox(&form);
    combo->SetListSource(&listSource);
    combo->SetKeyField(QStringLiteral("ID"));
    combo->SetListField(QStringLiteral("NAME"));
    auto *box = new TDBLookupListBoxEx(&form);
    box->move(0, 40);
    box->SetListSource(&listSource);
    box->SetKeyField(QStringLiteral("ID"));
    box->SetListField(QStringLiteral("NAME"));
    form.show();

    // Keys spread over the whole list, the same for every measurement.
    QList<int> keys;
    // The fixed seed gives the same keys on every run; bounded(count) yields 0 to count - 1, so
    // each key is an existing ID.
    QRandomGenerator random(23);
    for (int i = 0; i < Rounds; ++i)
        keys.append(1 + static_cast<int>(random.bounded(count)));

    const double locate = PerRound([&](int round) {
        list.Locate(QStringLiteral("NAME"), NameOf(keys[round]),
                    TLocateOption::loCaseInsensitive | TLocateOption::loPartialKey);
    });

    quint32 tick = 0;
    // The lookup controls read this counter as their tick, which the bench moves on by 5000 before
    // each round and holds still while a name is typed.
    SetLookupTickSource([&] { return tick; });
    const auto typeAll = [&](TDBLookupControlEx &control, int round) {
        tick += 5000;
        for (const QChar c : NameOf(keys[round]))
            control.TypeAheadKey(c);
    };
    // Characters typed per round, 12 for "Tétel 000001", turning the per-round time into a per-key
    // time.
    const int typed = static_cast<int>(NameOf(1).size());
    const double comboType = PerRound([&](int round) { typeAll(*combo, round); }) / typed;
    const double boxType = PerRound([&](int round) { typeAll(*box, round); }) / typed;

    // Each round shows the popup at a different key and scrolls ten lines and a page, the 11 in
    // the report.
    const double dropDown = PerRound([&](int round) {
        combo->SetKeyValue(keys[round]);
        combo->DropDown();
        for (int i = 0; i < 10; ++i)
            combo->DataList()->Scroll(TScrollCode::scLineDown);
        combo->DataList()->Scroll(TScrollCode::scPageDown);
        combo->CloseUp(true);
    });

    // The combo is bound only now, so the earlier rounds write nothing into the record.
    combo->SetDataSource(&dataSource);
    combo->SetDataField(QStringLiteral("REF"));
    const double writeBack = PerRound([&](int round) {
        // Each round writes its key into the one record and posts it.
        combo->CommitKeys({Variant(keys[round])});
        data.Post();
    });
    ResetLookupSearch();

    std::printf("records: %d, plain Locate: %.3f ms\n", count, locate);
    std::printf("combo type-ahead, per key:      %6.2f x Locate\n", comboType / locate);
    std::printf("list box type-ahead, per key:   %6.2f x Locate\n", boxType / locate);
    std::printf("drop down, scroll 11, close up: %6.2f x Locate\n", dropDown / locate);
    std::printf("key write-back and post:        %6.2f x Locate\n", writeBack / locate);
    return 0;
}
