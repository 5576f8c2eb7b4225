/*
 * Sets up the shared data and window that the lookup control tests work on. SetUp makes the lookup
 * code read time from the fixture's FakeClock and defines three in-memory tables. Cities is only
 * defined here and is filled later by FillCities. People is opened empty and gets its rows from
 * AddPerson. Pairs holds four rows at once. Each table is attached to its own data source, and the
 * form is shown and made active. TearDown clears the lookup search state again so the next test
 * starts without it.
 */
#include "controls/support/LookupFixture.h"

#include "tallyport/controls/lookup/DBLookupControlEx.h"

#include <QApplication>

using namespace tp;

namespace tptest {

// FillCities numbers these from 1 in this order, so "Aba" gets ID 1 and "Szeged" gets ID 10.
QStringList DefaultCities()
{
    return {QStringLiteral("Aba"),    QStringLiteral("Baja"),  QStringLiteral("Bük"),   QStringLiteral("Cegléd"),
            QStringLiteral("Debrecen"), QStringLiteral("Eger"), QStringLiteral("Győr"), QStringLiteral("Pécs"),
            QStringLiteral("Sopron"), QStringLiteral("Szeged")};
}

void LookupFixture::SetUp()
{
    // Type-ahead timing now moves only when a test calls Clock.Advance. The lambda captures this,
    // so it is only valid while the fixture lives, and TearDown undoes it.
    SetLookupTickSource([this] { return Clock.Now; });
    SetLastSearchTick(0);

    // Cities gets its field definitions but is not opened here. FillCities opens it, so a test
    // decides which rows exist.
    Cities.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    Cities.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftString, 20);
    Cities.FieldDefs().Add(QStringLiteral("ZIP"), TFieldType::ftString, 4);
    CitySource.SetDataSet(&Cities);

    People.FieldDefs().Add(QStringLiteral("PID"), TFieldType::ftInteger);
    People.FieldDefs().Add(QStringLiteral("CITY"), TFieldType::ftInteger);
    People.FieldDefs().Add(QStringLiteral("K1"), TFieldType::ftString, 5);
    People.FieldDefs().Add(QStringLiteral("K2"), TFieldType::ftInteger);
    People.FieldDefs().Add(QStringLiteral("EXTRA"), TFieldType::ftString, 10);
    People.Open();
    PeopleSource.SetDataSet(&People);

    Pairs.FieldDefs().Add(QStringLiteral("K1"), TFieldType::ftString, 5);
    Pairs.FieldDefs().Add(QStringLiteral("K2"), TFieldType::ftInteger);
    Pairs.FieldDefs().Add(QStringLiteral("LABEL"), TFieldType::ftString, 20);
    Pairs.Open();
    // Each value of K1 is paired with each value of K2, so only a match on both fields picks out a
    // single LABEL.
    for (const auto &[k1, k2, label] : {std::tuple{"A", 1, "A egy"}, std::tuple{"A", 2, "A kettő"},
                                        std::tuple{"B", 1, "B egy"}, std::tuple{"B", 2, "B kettő"}}) {
        Pairs.Append();
        Pairs.FieldByName(QStringLiteral("K1"))->SetValue(k1);
        Pairs.FieldByName(QStringLiteral("K2"))->SetValue(k2);
        Pairs.FieldByName(QStringLiteral("LABEL"))->SetValue(label);
        Pairs.Post();
    }
    // Moves the cursor back to the first row before the source is attached, so controls bound to
    // it start on "A", 1.
    Pairs.First();
    PairSource.SetDataSet(&Pairs);

    Form.resize(400, 300);
    Form.move(50, 50);
    Form.show();
    // Showing and activating the form lets focus and key events reach controls placed on it.
    QApplication::setActiveWindow(&Form);
}

void LookupFixture::TearDown()
{
    ResetLookupSearch();
}

void LookupFixture::FillCities(const QStringList &names)
{
    Cities.Open();
    int id = 0;
    for (const QString &name : names) {
        Cities.Append();
        Cities.FieldByName(QStringLiteral("ID"))->SetValue(++id);
        Cities.FieldByName(QStringLiteral("NAME"))->SetValue(name);
        // The ZIP follows from the ID: ID 1 gives "1001", and ten cities end at "1010". Both fit
        // the four-character ZIP field.
        Cities.FieldByName(QStringLiteral("ZIP"))->SetValue(QString::number(1000 + id));
        Cities.Post();
    }
    Cities.First();
}

void LookupFixture::AddPerson(int pid, const Variant &city)
{
    People.Append();
    People.FieldByName(QStringLiteral("PID"))->SetValue(pid);
    // city may be a Null variant. K1, K2 and EXTRA are left unset on every row added here.
    People.FieldByName(QStringLiteral("CITY"))->SetValue(city);
    People.Post();
}

void LookupFixture::Settle()
{
    // Runs only the events already queued, once, so deferred work from the controls takes effect
    // before the next check.
    QCoreApplication::processEvents();
}

} // namespace tptest
