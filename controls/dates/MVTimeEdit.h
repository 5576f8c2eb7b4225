#pragma once

#include "tallyport/controls/dates/MVLinkedEdit.h"
#include "tallyport/core/DateTexts.h"

namespace tp {

// A time of day typed as hh:mm (hh:mm:ss with Seconds), the colon coming by
// itself, with its parsed value, validity and an optional partner kept in
// order with it within the same day.
class TMVTimeEdit : public TMVLinkedEdit<TMVTimeEdit> {
    Q_OBJECT
public:
    explicit TMVTimeEdit(QWidget *parent = nullptr);

    void SetValue(TDateTime value);
    // After the stored layout is read.
    void Loaded() { TakeLoadedLayout(IsValidTimeText(Text())); }
    bool Seconds() const { return FSeconds; }
    void SetSeconds(bool value);

    TMVTimeEdit *LinkMVTImeEdit() const { return FLink; }
    void SetLinkMVTImeEdit(TMVTimeEdit *value) { Link(value); }

protected:
    void KeyPress(QChar &ch) override;

private:
    void TextChanged();
    void CorrectLinkField();

    bool FSeconds = false;
};

} // namespace tp
