#pragma once

#include "tallyport/platform/rtl/DateTime.h"
#include "tallyport/platform/ui/controls/FilterEdit.h"
#include "tallyport/platform/ui/graphics/Color.h"

#include <QPointer>

namespace tp {

// This edit's value compared with its partner's: smaller, smaller or equal,
// greater or equal, greater.
enum class TRelation { lrK, lrKE, lrNE, lrN };

// lrK and lrN mirror each other, as do lrKE and lrNE.
inline TRelation MirroredRelation(TRelation relation)
{
    switch (relation) {
    case TRelation::lrK:
        return TRelation::lrN;
    case TRelation::lrKE:
        return TRelation::lrNE;
    case TRelation::lrNE:
        return TRelation::lrKE;
    case TRelation::lrN:
        break;
    }
    return TRelation::lrK;
}

// What the date and time edits share: a value parsed from the text, its
// validity shown in the warning colour, and a partner of the same kind kept
// in order with it (the partner holds the mirrored relation).
template <class Self>
class TMVLinkedEdit : public TFilterEdit {
public:
    explicit TMVLinkedEdit(QWidget *parent) : TFilterEdit(parent), FSavedColor(FontColor()) { SetTypingRules(true); }
    ~TMVLinkedEdit() override { Link(nullptr); }

    TDateTime Value() const { return FValue; }
    bool Valid() const { return FValid; }
    TColor WarningColor() const { return FWarningColor; }
    void SetWarningColor(TColor value) { FWarningColor = value; }

    TRelation LinkRelation() const { return FRelation; }
    void SetLinkRelation(TRelation value)
    {
        if (value == FRelation)
            return;
        FRelation = value;
        if (FLink)
            FLink->FRelation = MirroredRelation(value);
    }

protected:
    // Linking to itself or to the current partner changes nothing; the old
    // partners of both are let go.
    void Link(Self *value)
    {
        if (value == this || value == FLink)
            return;
        if (FLink)
            FLink->FLink = nullptr;
        FLink = value;
        if (!value)
            return;
        if (value->FLink)
            value->FLink->FLink = nullptr;
        value->FLink = static_cast<Self *>(this);
        value->FRelation = MirroredRelation(FRelation);
    }

    // After the stored layout is read: its font colour is the normal one,
    // and the text it holds decides validity.
    void TakeLoadedLayout(bool valid)
    {
        FSavedColor = FontColor();
        FValid = valid;
    }

    // The text's value or, for an invalid text, none; an empty text keeps
    // the normal colour.
    void TakeText(bool valid, TDateTime value)
    {
        FValid = valid;
        FValue = valid ? value : TDateTime();
        SetFontColor(valid || Text().isEmpty() ? FSavedColor : FWarningColor);
    }

    TDateTime FValue;
    bool FValid = false;
    TColor FWarningColor = clRed;
    TColor FSavedColor;
    QPointer<Self> FLink;
    TRelation FRelation = TRelation::lrK;
    // Set while this edit moves its partner: a correction coming back is
    // ignored, so two edits whose rules cannot both hold stop.
    bool FCorrecting = false;
};

} // namespace tp
