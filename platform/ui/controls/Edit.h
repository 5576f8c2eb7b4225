#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QLineEdit>

namespace tp {

// A one-line text edit.
class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }
    void SelectAll() { selectAll(); }
    // A non-null password character hides the text.
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar passwordChar);

private:
    QChar FPasswordChar;
};

} // namespace tp
