#pragma once

#include "tallyport/platform/ui/app/Form.h"

class QSpinBox;

namespace tp {

class TButton;
class TCheckBox;
class TLabel;
class TPageControl;
class TTabSheet;

// The trace window's options: the event categories (shown, not yet acted
// on) and the number of stored events. OK or Cancel ends it.
class TSQLTraceParamForm : public TForm {
    Q_OBJECT
public:
    explicit TSQLTraceParamForm(QWidget *parent = nullptr);

    // The stored-events number.
    int BufferSize() const;
    void SetBufferSize(int value);

    TButton *Button1;
    TButton *Button2;
    TPageControl *PageControl1;
    TTabSheet *TabSheet1;
    TTabSheet *TabSheet2;
    TCheckBox *cbPrepare;
    TCheckBox *cbExecute;
    TCheckBox *cbDataOut;
    TCheckBox *cbDataIn;
    TCheckBox *cbStmt;
    TCheckBox *cbTransact;
    TCheckBox *cbBlob;
    TCheckBox *cbMisc;
    TCheckBox *cbError;
    TCheckBox *cbVendor;
    TLabel *Label1;
    QSpinBox *StoredEvents;
};

} // namespace tp
