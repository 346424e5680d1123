#include "core/Throwable.h"

namespace talvor {

namespace {

// Assignment refuses a null and empty message, before the exception object exists.
String checkedMessage(const String& message) {
    String copy;
    copy = message;
    return copy;
}

} // namespace

Throwable::Throwable(const String& message) : message_(checkedMessage(message)) {}

} // namespace talvor
