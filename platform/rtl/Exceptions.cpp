#include "platform/rtl/Exceptions.h"

#include <utility>

namespace tp {

Exception::Exception(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toStdString())
{
}

} // namespace tp
