#include "platform/rtl/Exceptions.h"

#include <utility>

namespace tp {

Exception::Exception(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toStdString())
{
}

EIBError::EIBError(QString message, long sqlCode, long ibErrorCode)
    : EDatabaseError(std::move(message)), FSQLCode(sqlCode), FIBErrorCode(ibErrorCode)
{
}

} // namespace tp
