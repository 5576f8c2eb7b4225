/*
 * Keeps named parameter values; names match with letter case ignored, and Rebuild carries values
 * across a new name list.
 */
#include "tallyport/platform/data/Param.h"

#include "tallyport/platform/data/DataSet.h"

#include <cmath>

namespace tp {

void TParam::SetAsDate(TDateTime value)
{
    // std::trunc drops the fraction, which is the time of day: 45000.75 becomes 45000.
    FValue = TDateTime(std::trunc(value.Value()));
}

TParam *TParams::FindParam(const QString &name) const
{
    for (const auto &param : FItems)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

TParam &TParams::ParamByName(const QString &name, const QObject *owner) const
{
    TParam *param = FindParam(name);
    if (!param)
        DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name), owner);
    return *param;
}

TParam &TParams::Add(const QString &name)
{
    // A duplicate name returns the existing parameter, so each name appears once.
    if (TParam *existing = FindParam(name))
        return *existing;
    FItems.push_back(std::make_unique<TParam>(name));
    return *FItems.back();
}

void TParams::Rebuild(const QStringList &names)
{
    // The old list is set aside so each surviving name keeps its value; dropped names lose theirs.
    TParams old;
    old.FItems.swap(FItems);
    for (const QString &name : names) {
        TParam &param = Add(name);
        if (const TParam *kept = old.FindParam(name))
            param.SetValue(kept->Value());
    }
}

} // namespace tp
