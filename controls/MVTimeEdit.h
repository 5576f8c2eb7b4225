#pragma once

#include "controls/MVDateEdit.h"

namespace tp {

// A time of day typed as hh:mm (hh:mm:ss with Seconds), the colon coming by
// itself, with its parsed value, validity and an optional partner kept in
// order with it within the same day.
class TMVTimeEdit : public TFilterEdit {
    Q_OBJECT
public:
    explicit TMVTimeEdit(QWidget *parent = nullptr);
    ~TMVTimeEdit() override;

    TDateTime Value() const { return FValue; }
    void SetValue(TDateTime value);
    bool Valid() const { return FValid; }
    TColor WarningColor() const { return FWarningColor; }
    void SetWarningColor(TColor value) { FWarningColor = value; }
    bool Seconds() const { return FSeconds; }
    void SetSeconds(bool value);

    TMVTimeEdit *LinkMVTImeEdit() const { return FLink; }
    void SetLinkMVTImeEdit(TMVTimeEdit *value);
    TRelation LinkRelation() const { return FRelation; }
    void SetLinkRelation(TRelation value);

protected:
    void KeyPress(QChar &ch) override;

private:
    void TextChanged();
    void CorrectLinkField();

    TDateTime FValue;
    bool FValid = false;
    TColor FWarningColor = clRed;
    TColor FSavedColor;
    bool FSeconds = false;
    QPointer<TMVTimeEdit> FLink;
    TRelation FRelation = TRelation::lrK;
    bool FCorrecting = false;
};

} // namespace tp
