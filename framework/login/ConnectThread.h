#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QThread>
#include <exception>
#include <functional>

namespace tp {

class TIBDatabase;

// A connection error whose message is a key of the login dialog's text
// table: the dialog shows the text of the key in place of the message.
class ECustomException : public Exception {
public:
    using Exception::Exception;
};

// Opens a connection on a thread of its own, so that the login window keeps
// answering while the server is reached. The connection's after-connect work
// touches windows and the session, so it is taken off the connection for the
// open and run on the user-interface thread, which the thread waits for. An
// error ends the thread and is kept for whoever handles its end.
class TConnectThread : public QThread {
    Q_OBJECT
public:
    // The connection must outlive the thread's run.
    explicit TConnectThread(TIBDatabase *database, QObject *parent = nullptr);
    ~TConnectThread() override;

    // The connection's after-connect handler while it is moved aside.
    std::function<void(QObject *sender)> Event;
    // The login lines the connection is opened with.
    QString sLogin;
    QString sPass;

    TIBDatabase *Database() const { return FDatabase; }
    // The error that ended the run; null after a clean one.
    std::exception_ptr FatalException() const { return FFatalException; }
    // Asks the thread to end; the connect under way still runs to its end.
    void Terminate() { requestInterruption(); }

    // Runs Event with the connection as sender on the user-interface thread
    // and waits for it; its error is raised here, on the calling thread.
    void CallAfterConnect();

    // How the thread opens the connection (tests make it slow or fail);
    // an empty step opens it. Returns the previous step.
    using TConnectStep = std::function<void(TIBDatabase &database)>;
    static TConnectStep SetConnectStep(TConnectStep step);

protected:
    void run() override;

private:
    void Connect();

    TIBDatabase *FDatabase;
    std::exception_ptr FFatalException;
};

} // namespace tp
