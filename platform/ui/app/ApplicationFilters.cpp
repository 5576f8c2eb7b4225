#include "tallyport/platform/ui/app/ApplicationFilters.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <utility>

namespace tp {

namespace {

struct TFilter {
    QPointer<QObject> Object;
    // How many deliveries had begun when it was installed: it sees the events
    // that came after.
    quint64 Installed = 0;
};

// An event being handed to a receiver, and the number of that delivery.
struct TEventDelivery {
    const QEvent *Event;
    quint64 Number;
};

// Where the filters last let an event go on.
struct TPassed {
    const QObject *Watched = nullptr;
    const QEvent *Event = nullptr;
    quint64 Delivery = 0;
};

struct TFilters {
    // The one installed last first.
    QList<TFilter> Installed;
    // The deliveries under way on the user-interface thread, the innermost last.
    QList<TEventDelivery> Deliveries;
    quint64 Begun = 0;
    TPassed Passed;
};

TFilters &Filters()
{
    static TFilters filters;
    return filters;
}

const TFilter *Find(const QList<TFilter> &filters, const QObject *object)
{
    const auto found = std::find_if(filters.cbegin(), filters.cend(),
                                    [object](const TFilter &filter) { return filter.Object == object; });
    return found == filters.cend() ? nullptr : &*found;
}

// The one filter of Qt's that calls the library's.
class TDispatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        TFilters &filters = Filters();
        if (filters.Installed.isEmpty())
            return false;
        // The event came with the first of its deliveries still under way (a
        // window hands a key on to its focused control); the last one brings
        // it to `watched`. Without them each handing counts as one.
        quint64 came = 0;
        quint64 current = 0;
        for (const TEventDelivery &delivery : std::as_const(filters.Deliveries)) {
            if (delivery.Event != event)
                continue;
            if (came == 0)
                came = delivery.Number;
            current = delivery.Number;
        }
        if (current == 0)
            came = current = ++filters.Begun;
        // Qt goes on along its list by place: when a program's own filter
        // joined it while ours ran, Qt hands this one the same event again.
        const TPassed &passed = filters.Passed;
        if (passed.Watched == watched && passed.Event == event && passed.Delivery == current)
            return false;
        // Each is asked as it stands when its turn comes: removed or
        // installed anew since the event came, it is left out.
        const QList<TFilter> inTurn = filters.Installed;
        for (const TFilter &filter : inTurn) {
            const TFilter *now = Find(filters.Installed, filter.Object);
            if (!now || !now->Object || now->Installed >= came)
                continue;
            if (now->Object->eventFilter(watched, event))
                return true;
        }
        filters.Passed = {watched, event, current};
        return false;
    }
};

void AttachDispatch()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new TDispatch(application));
}

// Qt holds it before a program can install a filter of its own.
Q_COREAPP_STARTUP_FUNCTION(AttachDispatch)

void Forget(QList<TFilter> &filters, const QObject *object)
{
    filters.removeIf([object](const TFilter &filter) { return !filter.Object || filter.Object == object; });
}

} // namespace

void TApplicationFilters::Install(QObject *filter)
{
    TFilters &filters = Filters();
    Forget(filters.Installed, filter);
    filters.Installed.prepend({filter, filters.Begun});
}

void TApplicationFilters::Remove(QObject *filter)
{
    Forget(Filters().Installed, filter);
}

TApplicationFilters::TDelivery::TDelivery(const QEvent *event)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    TFilters &filters = Filters();
    filters.Deliveries.append({event, ++filters.Begun});
    FCounted = true;
}

TApplicationFilters::TDelivery::~TDelivery()
{
    if (FCounted)
        Filters().Deliveries.removeLast();
}

} // namespace tp
