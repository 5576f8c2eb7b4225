#pragma once

#include "tallyport/platform/ui/app/Control.h"
#include "tallyport/platform/ui/controls/ScrollStyle.h"

#include <QPlainTextEdit>

namespace tp {

// A multi-line text edit.
class TMemo : public TControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString &text) { setPlainText(text); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // Long lines wrap at the memo's width.
    bool WordWrap() const { return lineWrapMode() == QPlainTextEdit::WidgetWidth; }
    void SetWordWrap(bool wrap) { setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }
    // The scroll bars that are always shown.
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle scrollBars);

private:
    TScrollStyle FScrollBars = TScrollStyle::None;
};

} // namespace tp
