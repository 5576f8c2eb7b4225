#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"

#include <QCheckBox>

namespace tp {

class TDataSource;

// The check box of one field of the current record: a class of its own, not
// a TCheckBox, so that code that treats the two differently can tell them
// apart. It is ticked while the field holds ValueChecked; a click puts the
// dataset into edit mode and writes ValueChecked or ValueUnchecked into the
// field at once.
class TDBCheckBox : public TControl<QCheckBox> {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    bool Checked() const { return isChecked(); }

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &name) { FDataLink.SetFieldName(name); }
    QString ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const QString &value);
    QString ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const QString &value);

private:
    void DataChange();
    void UserClicked(bool checked);

    TFieldDataLink FDataLink;
    QString FValueChecked = QStringLiteral("True");
    QString FValueUnchecked = QStringLiteral("False");
};

} // namespace tp
