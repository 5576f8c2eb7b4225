#include "tallyport/platform/ui/data/DBLookupComboBox.h"

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/data/Field.h"
#include "tallyport/platform/ui/app/Application.h"
#include "tallyport/platform/ui/controls/ComboBox.h"

#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tp {

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : TControl<QComboBox>(parent)
{
    FDataLink.OnDataChange = [this] { DataChange(); };
    connect(this, &QComboBox::activated, this, [this](int index) { SelectRow(index); });
}

void TDBLookupComboBox::paintEvent(QPaintEvent *event)
{
    static_cast<void>(event);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboBoxInColor(*this, painter, option);
}

void TDBLookupComboBox::SetKeyField(const QString &name)
{
    FKeyField = name;
    ListChanged();
}

void TDBLookupComboBox::SetListField(const QString &name)
{
    FListField = name;
    ListChanged();
}

void TDBLookupComboBox::ListChanged()
{
    FFilling = true;
    clear();
    FKeys.clear();
    TDataSet *list = FListLink.DataSet();
    TField *key = FListLink.Active() && !FKeyField.isEmpty() ? list->FindField(FKeyField) : nullptr;
    TField *shown = FListLink.Active() && !FListField.isEmpty() ? list->FindField(FListField) : key;
    if (key && shown) {
        for (int row = 0; row < FListLink.RecordCount(); ++row) {
            FKeys.append(FListLink.RowValue(row, key));
            addItem(FListLink.RowValue(row, shown).AsString());
        }
    }
    FFilling = false;
    ShowKey();
}

void TDBLookupComboBox::DataChange()
{
    const TField *field = FDataLink.Field();
    if (!field && FDataLink.FieldName().isEmpty())
        return;
    FKeyValue = field ? field->AsVariant() : Variant::Null();
    ShowKey();
    LocateList();
}

void TDBLookupComboBox::SetKeyValue(const Variant &value)
{
    FKeyValue = value;
    ShowKey();
    LocateList();
}

int TDBLookupComboBox::IndexOfKey(const Variant &key) const
{
    if (key.IsClear())
        return -1;
    for (int i = 0; i < FKeys.size(); ++i) {
        if (!FKeys.at(i).IsClear() && FKeys.at(i).AsString() == key.AsString())
            return i;
    }
    return -1;
}

void TDBLookupComboBox::ShowKey()
{
    if (FFilling)
        return;
    setCurrentIndex(IndexOfKey(FKeyValue));
}

void TDBLookupComboBox::LocateList()
{
    TDataSet *list = FListLink.DataSet();
    if (!FListLink.Active() || FKeyValue.IsClear() || !list->FindField(FKeyField))
        return;
    const int row = IndexOfKey(FKeyValue);
    if (row >= 0 && list->RecNo() != row + 1)
        list->SetRecNo(row + 1);
}

void TDBLookupComboBox::SelectRow(int index)
{
    try {
        Pick(index >= 0 && index < FKeys.size() ? FKeys.at(index) : Variant::Null());
    } catch (const std::exception &error) {
        ShowKey();
        Application().ShowException(error);
    }
}

void TDBLookupComboBox::Pick(const Variant &key)
{
    if (FDataLink.FieldName().isEmpty()) {
        SetKeyValue(key);
        return;
    }
    if (!FDataLink.Edit()) {
        ShowKey();
        return;
    }
    if (key.IsClear())
        FDataLink.Field()->Clear();
    else
        FDataLink.Field()->SetAsVariant(key);
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        SelectRow(-1);
        event->accept();
        return;
    }
    TControl<QComboBox>::keyPressEvent(event);
}

} // namespace tp
