#pragma once

#include "tallyport/platform/data/Field.h"

#include <QString>
#include <memory>
#include <vector>

namespace tp {

// The description of one column of a dataset's records, from which the
// dataset makes its default field.
class TFieldDef {
public:
    TFieldDef(const QString &name, TFieldType type, int size, bool required)
        : FName(name), FDataType(type), FSize(size), FRequired(required) {}

    QString Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    bool Required() const { return FRequired; }

    // A new field of the class for DataType, owned by `owner`, named, sized
    // and marked required like the definition. Raises for a type no field class serves.
    TField *CreateField(QObject *owner) const;

private:
    QString FName;
    TFieldType FDataType;
    int FSize;
    bool FRequired;
};

// The column descriptions of a dataset, in record order: the definition at
// index i describes column i of every record.
class TFieldDefs {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TFieldDef &Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
    TFieldDef &Add(const QString &name, TFieldType type, int size = 0, bool required = false);
    void Clear() { FItems.clear(); }
    // Letter case ignored; -1 for an unknown name.
    int IndexOf(const QString &name) const;

private:
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};

} // namespace tp
