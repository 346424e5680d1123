#pragma once

// The JDK the tests run against, found as the program finds one, and the rule for tests that need
// something the machine may lack: a skip on a developer's machine, a failure in CI.

#include "core/JdkDiscovery.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace talvor {

namespace testsupport {

// The first JDK from JAVA_HOME, the javac on PATH and the install folders; looked up once.
inline const std::optional<talvor::JdkLayout>& machineJdk() {
    static const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
    return jdk;
}

// Unpacks the entries of the machine JDK's source archive that match `pattern` (an unzip pattern, as
// "java.base/java/util/*") into `folder`; false with a test failure when that does not work.
inline bool unpackJdkSources(const std::string& pattern, const std::string& folder) {
    const ProgramRun run =
        runProgram({"unzip", "-q", "-o", machineJdk()->sourceArchive, pattern, "-d", folder}, 300000);
    EXPECT_TRUE(run.succeeded()) << "unzip of " << pattern << ": " << run.output << run.errors;
    return run.succeeded();
}

} // namespace testsupport

} // namespace talvor

// Ends the test (or the fixture's SetUp) with a failure naming what is missing unless `available`: what
// a test needs is installed by scripts/setup.sh or kept in the repository, so a skip would only hide it.
#define TALVOR_REQUIRE(available, why)                                                                       \
    switch (0)                                                                                               \
    case 0:                                                                                                  \
    default:                                                                                                 \
        if (available) {                                                                                     \
        } else                                                                                               \
            GTEST_FAIL() << why << " (scripts/setup.sh installs it; tests/corpora/ holds the corpora)"

// Ends the test unless the machine has a JDK (see TALVOR_REQUIRE); with sources: and its source archive.
#define TALVOR_REQUIRE_JDK()                                                                                 \
    TALVOR_REQUIRE(testsupport::machineJdk().has_value(),                                                    \
                   "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)")

#define TALVOR_REQUIRE_JDK_SOURCES()                                                                         \
    TALVOR_REQUIRE_JDK();                                                                                    \
    TALVOR_REQUIRE(!testsupport::machineJdk()->sourceArchive.empty(),                                        \
                   "no src.zip in " << testsupport::machineJdk()->home << " (openjdk-17-source)")
