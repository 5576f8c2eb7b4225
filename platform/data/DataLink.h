#pragma once

#include "platform/data/DataSet.h"

#include <cstdint>

namespace tp {

class TDataSource;
class TField;

// A control's tie to a data source: it turns the data events into the calls
// below, which a control overrides, and reads rows for painting. Active
// follows the dataset being open, Editing the edit and insert states.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;
    virtual ~TDataLink();

    TDataSource *DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource *source);
    // The data source's dataset; null without one.
    TDataSet *DataSet() const;
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }

    // The rows the dataset shows, and any row's value of `field` at a display
    // position (0-based) without moving the dataset's cursor or raising events.
    int RecordCount() const;
    Variant RowValue(int position, const TField *field) const;
    // The display position of the dataset's current record; -1 when there is none.
    int ActiveRow() const;
    // The display position of a record being inserted; -1 unless inserting.
    int InsertRow() const { return FActive ? DataSet()->InsertPosition() : -1; }

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled(int distance) { static_cast<void>(distance); DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    // `field` is null when the whole record changed.
    virtual void RecordChanged(TField *field) { static_cast<void>(field); }
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}

private:
    friend class TDataSource;

    void DataEvent(TDataEvent event, std::intptr_t info);
    void UpdateActive();
    void UpdateEditing();

    TDataSource *FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
};

} // namespace tp
