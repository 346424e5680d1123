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

// CI sets CI in the environment; there a missing JDK is a fault of the setup, and a skipped test must
// never pass for a green run.
inline bool runningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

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

// Ends the test (or the fixture's SetUp) unless `available`: skipped with `why` on a developer's
// machine, failed with it in CI.
#define TALVOR_REQUIRE(available, why)                                                                       \
    switch (0)                                                                                               \
    case 0:                                                                                                  \
    default:                                                                                                 \
        if (available) {                                                                                     \
        } else if (testsupport::runningInCi())                                                               \
            GTEST_FAIL() << why << " (required in CI: scripts/setup.sh installs it)";                        \
        else                                                                                                 \
            GTEST_SKIP() << why

// Ends the test unless the machine has a JDK (see TALVOR_REQUIRE); with sources: and its source archive.
#define TALVOR_REQUIRE_JDK()                                                                                 \
    TALVOR_REQUIRE(testsupport::machineJdk().has_value(),                                                    \
                   "no JDK found (JAVA_HOME, javac on PATH, /usr/lib/jvm, /opt)")

#define TALVOR_REQUIRE_JDK_SOURCES()                                                                         \
    TALVOR_REQUIRE_JDK();                                                                                    \
    TALVOR_REQUIRE(!testsupport::machineJdk()->sourceArchive.empty(),                                        \
                   "no src.zip in " << testsupport::machineJdk()->home << " (openjdk-17-source)")
