#pragma once

#include "tallyport/platform/data/DataSet.h"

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

    // A window of BufferCount rows that follows the cursor: it moves only as
    // far as needed to keep the current record inside, and stays full when
    // the dataset has enough rows. 0 (the default) makes the window every row.
    // Links of one dataset keep windows of their own.
    int BufferCount() const { return FBufferCount; }
    void SetBufferCount(int count);
    // The display position of the window's first row.
    int FirstRow() const { return FFirstRow; }
    // The rows of the window that hold a record.
    int BufferRecordCount() const;
    // The window row (0-based) whose record the dataset's fields read: the
    // current record's row until SetActiveRecord chose another. Choosing one
    // neither moves the cursor nor raises events; choose the current
    // record's row again before anything else uses the dataset.
    int ActiveRecord() const;
    void SetActiveRecord(int row);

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
    void UpdateWindow();

    TDataSource *FDataSource = nullptr;
    int FBufferCount = 0;
    int FFirstRow = 0;
    bool FActive = false;
    bool FEditing = false;
};

} // namespace tp
