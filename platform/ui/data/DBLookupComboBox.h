#pragma once

#include "tallyport/platform/data/DataLink.h"
#include "tallyport/platform/rtl/Variant.h"
#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"

#include <QComboBox>

namespace tp {

class TDataSource;
class TDBLookupComboBox;

// A picker of one row of a list dataset: it lists the ListField of the list's
// rows and holds the KeyField value of the picked one (KeyValue). The list
// dataset is kept on the picked row, so controls of the list show its data.
// Bound to a DataField of a DataSource, it shows the row whose key equals the
// field and writes a picked key into the field (putting the dataset into edit
// mode). Del empties it (and the field).
class TDBLookupComboBox : public TControl<QComboBox> {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    TDataSource *ListSource() const { return FListLink.DataSource(); }
    void SetListSource(TDataSource *source) { FListLink.SetDataSource(source); }
    QString KeyField() const { return FKeyField; }
    void SetKeyField(const QString &name);
    QString ListField() const { return FListField; }
    void SetListField(const QString &name);
    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &name) { FDataLink.SetFieldName(name); }

    // The key of the picked row; Null when nothing is picked.
    Variant KeyValue() const { return FKeyValue; }
    void SetKeyValue(const Variant &value);
    // The shown text of the picked row.
    QString Text() const { return currentText(); }
    // Picks the list row at `index` (0-based) as the user would.
    void SelectRow(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class TListLink : public TDataLink {
    public:
        explicit TListLink(TDBLookupComboBox &owner) : FOwner(owner) {}

    protected:
        void ActiveChanged() override { FOwner.ListChanged(); }
        void DataSetChanged() override { FOwner.ListChanged(); }
        // The list moving to the picked row changes nothing shown.
        void DataSetScrolled(int distance) override { static_cast<void>(distance); }

    private:
        TDBLookupComboBox &FOwner;
    };

    void ListChanged();
    void DataChange();
    void ShowKey();
    void LocateList();
    // Writes `key` into the bound field, or takes it as the key when unbound.
    void Pick(const Variant &key);
    int IndexOfKey(const Variant &key) const;

    TListLink FListLink{*this};
    TFieldDataLink FDataLink;
    QString FKeyField;
    QString FListField;
    Variant FKeyValue = Variant::Null();
    QList<Variant> FKeys;
    bool FFilling = false;
};

} // namespace tp
