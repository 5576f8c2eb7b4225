/*
 * Checks that ExceptionClassName reports the object's real class without namespace qualifiers, for
 * the library's exceptions, a class nested in namespaces and standard exceptions.
 */
#include "tallyport/platform/rtl/Exceptions.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace tp;

namespace outer::inner {
class ENested : public Exception {
public:
    using Exception::Exception;
};
} // namespace outer::inner

struct ETopLevel : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(ExceptionsTest, TheClassNameIsTheMostDerivedClassWithoutItsNamespaces)
{
    const outer::inner::ENested nested(QStringLiteral("x"));
    const EConvertError convert(QStringLiteral("x"));
    const std::exception &asBase = convert;
    // Seen through a std::exception reference, the name still comes from the most-derived type.
    EXPECT_EQ(ExceptionClassName(asBase), "EConvertError");
    EXPECT_EQ(ExceptionClassName(nested), "ENested");
    EXPECT_EQ(ExceptionClassName(ETopLevel("x")), "ETopLevel");
    EXPECT_EQ(ExceptionClassName(std::out_of_range("x")), "out_of_range");
}
