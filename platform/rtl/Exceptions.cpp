#include "platform/rtl/Exceptions.h"

#include <utility>

namespace tp {

Exception::Exception(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toStdString())
{
}

QString ExceptionText(const std::exception &error)
{
    const auto *own = dynamic_cast<const Exception *>(&error);
    return own ? own->Message() : QString::fromUtf8(error.what());
}

} // namespace tp
