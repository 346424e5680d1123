#pragma once

#include "core/String.h"
#include "core/Throwable.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

// Runs `action`, which should throw an E by pointer, and answers its message (deleting the object).
// Anything else thrown, or nothing, fails the test and answers "".
template <class E, class Action>
std::string messageThrownBy(Action&& action) {
    try {
        action();
    } catch (E* thrown) {
        const std::string message = stringToStdString(thrown->getMessage());
        delete thrown;
        return message;
    } catch (Throwable* other) {
        ADD_FAILURE() << "another exception: " << stringToStdString(other->getMessage());
        delete other;
        return {};
    } catch (const char* text) {
        ADD_FAILURE() << "a C string: " << text;
        return {};
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

} // namespace talvor
