#pragma once

#include "tallyport/platform/ui/app/Control.h"

#include <QLineEdit>
#include <functional>

namespace tp {

class TLabel;

// A one-line edit with its own label just above it; the label moves and
// shows with the edit. A class of its own, not a TEdit.
class TLabeledEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget *parent = nullptr);

    TLabel *EditLabel() const { return FLabel; }
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }

    std::function<void()> OnDblClick;

protected:
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void PlaceLabel();

    TLabel *FLabel;
};

} // namespace tp
