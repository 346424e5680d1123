#pragma once

// The classes the wizard tests name, compiled at test time into one jar with the machine's JDK.

#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <string>
#include <vector>

namespace talvor {

inline const std::string kWizardFixtures = std::string(TALVOR_FIXTURES_DIR) + "/wizards/";

// Builds folder/lib.jar from tests/fixtures/wizards/lib; false (with a test failure) when it cannot.
inline bool buildFixtureJar(const testsupport::TemporaryFolder& folder, std::string& jar) {
    const std::string bin = testsupport::machineJdk()->home + "/bin/";
    const std::string lib = kWizardFixtures + "lib/acme/";
    const testsupport::ProgramRun compiled =
        testsupport::runProgram({bin + "javac", "-d", folder / "lib", lib + "base/Base.java",
                                 lib + "api/Named.java", lib + "api/Handler.java", lib + "api/Counter.java"},
                                120000);
    EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
    jar = folder / "lib.jar";
    const testsupport::ProgramRun packed =
        testsupport::runProgram({bin + "jar", "cf", jar, "-C", folder / "lib", "."}, 120000);
    EXPECT_TRUE(packed.succeeded()) << packed.errors;
    return compiled.succeeded() && packed.succeeded();
}

} // namespace talvor
