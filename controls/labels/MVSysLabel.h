#pragma once

#include "tallyport/platform/ui/panels/Label.h"

namespace tp {

// A label that fills its own caption with a system value: today's date, the
// time, a page number, the report title, a window number or a counter.
class TMVSysLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TLabelTypes SysLabelType READ SysLabelType WRITE SetSysLabelType)
public:
    enum TLabelTypes { ltDate, ltTime, ltDateTime, ltPageNumber, ltReportTitle, ltWinNum, ltCounter };
    Q_ENUM(TLabelTypes)

    explicit TMVSysLabel(QWidget *parent = nullptr);

    TLabelTypes SysLabelType() const { return FSysLab; }
    // Sets the alignment and the caption of the type, dates and times as of
    // now in the run-time format settings.
    void SetSysLabelType(TLabelTypes value);
    // After the layout is read: the caption shows the value of load time.
    void Loaded() { SetSysLabelType(FSysLab); }

    int CountNum = 0;

private:
    TLabelTypes FSysLab = ltDate;
};

} // namespace tp
