#pragma once

#include "tallyport/platform/rtl/Exceptions.h"

#include <QString>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace tp {

class TIBAttachCanceller;
class TIBDatabase;

// A connection error whose message is a key of the login dialog's text
// table: the dialog shows the text of the key in place of the message.
class ECustomException : public Exception {
public:
    using Exception::Exception;
};

// Opens a connection on a thread of its own, so that the login window keeps
// answering while the server is reached. The thread shares nothing with the
// rest of the program: it is handed a connection of its own (a copy of the
// program's, TIBDatabase::CreateCopy), the database name and the login
// lines, and it hands back the opened connection or the error that ended
// the run. The program's connection takes the opened one over on its own
// thread (TIBDatabase::TakeOver), which also runs its after-connect work
// there.
class TConnectThread : public QThread {
    Q_OBJECT
public:
    TConnectThread(std::unique_ptr<TIBDatabase> connection, const QString &databaseName);
    ~TConnectThread() override;

    // The login lines the connection is opened with.
    QString sLogin;
    QString sPass;

    // Once the thread has ended: the error that ended the run (null after a
    // clean one) and the connection it opened.
    std::exception_ptr FatalException() const;
    TIBDatabase &Connection() const;

    // Nobody waits for the outcome any more: the connect gives up at once
    // (TIBAttachWait), and the object deletes itself once the thread has
    // ended, with what it opened. Whoever let it go forgets it.
    void LetGo();

    // How the threads made from now on open their connection (tests make it
    // slow or fail); an empty step opens it. Returns the previous step.
    using TConnectStep = std::function<void(TIBDatabase &database)>;
    static TConnectStep SetConnectStep(TConnectStep step);

protected:
    void run() override;

private:
    std::unique_ptr<TIBDatabase> FConnection;
    QString FDatabaseName;
    std::shared_ptr<TIBAttachCanceller> FCanceller;
    TConnectStep FStep;
    // The thread hands its result (the connection, the error) over under a
    // lock of its own, which whoever takes the result takes too: the end of
    // the thread is told through Qt (finished, a deferred delete), whose own
    // locks the race checker cannot see.
    mutable std::mutex FResultLock;
    std::exception_ptr FFatalException;
};

} // namespace tp
