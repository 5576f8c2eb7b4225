#pragma once

#include "support/SuiteDatabases.h"
#include "support/TempDir.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace tptest {

// The tests of a table of cases that each start programs of their own on one
// suite database (the schema, no rows), made once for them all.
template <typename TCase>
class SharedSuiteDatabase : public ::testing::TestWithParam<TCase> {
protected:
    static void SetUpTestSuite()
    {
        Dir = std::make_unique<TempDir>();
        BuildSuite(Database(), suitedb::Options{QStringLiteral("902"), false, false});
    }
    static void TearDownTestSuite() { Dir.reset(); }
    static QString Database() { return Dir->File(QStringLiteral("suite.fdb")); }

    static inline std::unique_ptr<TempDir> Dir;
};

} // namespace tptest
