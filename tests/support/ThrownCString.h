#pragma once

#include <string>

namespace talvor {

namespace testsupport {

// The C-string message that `call` throws (the value types' misuse messages), or "" when it
// throws nothing. Anything else thrown passes through to the test.
template <class Call>
std::string thrownCString(Call&& call) {
    try {
        call();
    } catch (const char* message) {
        return message;
    }
    return "";
}

} // namespace testsupport

} // namespace talvor
