#include "support/SuiteDatabases.h"

namespace tptest {

void BuildSuite(const QString &path, suitedb::Options options)
{
    options.ForcedWrites = false;
    suitedb::Build(path, QStringLiteral(TP_FIXTURE_DIR), options);
}

void CreateSuiteDatabase(const QString &path)
{
    suitedb::CreateDatabase(path, false);
}

void BuildSuiteDemo(const QString &path)
{
    suitedb::BuildSuiteDemo(path, QStringLiteral(TP_FIXTURE_DIR), false);
}

void BuildExporterDemo(const QString &path)
{
    suitedb::BuildExporterDemo(path, QStringLiteral(TP_SOURCE_DIR), false);
}

} // namespace tptest
