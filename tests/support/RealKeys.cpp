#include "support/RealKeys.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <vector>

namespace tptest {

namespace {

// The XTEST client library is loaded when typing: its headers are not
// among the build's packages, only the library itself.
using FakeKeyEvent = int (*)(Display *, unsigned int, Bool, unsigned long);

FakeKeyEvent FakeKey()
{
    static void *const library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent")) : nullptr;
}

} // namespace

bool TypeRealKeys(std::initializer_list<unsigned long> keysyms)
{
    const FakeKeyEvent fake = FakeKey();
    Display *display = fake ? XOpenDisplay(nullptr) : nullptr;
    if (!display)
        return false;
    std::vector<unsigned int> codes;
    for (const unsigned long keysym : keysyms)
        if (const unsigned int code = XKeysymToKeycode(display, keysym))
            codes.push_back(code);
    for (const unsigned int code : codes)
        fake(display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        fake(display, *code, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return codes.size() == keysyms.size();
}

} // namespace tptest
