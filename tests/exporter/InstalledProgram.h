#pragma once

#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <QString>
#include <functional>

namespace tp {
class TfMain;
}

namespace tptest {

// The exporter installed in a test folder: a suite database made by `build`
// (given its path), morvane.ini pointing at it unless `withIni` is false, the
// fixture template beside the program when `withTemplate`, the data module and
// the main window created as at start-up (not yet shown). Message boxes are
// recorded; the run-time state the program changes is put back at the end.
class InstalledProgram {
public:
    static const QString Title;

    InstalledProgram(const std::function<void(const QString &)> &build, bool withIni, bool withTemplate);
    ~InstalledProgram();
    InstalledProgram(const InstalledProgram &) = delete;
    InstalledProgram &operator=(const InstalledProgram &) = delete;

    void Show();
    // Runs one statement on the program's connection.
    void Sql(const QString &statement);

    MessageBoxRecorder Boxes;
    TempDir FDir;
    tp::TfMain *Form = nullptr;
};

} // namespace tptest
