#pragma once

#include "tallyport/platform/data/DataSet.h"

#include <QList>
#include <cstdint>
#include <functional>

namespace tp {

class TDataLink;
class TDataSource;
class TField;
using TDataSourceNotifyEvent = std::function<void(TDataSource *)>;
using TDataChangeEvent = std::function<void(TDataSource *, TField *)>;

// The go-between of a dataset and the controls that show it: it passes the
// dataset's data events to its data links and raises its own events for them.
// While disabled it passes nothing and its State reads inactive.
class TDataSource : public TComponent {
    Q_OBJECT
public:
    explicit TDataSource(QObject *owner = nullptr);
    ~TDataSource() override;

    TDataSet *DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet *dataSet);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TDataSetState State() const;

    // Record, field, scroll and layout changes (the field is null but for a field change).
    TDataChangeEvent OnDataChange;
    TDataSourceNotifyEvent OnStateChange;
    // The dataset asks for the controls' pending values before a post.
    TDataSourceNotifyEvent OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, std::intptr_t info);
    void NotifyLinks(TDataEvent event, std::intptr_t info);

    TDataSet *FDataSet = nullptr;
    bool FEnabled = true;
    TDataSetState FState = TDataSetState::dsInactive;
    QList<TDataLink *> FDataLinks;
};

} // namespace tp
