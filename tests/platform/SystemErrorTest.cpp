/*
 * Checks that known system error numbers give the system's own wording, while numbers without a
 * meaning, too large or negative, give one fixed text.
 */
#include "platform/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace talvor {

namespace {

TEST(SystemErrorTest, DescribesCodesAndSaysWhenItCannot) {
    EXPECT_EQ(platform::getSystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(platform::getSystemErrorText(EACCES), "Permission denied");
    EXPECT_EQ(platform::getSystemErrorText(99999), "Unknown Error");
    EXPECT_EQ(platform::getSystemErrorText(-1), "Unknown Error");
}

} // namespace

} // namespace talvor
