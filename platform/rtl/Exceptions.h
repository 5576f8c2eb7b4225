#pragma once

#include <QString>
#include <exception>
#include <string>

namespace tp {

// Root of the program's exceptions: a message text, as the program shows it.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// The text of any exception: the message of the program's own, else what()
// read as UTF-8.
QString ExceptionText(const std::exception &error);

// A text that cannot be turned into the value asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Silent exception: ends an action without a message.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// An argument a routine cannot work with.
class EArgumentException : public Exception {
public:
    using Exception::Exception;
};

// An operation that the object's present state does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// A program resource that is not there.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// Dataset layer errors (field not found, wrong state, ...).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// The name of the error's class as the program spells it: without its
// namespace ("EIBError").
QString ExceptionClassName(const std::exception &error);

} // namespace tp
