#pragma once

#include "tallyport/platform/rtl/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tp {

// A named statement parameter of a dataset: the value it sends when the
// statement runs. A parameter never given a value sends NULL.
class TParam {
public:
    explicit TParam(const QString &name) : FName(name) {}

    QString Name() const { return FName; }
    Variant Value() const { return FValue; }
    void SetValue(const Variant &value) { FValue = value; }
    bool IsNull() const { return FValue.IsClear(); }
    void Clear() { FValue = Variant(); }

    QString AsString() const { return FValue.AsString(); }
    void SetAsString(const QString &value) { FValue = value; }
    int AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
    void SetAsInteger(int value) { FValue = value; }
    double AsFloat() const { return IsNull() ? 0.0 : FValue.AsDouble(); }
    void SetAsFloat(double value) { FValue = value; }
    tp::Currency AsCurrency() const { return IsNull() ? tp::Currency() : FValue.AsCurrency(); }
    void SetAsCurrency(tp::Currency value) { FValue = value; }
    TDateTime AsDateTime() const { return IsNull() ? TDateTime() : FValue.AsDateTime(); }
    void SetAsDateTime(TDateTime value) { FValue = value; }
    TDateTime AsDate() const { return AsDateTime(); }
    // A date parameter: the time of day is dropped.
    void SetAsDate(TDateTime value);

private:
    QString FName;
    Variant FValue;
};

// The parameters of a statement, one per name (letter case ignored), in the
// order the names first occur.
class TParams {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TParam &Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
    // Null for an unknown name.
    TParam *FindParam(const QString &name) const;
    // Raises "Parameter '<name>' not found", prefixed with the name of `owner` when it has one.
    TParam &ParamByName(const QString &name, const QObject *owner = nullptr) const;
    // Adds a parameter of that name unless one exists; returns it.
    TParam &Add(const QString &name);
    void Clear() { FItems.clear(); }
    // Replaces the list by parameters of `names`, keeping the values of names kept.
    void Rebuild(const QStringList &names);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

} // namespace tp
