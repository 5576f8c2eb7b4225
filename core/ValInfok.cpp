#include "tallyport/core/ValInfok.h"

#include "tallyport/core/DatabaseHelpers.h"

namespace tp {

bool TValInfok::EzresTagolas()
{
    if (!FEzresSysVar)
        FEzresSysVar = SelectValue(QStringLiteral("select erteke from hotsys  where alrend='HOT' and syskod='EZRES_TAG'"),
                                   QStringLiteral("I"));
    return *FEzresSysVar == QLatin1String("I");
}

TValInfok &ValInfok()
{
    static TValInfok infok;
    return infok;
}

} // namespace tp
