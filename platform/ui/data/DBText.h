#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/data/FieldDataLink.h"

#include <QLabel>

namespace tp {

class TDataSource;

// A static text that shows one field of the current record.
class TDBText : public TControl<QLabel> {
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);

    TDataSource *DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource *source) { FDataLink.SetDataSource(source); }
    QString DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const QString &name) { FDataLink.SetFieldName(name); }
    QString Caption() const { return text(); }

private:
    TFieldDataLink FDataLink;
};

} // namespace tp
