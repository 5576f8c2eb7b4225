#pragma once

#include "tallyport/platform/data/DataSource.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/data/MemDataSet.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace tp {
// Variants in test messages: their type and text.
inline void PrintTo(const Variant &value, std::ostream *out)
{
    *out << Variant::TypeName(value.VarType()).toStdString() << ' ' << (value.IsClear() ? "" : value.AsString().toStdString());
}
} // namespace tp

namespace tptest {

// The type-ahead clock of the tests: time moves only when a test says so.
struct FakeClock {
    quint32 Now = 100000;
    void Advance(quint32 ms) { Now += ms; }
};

// A list of cities (ID, NAME, ZIP; ordered by ID) and a data table of people
// (PID, CITY, K1, K2, EXTRA) whose CITY holds a city's ID, on a shown form.
// Pairs (K1, K2) key the two-field list PAIRS (K1, K2, LABEL).
class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Cities "Aba", "Baja", "Bük", "Cegléd", ... numbered from 1.
    void FillCities(const QStringList &names);
    // Appends a person living in city `city` (Null for none).
    void AddPerson(int pid, const tp::Variant &city);
    void Settle();

    tp::TMemDataSet Cities;
    tp::TDataSource CitySource;
    tp::TMemDataSet People;
    tp::TDataSource PeopleSource;
    tp::TMemDataSet Pairs;
    tp::TDataSource PairSource;
    QWidget Form;
    FakeClock Clock;
};

// The names the city list starts with (in ID order).
QStringList DefaultCities();

} // namespace tptest
