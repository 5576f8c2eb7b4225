#pragma once

#include "tallyport/platform/ui/controls/Memo.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"

namespace tp {

class TDataSource;
class TField;

// A multi-line edit of one field of the current record. Typing puts the
// dataset into edit mode; the text goes into the field when the memo loses
// the focus, when it is unbound or when the dataset posts.
class TDBMemo : public TMemo {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source);
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &name) { FDataLink.SetFieldName(name); }
    TField *Field() const { return FDataLink.Field(); }
    // Hands typed text that the field has not received yet to the field.
    void UpdateRecord() { FDataLink.UpdateRecord(); }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void DataChange();
    void UpdateData();
    void UserEdited();

    TFieldDataLink FDataLink;
    bool FLoading = false;
};

} // namespace tp
