/*
 * Builds the program's exceptions with a QString message and a UTF-8 copy for what(), and gets a
 * printable class name and text from any std::exception.
 */
#include "tallyport/platform/rtl/Exceptions.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

namespace tp {

// The UTF-8 copy is made once, so what() returns a pointer that stays valid as long as the
// exception lives.
Exception::Exception(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toStdString())
{
}

QString ExceptionClassName(const std::exception &error)
{
    const char *mangled = typeid(error).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                 &std::free);
    // Falls back to the mangled name if demangling fails. The demangled buffer is
    // malloc-allocated, hence free.
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    const qsizetype at = name.lastIndexOf(QLatin1String("::"));
    return at < 0 ? name : name.mid(at + 2);
}

QString ExceptionText(const std::exception &error)
{
    const auto *own = dynamic_cast<const Exception *>(&error);
    return own ? own->Message() : QString::fromUtf8(error.what());
}

} // namespace tp
