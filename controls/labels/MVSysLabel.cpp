/*
 * Sets a system label's caption and horizontal alignment from its type, keeping the vertical
 * alignment it already had.
 */
#include "tallyport/controls/labels/MVSysLabel.h"

#include "tallyport/platform/rtl/DateUtils.h"
#include "tallyport/platform/rtl/KeyText.h"

namespace tp {

TMVSysLabel::TMVSysLabel(QWidget *parent) : TLabel(parent)
{
    // Starts as a date label, so a new label has a caption at once.
    SetSysLabelType(ltDate);
}

void TMVSysLabel::SetSysLabelType(TLabelTypes value)
{
    FSysLab = value;
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    // Left, unless the type is page number, window number or counter, which align right.
    Qt::Alignment horizontal = Qt::AlignLeft;
    QString caption;
    switch (value) {
    case ltDate:
        caption = FormatDateTime(QStringLiteral("ddddd"), Date());
        break;
    case ltTime:
        caption = FormatDateTime(QStringLiteral("tt"), Now());
        break;
    case ltDateTime:
        caption = FormatDateTime(QStringLiteral("c"), Now());
        break;
    case ltPageNumber:
        horizontal = Qt::AlignRight;
        caption = KeyText(QStringLiteral("Y20_OLD"));
        break;
    case ltReportTitle:
        // Report title, window number and counter get fixed texts, not live values.
        caption = QStringLiteral("ReportTitle");
        break;
    case ltWinNum:
        horizontal = Qt::AlignRight;
        caption = QStringLiteral("XXX 999");
        break;
    case ltCounter:
        horizontal = Qt::AlignRight;
        caption = QStringLiteral("1.");
        break;
    }
    setAlignment(horizontal | vertical);
    SetCaption(caption);
}

} // namespace tp
