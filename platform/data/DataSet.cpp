#include "platform/data/DataSet.h"

#include "platform/rtl/Exceptions.h"

namespace tp {

void DatabaseError(const QString &message, const QObject *component)
{
    if (component && !component->objectName().isEmpty())
        throw EDatabaseError(component->objectName() + QStringLiteral(": ") + message);
    throw EDatabaseError(message);
}

TDataSet::TDataSet(QObject *owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // A subclass has closed already (CloseForDestroy); only the fields remain.
    FRecords.Clear();
    while (!FFields.isEmpty())
        delete FFields.last();
}

void TDataSet::SetActive(bool value)
{
    if (value == Active())
        return;
    if (value) {
        Notify(BeforeOpen);
        try {
            InternalOpen();
            BindFields();
        } catch (...) {
            UnbindFields();
            FRecords.Clear();
            InternalClose();
            throw;
        }
        FState = TDataSetState::dsBrowse;
        FCurrent = FRecords.IsEmpty() ? -1 : 0;
        FBof = true;
        FEof = FRecords.IsEmpty();
        Notify(AfterOpen);
        if (!IsEmpty())
            Notify(AfterScroll);
        return;
    }
    Notify(BeforeClose);
    FState = TDataSetState::dsInactive;
    InternalClose();
    FRecords.Clear();
    UnbindFields();
    FCurrent = -1;
    FBof = true;
    FEof = true;
    Notify(AfterClose);
}

void TDataSet::CloseForDestroy()
{
    FDestroying = true;
    Close();
}

void TDataSet::Notify(const TDataSetNotifyEvent &event)
{
    if (event && !FDestroying)
        event(this);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"), this);
}

void TDataSet::First()
{
    CheckActive();
    Notify(BeforeScroll);
    FCurrent = FRecords.IsEmpty() ? -1 : 0;
    FBof = true;
    FEof = FRecords.IsEmpty();
    Notify(AfterScroll);
}

void TDataSet::Last()
{
    CheckActive();
    Notify(BeforeScroll);
    FCurrent = FRecords.Count() - 1;
    FEof = true;
    FBof = FRecords.IsEmpty();
    Notify(AfterScroll);
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    Notify(BeforeScroll);
    if ((distance > 0 && FEof) || (distance < 0 && FBof) || distance == 0)
        return 0;
    FBof = false;
    FEof = false;
    int target = FCurrent + distance;
    if (target >= FRecords.Count()) {
        target = FRecords.Count() - 1;
        FEof = true;
    } else if (target < 0) {
        target = 0;
        FBof = true;
    }
    const int moved = target - FCurrent;
    FCurrent = target;
    Notify(AfterScroll);
    return moved;
}

void TDataSet::GotoPosition(int position)
{
    CheckActive();
    Notify(BeforeScroll);
    FCurrent = position;
    FBof = false;
    FEof = false;
    Notify(AfterScroll);
}

void TDataSet::SetRecNo(int value)
{
    CheckActive();
    if (value >= 1 && value <= FRecords.Count() && value != RecNo())
        GotoPosition(value - 1);
}

TBookmark TDataSet::GetBookmark() const
{
    return FCurrent < 0 ? -1 : FRecords.IdAt(FCurrent);
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const
{
    return bookmark >= 0 && FRecords.PositionOf(bookmark) >= 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark)
{
    CheckActive();
    const int position = bookmark < 0 ? -1 : FRecords.PositionOf(bookmark);
    if (position < 0)
        DatabaseError(QStringLiteral("Record not found"), this);
    GotoPosition(position);
}

TField *TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FFields.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FFields.at(index);
}

TField *TDataSet::FindField(const QString &name) const
{
    for (TField *field : FFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *field = FindField(name);
    if (!field)
        DatabaseError(QStringLiteral("Field '%1' not found").arg(name), this);
    return field;
}

QList<TField *> TDataSet::GetFieldList(const QString &fieldNames) const
{
    QList<TField *> fields;
    for (const QString &name : fieldNames.split(u';'))
        if (!name.trimmed().isEmpty())
            fields.append(FieldByName(name.trimmed()));
    return fields;
}

void TDataSet::EnableControls()
{
    if (FDisableCount > 0)
        --FDisableCount;
}

bool TDataSet::Locate(const QString &keyFields, const Variant &keyValue, TLocateOptions options)
{
    return Locate(keyFields, QList<Variant>{keyValue}, options);
}

bool TDataSet::Locate(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options)
{
    const int position = LocateRecord(keyFields, keyValues, options);
    if (position < 0)
        return false;
    GotoPosition(position);
    return true;
}

int TDataSet::LocateRecord(const QString &keyFields, const QList<Variant> &keyValues, TLocateOptions options) const
{
    CheckActive();
    const QList<TField *> fields = GetFieldList(keyFields);
    if (fields.size() != keyValues.size())
        DatabaseError(QStringLiteral("Locate needs one value for each of the fields %1").arg(keyFields), this);
    for (int position = 0; position < FRecords.Count(); ++position) {
        const TRecordStore::TRecord &record = FRecords.At(position);
        bool all = true;
        for (qsizetype i = 0; i < fields.size() && all; ++i) {
            const TField *field = fields[i];
            const Variant value = field->FieldNo() >= 0 ? record[static_cast<std::size_t>(field->FieldNo())] : Variant::Null();
            all = KeyMatches(field, value, keyValues[i], options);
        }
        if (all)
            return position;
    }
    return -1;
}

bool TDataSet::KeyMatches(const TField *field, const Variant &value, const Variant &key, TLocateOptions options)
{
    if (key.IsClear() || value.IsClear())
        return key.IsClear() && value.IsClear();
    const TFieldType type = field->DataType();
    if (type != TFieldType::ftString && type != TFieldType::ftFixedChar && type != TFieldType::ftMemo)
        return value == key;
    const Qt::CaseSensitivity cs = options.testFlag(TLocateOption::loCaseInsensitive) ? Qt::CaseInsensitive
                                                                                      : Qt::CaseSensitive;
    const QString text = value.AsString();
    const QString wanted = key.AsString();
    if (options.testFlag(TLocateOption::loPartialKey))
        return text.startsWith(wanted, cs);
    return text.compare(wanted, cs) == 0;
}

void TDataSet::AddField(TField *field)
{
    FFields.append(field);
    field->FDataSet = this;
}

void TDataSet::RemoveField(TField *field)
{
    FFields.removeOne(field);
}

Variant TDataSet::FieldValue(int column) const
{
    if (FCurrent < 0 || column < 0)
        return Variant::Null();
    return FRecords.At(FCurrent)[static_cast<std::size_t>(column)];
}

void TDataSet::BindFields()
{
    FDefaultFields = FFields.isEmpty();
    if (FDefaultFields) {
        for (int i = 0; i < FFieldDefs.Count(); ++i) {
            TField *field = FFieldDefs.Items(i).CreateField(this);
            field->SetDataSet(this);
            field->FFieldNo = i;
        }
        return;
    }
    for (TField *field : FFields) {
        const int column = FFieldDefs.IndexOf(field->FieldName());
        if (column < 0)
            DatabaseError(QStringLiteral("Field '%1' not found").arg(field->FieldName()), this);
        field->FFieldNo = column;
    }
}

void TDataSet::UnbindFields()
{
    if (FDefaultFields) {
        while (!FFields.isEmpty())
            delete FFields.last();
        FDefaultFields = false;
        return;
    }
    for (TField *field : FFields)
        field->FFieldNo = -1;
}

} // namespace tp
