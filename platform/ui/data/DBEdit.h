#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"

#include <QLineEdit>

namespace tp {

class TDataSource;
class TField;

// An edit of one field of the current record. Typing puts the dataset into
// edit mode; the text goes into the field when the edit loses the focus or
// the dataset posts (an empty text as an empty text, which a column that
// takes no NULL accepts). Its length is limited to the size of a text field.
class TDBEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &name) { FDataLink.SetFieldName(name); }
    TField *Field() const { return FDataLink.Field(); }
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }
    void SelectAll() { selectAll(); }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void DataChange();
    void UpdateData();
    void UserEdited();

    TFieldDataLink FDataLink;
};

} // namespace tp
