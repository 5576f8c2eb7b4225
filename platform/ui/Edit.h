/*
 * Declares the one-line edit, whose accessors forward to QLineEdit's text and selection calls.
 */
#pragma once

#include "platform/ui/Control.h"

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
};

} // namespace tp
