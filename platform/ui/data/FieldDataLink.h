#pragma once

#include "tallyport/platform/data/DataLink.h"

#include <QString>
#include <functional>

namespace tp {

class TField;

// The data link of a control that shows one field of the current record: it
// finds the field by name whenever the dataset opens or its layout changes,
// tells the control when the record, the field or the editing state changes,
// and asks it for its pending value when the dataset wants to post.
class TFieldDataLink : public TDataLink {
public:
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString &name);
    // Null while the dataset is closed or has no such field.
    TField *Field() const { return FField; }
    // True once the control holds a value that the field has not received yet.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    // Puts the dataset into edit mode for a change the user starts; False
    // when that cannot be done (no field, closed, read-only field).
    bool Edit();
    // Hands the control's pending value to the field (a no-op when nothing is pending).
    void UpdateRecord();
    // The control lost the focus: a pending value goes to the field while the
    // dataset is edited; an error is shown, not thrown.
    void ControlExited();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void DataSetChanged() override { RecordChanged(nullptr); }
    void LayoutChanged() override;
    void RecordChanged(TField *field) override;
    void UpdateData() override;

private:
    void UpdateField();

    QString FFieldName;
    TField *FField = nullptr;
    bool FModified = false;
};

} // namespace tp
