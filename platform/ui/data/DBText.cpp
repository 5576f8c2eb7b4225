#include "tallyport/platform/ui/data/DBText.h"

#include "tallyport/platform/data/Field.h"

namespace tp {

TDBText::TDBText(QWidget *parent) : TControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    FDataLink.OnDataChange = [this] { setText(FDataLink.Field() ? FDataLink.Field()->AsString() : QString()); };
}

} // namespace tp
