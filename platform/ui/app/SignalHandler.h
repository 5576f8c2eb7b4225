#pragma once

#include "tallyport/platform/ui/app/Application.h"

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace tp {

// A handler of ours on a signal that a Qt control sends from inside its own
// code (clicked, idClicked, activated, textChanged ...). That code is built
// without exception tables: an error going back through it would skip its
// cleanup, and the rest of its work (a button group's idClicked after the
// button's clicked). So the handler's error stops here and goes to the
// application's error display, and the control's code goes on.
template <class Handler>
class TSignalHandler {
public:
    explicit TSignalHandler(Handler handler) : FHandler(std::move(handler)) {}

    // Takes as many of the signal's arguments as the handler does: Qt offers
    // them all first, then fewer.
    template <class... Args>
        requires std::is_invocable_v<Handler &, Args...>
    void operator()(Args &&...args)
    {
        Application().HandleEvent([&] { std::invoke(FHandler, std::forward<Args>(args)...); });
    }

private:
    Handler FHandler;
};

// Connects `handler` to `signal` of `sender` for as long as `context` lives,
// through a TSignalHandler.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectHandler(const Sender *sender, Signal signal, const QObject *context, Handler handler)
{
    return QObject::connect(sender, signal, context, TSignalHandler<Handler>(std::move(handler)));
}

} // namespace tp
