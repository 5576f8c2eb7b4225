#include "SentDefinitions.h"

namespace tptest {

SentDefinitions::SentDefinitions()
{
    FMonitor.SetTraceFlags(tp::TTraceFlag::tfQExecute);
    FMonitor.SetOnSQL([this](const QString &text, tp::TDateTime) {
        if (text.contains(QLatin1String("create or alter procedure"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("alter table"), Qt::CaseInsensitive))
            Sent << text;
    });
    FMonitor.SetEnabled(true);
}

} // namespace tptest
