#pragma once

// The counted exception objects of the model and the class-file reader. They are made with new
// and thrown by pointer, so a handler may catch them as a pointer to any base class.

#include "core/Object.h"
#include "core/String.h"

namespace talvor {

class Throwable : public Object {
public:
    // A null and empty message throws the C string String::kUninitialized.
    explicit Throwable(const String& message);
    ~Throwable() override = default;

    const String& getMessage() const noexcept { return message_; }

private:
    String message_;
};

class Exception : public Throwable {
public:
    using Throwable::Throwable;
};

class Error : public Throwable {
public:
    using Throwable::Throwable;
};

class IOException : public Exception {
public:
    using Exception::Exception;
};

class ClassFileParseException : public IOException {
public:
    using IOException::IOException;
};

class ConstPoolEntryError : public Error {
public:
    using Error::Error;
};

} // namespace talvor
