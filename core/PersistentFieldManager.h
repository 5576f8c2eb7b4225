#pragma once

#include "tallyport/platform/data/DataSet.h"
#include "tallyport/platform/rtl/StringList.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace tp {

class TIBQuery;

// Looks after the query datasets of a window or data module whose before-open
// handlers it has replaced, and keeps a log. Freeing it puts the datasets'
// own handlers back and writes the log; a log that cannot be written then is
// shown in the program's error display, since a destructor must not throw.
class TPersistentFieldManager {
public:
    explicit TPersistentFieldManager(QObject *owner);
    ~TPersistentFieldManager();
    TPersistentFieldManager(const TPersistentFieldManager &) = delete;
    TPersistentFieldManager &operator=(const TPersistentFieldManager &) = delete;

    QObject *Owner() const { return FOwner; }

    // Installs `handler` as the dataset's before-open handler; the handler it
    // had comes back when the manager is freed. The dataset must be named:
    // it is found again by its name among the owner's components.
    void ReplaceBeforeOpen(TIBQuery &dataset, TDataSetNotifyEvent handler);
    // Adds a line to the log (the log exists from its first line on).
    void Log(const QString &line);
    // Writes the log, when its text is not blank, to the program's folder as
    // "TPersistentFieldManager.<owner's class> - yyyy-mm-dd hh_nn_ss_zzz.log"
    // and empties it. Returns the file written, "" when none was. Raises
    // Exception when the file cannot be written (for callers who want the error).
    QString WriteLog();

private:
    struct SavedHandler {
        QString DatasetName;
        TDataSetNotifyEvent BeforeOpen;
    };

    QPointer<QObject> FOwner;
    std::vector<SavedHandler> FDatasetList;
    std::unique_ptr<TStringList> FLogsl;
};

} // namespace tp
