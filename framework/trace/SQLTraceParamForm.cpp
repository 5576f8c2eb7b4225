/*
 * Builds the trace options dialog in code. A page control holds a Categories page of check boxes
 * and a Buffer page with the stored-events spin box, and an OK and a Cancel button sit below it.
 * Each control is made through MakeControl with the form as owner. The check boxes are public
 * fields, and nothing here reads their state. BufferSize and SetBufferSize are the only behaviour,
 * and both pass straight to the spin box.
 */
#include "tallyport/framework/trace/SQLTraceParamForm.h"

#include "tallyport/platform/ui/controls/Button.h"
#include "tallyport/platform/ui/controls/CheckBox.h"
#include "tallyport/platform/ui/graphics/DesignScale.h"
#include "tallyport/platform/ui/panels/Label.h"
#include "tallyport/platform/ui/panels/PageControl.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tp {

namespace {

// Adds a captioned check box to the page's layout, so the page must be given a layout first, as
// the Categories page is just before these calls.
TCheckBox *MakeCategory(QObject *owner, QWidget *page, const char *name, const QString &caption)
{
    auto *box = MakeControl<TCheckBox>(owner, page, name);
    box->SetCaption(caption);
    page->layout()->addWidget(box);
    return box;
}

} // namespace

TSQLTraceParamForm::TSQLTraceParamForm(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("SQLTraceParamForm"));
    SetCaption(QStringLiteral("Trace options..."));
    SetBorderStyle(TBorderStyle::Dialog);
    SetStayOnTop(true);
    const TDesignScale scale;
    SetClientSize(scale.Width(208), scale.Height(302));

    auto *outer = new QVBoxLayout(this);
    PageControl1 = MakeControl<TPageControl>(this, this, "PageControl1");
    // Stretch factor 1 gives the page control all spare height, leaving the button row at its
    // natural height.
    outer->addWidget(PageControl1, 1);

    // The sheet is made without a parent widget and is attached through SetPageControl.
    TabSheet1 = MakeControl<TTabSheet>(this, nullptr, "TabSheet1");
    TabSheet1->SetCaption(QStringLiteral("Categories"));
    TabSheet1->SetPageControl(PageControl1);
    new QVBoxLayout(TabSheet1);
    cbPrepare = MakeCategory(this, TabSheet1, "cbPrepare", QStringLiteral("Prepared Query Statements"));
    cbExecute = MakeCategory(this, TabSheet1, "cbExecute", QStringLiteral("Executed Query Statements"));
    cbDataOut = MakeCategory(this, TabSheet1, "cbDataOut", QStringLiteral("Input Parameters"));
    cbDataIn = MakeCategory(this, TabSheet1, "cbDataIn", QStringLiteral("Fetched Data"));
    cbStmt = MakeCategory(this, TabSheet1, "cbStmt", QStringLiteral("Statement Operations"));
    cbTransact = MakeCategory(this, TabSheet1, "cbTransact", QStringLiteral("Transactions"));
    cbBlob = MakeCategory(this, TabSheet1, "cbBlob", QStringLiteral("Blob I/O"));
    cbMisc = MakeCategory(this, TabSheet1, "cbMisc", QStringLiteral("Miscellaneous"));
    cbError = MakeCategory(this, TabSheet1, "cbError", QStringLiteral("Vendor Errors"));
    cbVendor = MakeCategory(this, TabSheet1, "cbVendor", QStringLiteral("Vendor Calls"));
    // The cast relies on the QVBoxLayout set on the page above. The stretch keeps the boxes packed
    // at the top.
    static_cast<QVBoxLayout *>(TabSheet1->layout())->addStretch(1);

    TabSheet2 = MakeControl<TTabSheet>(this, nullptr, "TabSheet2");
    TabSheet2->SetCaption(QStringLiteral("Buffer"));
    TabSheet2->SetPageControl(PageControl1);
    auto *buffer = new QVBoxLayout(TabSheet2);
    Label1 = MakeControl<TLabel>(this, TabSheet2, "Label1");
    Label1->SetCaption(QStringLiteral("Tárolt események száma"));
    buffer->addWidget(Label1);
    StoredEvents = new QSpinBox(TabSheet2);
    StoredEvents->setObjectName(QStringLiteral("StoredEvents"));
    // QSpinBox clamps to this range, so SetBufferSize(0) leaves 1 and SetBufferSize(10000) leaves
    // 5000. The value is 100 until SetBufferSize is called.
    StoredEvents->setRange(1, 5000);
    StoredEvents->setSingleStep(10);
    StoredEvents->setValue(100);
    // The spin box is created hidden, so the Buffer page shows only the label, yet BufferSize
    // still reads its value.
    StoredEvents->setVisible(false);
    buffer->addWidget(StoredEvents);
    buffer->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = MakeControl<TButton>(this, this, "Button1");
    Button1->SetCaption(QStringLiteral("Rendben"));
    Button1->SetDefault(true);
    // Each button ends the dialog with its modal result. Button1 is the default button and Button2
    // the cancel one.
    Button1->SetModalResult(mrOk);
    buttons->addWidget(Button1);
    Button2 = MakeControl<TButton>(this, this, "Button2");
    Button2->SetCaption(QStringLiteral("Mégsem"));
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
    buttons->addWidget(Button2);
    outer->addLayout(buttons);
}

int TSQLTraceParamForm::BufferSize() const
{
    // The value always lies within 1 to 5000.
    return StoredEvents->value();
}

void TSQLTraceParamForm::SetBufferSize(int value)
{
    StoredEvents->setValue(value);
}

} // namespace tp
