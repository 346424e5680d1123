/*
 * Checks how takeCurrentFailureText turns whatever is being thrown into text. textOf runs a
 * throwing function and asks for the text inside its catch-all handler, where the exception is
 * still current. CountedFailure counts destructions, which shows that a Throwable thrown by
 * pointer is deleted by the call.
 */
#include "core/CurrentFailureText.h"
#include "core/KillThreadException.h"
#include "core/Throwable.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvor {

namespace {

int destroyedFailures = 0;

class CountedFailure : public Exception {
public:
    using Exception::Exception;
    ~CountedFailure() override { ++destroyedFailures; }
};

std::string textOf(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (...) {
        return takeCurrentFailureText();
    }
    return "nothing thrown";
}

TEST(CurrentFailureTextTest, EachRungOfTheLadderGivesItsText) {
    struct Case {
        const char* what;
        std::function<void()> thrower;
        std::string expected;
    };
    // The last two cases match none of the kinds that carry a text, so they get the fixed
    // fallback.
    const std::vector<Case> cases = {
        {"Throwable*", [] { throw new CountedFailure(String("bad class file")); }, "bad class file"},
        {"C text", [] { throw "Dereferencing null"; }, "Dereferencing null"},
        {"null C text", [] { throw static_cast<const char*>(nullptr); }, ""},
        {"std::exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"thread kill", [] { throw KillThreadException(); }, "unknown failure"},
        {"int", [] { throw 42; }, "unknown failure"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.thrower), c.expected) << c.what;
}

TEST(CurrentFailureTextTest, TheThrowableIsDeletedOnceAndNothingElseEscapes) {
    // The counter is shared by the whole process and the ladder test also destroys a
    // CountedFailure, so it starts again from zero here.
    destroyedFailures = 0;
    EXPECT_EQ(textOf([] { throw new CountedFailure(String("x")); }), "x");
    EXPECT_EQ(destroyedFailures, 1);
    // The cast makes this a null pointer of type Throwable*, which gives an empty text. Outside a
    // handler there is no current exception, hence the different answer on the next line.
    EXPECT_EQ(textOf([] { throw static_cast<Throwable*>(nullptr); }), "");
    EXPECT_EQ(takeCurrentFailureText(), "no failure");
}

} // namespace

} // namespace talvor
