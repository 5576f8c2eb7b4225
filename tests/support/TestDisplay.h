#pragma once

#include <QString>
#include <sys/types.h>

namespace tptest {

// An X server of the test program's own (Xvfb) for the tests that need popups,
// focus and window activation, which offscreen Qt does not give. Made before the
// application object: it points DISPLAY at the new server and Qt at its X11
// platform; the server ends with this object, or with the program if that dies.
// Each program has its own server, so programs running at the same time never
// take the focus from each other.
class TestDisplay {
public:
    TestDisplay();
    ~TestDisplay();
    TestDisplay(const TestDisplay &) = delete;
    TestDisplay &operator=(const TestDisplay &) = delete;

    // Empty when the server started, else why it did not.
    QString Error() const { return FError; }

private:
    pid_t FServer = -1;
    QString FError;
};

} // namespace tptest
