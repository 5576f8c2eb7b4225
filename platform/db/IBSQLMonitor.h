#pragma once

#include "tallyport/platform/rtl/Component.h"
#include "tallyport/platform/rtl/DateTime.h"

#include <QString>
#include <functional>

namespace tp {

// Kinds of statement events a connection traces and a monitor listens to.
enum class TTraceFlag : unsigned { tfQPrepare = 1, tfQExecute = 2 };

class TTraceFlags {
public:
    constexpr TTraceFlags() = default;
    constexpr TTraceFlags(TTraceFlag flag) : FBits(static_cast<unsigned>(flag)) {}
    constexpr TTraceFlags operator|(TTraceFlags other) const { TTraceFlags f; f.FBits = FBits | other.FBits; return f; }
    constexpr bool Contains(TTraceFlag flag) const { return (FBits & static_cast<unsigned>(flag)) != 0; }
    constexpr bool operator==(const TTraceFlags &) const = default;

private:
    unsigned FBits = 0;
};

constexpr TTraceFlags operator|(TTraceFlag a, TTraceFlag b) { return TTraceFlags(a) | TTraceFlags(b); }

// Receives the text of the statements that connections trace, process-wide,
// while enabled. Events arrive on the thread that ran the statement. The event
// text is "[Application: <application name>]", a line break, then
// "<statement name>: [Prepare] <SQL>" or "<statement name>: [Execute] <SQL>".
// Destroying or changing a monitor (enabled, trace flags, handler) waits until
// no other thread runs or is about to run its handler, so that no handler
// runs on a monitor that is gone or with the settings it had; a handler may
// destroy or change its own monitor or another one on its thread (handlers
// of monitors destroyed so are not called any more). A handler must not wait
// for a thread that destroys or changes a monitor.
class TIBSQLMonitor : public TComponent {
    Q_OBJECT
public:
    using TSQLEvent = std::function<void(const QString &eventText, TDateTime eventTime)>;

    explicit TIBSQLMonitor(QObject *owner = nullptr);
    ~TIBSQLMonitor() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    TTraceFlags TraceFlags() const { return FTraceFlags; }
    void SetTraceFlags(TTraceFlags flags);
    void SetOnSQL(TSQLEvent handler);

    // Hands one event of kind `flag` to every enabled monitor that listens to it.
    static void Report(TTraceFlag flag, const QString &componentName, const QString &what, const QString &sql);

private:
    bool FEnabled = false;
    TTraceFlags FTraceFlags = TTraceFlag::tfQPrepare | TTraceFlag::tfQExecute;
    TSQLEvent FOnSQL;
};

} // namespace tp
