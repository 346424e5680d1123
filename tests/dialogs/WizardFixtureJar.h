#pragma once

// The classes the wizard tests name, compiled at test time into one jar with the machine's JDK (through
// the process's tool service).

#include "support/JdkToolService.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <string>
#include <vector>

namespace talvor {

inline const std::string kWizardFixtures = std::string(TALVOR_FIXTURES_DIR) + "/wizards/";

// Compiles `sources` (with javac's `options`) into folder/NAME and packs them into folder/NAME.jar;
// false (with a test failure) when it cannot.
inline bool buildJarOf(const testsupport::TemporaryFolder& folder, const std::string& name,
                       const std::vector<std::string>& sources, std::string& jar,
                       const std::vector<std::string>& options = {}) {
    std::vector<std::string> javac{"-d", folder / name};
    javac.insert(javac.end(), options.begin(), options.end());
    javac.insert(javac.end(), sources.begin(), sources.end());
    const testsupport::ProgramRun compiled = testsupport::runJdkTool("javac", javac, 120000);
    EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
    jar = folder / (name + ".jar");
    const testsupport::ProgramRun packed =
        testsupport::runJdkTool("jar", {"cf", jar, "-C", folder / name, "."}, 120000);
    EXPECT_TRUE(packed.succeeded()) << packed.errors;
    return compiled.succeeded() && packed.succeeded();
}

// Builds folder/lib.jar from tests/fixtures/wizards/lib; false (with a test failure) when it cannot.
inline bool buildFixtureJar(const testsupport::TemporaryFolder& folder, std::string& jar) {
    const std::string lib = kWizardFixtures + "lib/acme/";
    return buildJarOf(
        folder, "lib",
        {lib + "base/Base.java", lib + "api/Named.java", lib + "api/Handler.java", lib + "api/Counter.java"},
        jar);
}

} // namespace talvor
