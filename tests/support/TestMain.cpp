#include "tallyport/platform/ui/app/QtApplication.h"
#include "support/ChildProcess.h"
#include "support/TestDisplay.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

bool OnlyListing(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

// Every test program runs inside the program's application object, so widgets,
// resources, event processing and the errors of event handlers work as in the
// program: offscreen, or, for the programs of tests that need popups, focus
// and activation (TP_DISPLAY_TESTS), on an X server of their own. Listing the
// tests needs no server. Started as a child of a test, it runs that child's
// part instead of the tests.
int main(int argc, char **argv)
{
    std::optional<tptest::TestDisplay> display;
    if (TP_DISPLAY_TESTS && !OnlyListing(argc, argv)) {
        display.emplace();
        if (!display->Error().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(display->Error()));
            return 1;
        }
    }
    if (!display && qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tp::TQtApplication app(argc, argv);
    if (int exitCode = 0; tptest::RunChildEntry(QCoreApplication::arguments(), exitCode))
        return exitCode;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
