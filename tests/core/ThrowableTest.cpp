/*
 * Checks that exceptions thrown by pointer reach handlers for their base classes, and which
 * messages they accept. Such an object lives on the heap and is reference counted, so the handler
 * that catches it has to put it into a RefCount. KillThreadException is different: it is thrown by
 * value and needs no owner.
 */
#include "core/Throwable.h"
#include "core/KillThreadException.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

using antlr_improved::RefCount;
using antlr_improved::RefObject;

namespace {

// Throws a new T by pointer (typed as T*, as the model throws) and reports the message seen by
// a handler for H*, or "" when that handler does not catch it.
template <class T, class H>
std::string caughtAs() {
    // The inner handler is the one under test. When H* does not match, the outer handler takes the
    // object by its exact type so that it still gets an owner, and control falls through to the
    // empty result.
    try {
        try {
            throw new T(String("thrown"));
        } catch (H* handled) {
            // Owned before the message is read, so the object is released even if that throws.
            RefCount<Object> owned(static_cast<Object*>(handled));
            // H may be Object, which is not itself a Throwable, so the message is reached by a
            // checked cast. "?" keeps a failed cast apart from the "" of a handler that did not
            // match.
            const auto* throwable = dynamic_cast<Throwable*>(handled);
            return throwable == nullptr ? "?" : stringToStdString(throwable->getMessage());
        }
    } catch (T* other) {
        RefCount<T> owned(other);
    }
    return "";
}

// The extra parentheses keep the comma between the template arguments from splitting the macro's
// arguments.
TEST(ThrowableTest, HandlersForAnyBaseCatchTheirSubclasses) {
    EXPECT_EQ((caughtAs<ClassFileParseException, ClassFileParseException>()), "thrown");
    EXPECT_EQ((caughtAs<ClassFileParseException, IOException>()), "thrown");
    EXPECT_EQ((caughtAs<ClassFileParseException, Exception>()), "thrown");
    EXPECT_EQ((caughtAs<ClassFileParseException, Throwable>()), "thrown");
    EXPECT_EQ((caughtAs<ClassFileParseException, Object>()), "thrown");
    // Error and Exception are separate branches below Throwable, so neither handler catches the
    // other's subclasses.
    EXPECT_EQ((caughtAs<ClassFileParseException, Error>()), "");

    EXPECT_EQ((caughtAs<ConstPoolEntryError, ConstPoolEntryError>()), "thrown");
    EXPECT_EQ((caughtAs<ConstPoolEntryError, Error>()), "thrown");
    EXPECT_EQ((caughtAs<ConstPoolEntryError, Throwable>()), "thrown");
    EXPECT_EQ((caughtAs<ConstPoolEntryError, Exception>()), "");
    EXPECT_EQ((caughtAs<ConstPoolEntryError, IOException>()), "");
}

TEST(ThrowableTest, CaughtAsTheCountedRootItCanBeReleased) {
    try {
        throw new IOException(String("gone"));
    } catch (RefObject* object) {
        RefCount<Object> owned(dynamic_cast<Object*>(object));
        EXPECT_TRUE(owned.isKindOf<IOException>());
    }
}

TEST(ThrowableTest, ANullAndEmptyMessageIsRefusedBeforeTheObjectExists) {
    const char* thrown = nullptr;
    try {
        // The default-constructed String makes the constructor throw a C string, so the handler is
        // for const char* and not for a Throwable pointer.
        RefCount<Exception> never(new Exception(String()));
    } catch (const char* message) {
        thrown = message;
    }
    ASSERT_NE(thrown, nullptr);
    EXPECT_STREQ(thrown, "Error: accessing uninitialized String");

    RefCount<Exception> empty(new Exception(makeEmptyString()));
    EXPECT_FALSE(empty->getMessage().isNull());
    // Only the default-constructed null is refused; a NullString message is accepted and stays
    // null.
    RefCount<Error> nullConstant(new Error(NullString));
    EXPECT_TRUE(nullConstant->getMessage() == NullString);
}

TEST(ThrowableTest, KillThreadExceptionUnwindsByValue) {
    bool unwound = false;
    try {
        // The destructor runs while the stack unwinds, before the handler's body, so the flag is
        // already set when it is checked there.
        struct Guard {
            bool* flag;
            ~Guard() { *flag = true; }
        } guard{&unwound};
        throw KillThreadException();
    } catch (const KillThreadException&) {
        EXPECT_TRUE(unwound);
        return;
    }
    FAIL() << "not caught";
}

} // namespace

} // namespace talvor
