#pragma once

#include "tools/suitedb/SuiteDatabase.h"

#include <QString>

namespace tptest {

// The suite databases of the tests, made from the fixtures in a test's
// temporary folder with forced writes off: the engine does not wait for the
// disk at every commit of the fixture scripts (the programs' and the demos'
// databases keep the engine's default).
void BuildSuite(const QString &path, suitedb::Options options);
void CreateSuiteDatabase(const QString &path);
void BuildSuiteDemo(const QString &path);
// The exporter's demo database (the demo tool's), from the sources' scripts.
void BuildExporterDemo(const QString &path);

} // namespace tptest
