#pragma once

// A suite over the machine JDK's classes: its class archives loaded once before the suite's tests,
// the package index shut down after them. A test ends (see TALVOR_REQUIRE_JDK) where there is no JDK.

#include "classpath/BootstrapLoader.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

namespace talvor {

namespace testsupport {

class JdkLoadedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (machineJdk())
            loaded_ = loadBootstrapJdk(machineJdk()->home, kBootstrapLoadTimeoutMs);
    }
    static void TearDownTestSuite() { shutdownPackageIndex(kBootstrapLoadTimeoutMs); }

    // A fixture's own SetUp calls this first and returns when it skipped or failed.
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        ASSERT_TRUE(loaded_) << "the class archives of " << machineJdk()->home << " did not load";
    }
    bool jdkMissing() const { return IsSkipped() || HasFatalFailure(); }

private:
    static inline bool loaded_ = false;
};

} // namespace testsupport

} // namespace talvor
