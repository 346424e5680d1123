#pragma once

#include "ScriptedPrompter.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace talvor {

namespace testsupport {

// A registry with a JDK profile "jdk17" at /opt/jdk17 (entry lib/tools.jar), a scripted prompter and
// the services a project needs, over a temporary folder.
struct ProjectTestBed {
    ProjectTestBed() {
        auto jdk = std::make_unique<talvor::AdmCompiler>();
        jdk->setName("jdk17");
        jdk->setHomePath("/opt/jdk17");
        jdk->addClasspathEntry("/opt/jdk17/lib/tools.jar");
        profiles.setDefaultCompiler(&profiles.addCompiler(std::move(jdk)));
    }

    std::string folder(const std::string& relative = "") const {
        return relative.empty() ? folderRoot.path().string() : folderRoot / relative;
    }

    TemporaryFolder folderRoot;
    talvor::ProfileRegistry profiles;
    ScriptedPrompter prompter;
    talvor::ProjectServices services{profiles, prompter};
};

inline std::string fixturePath(const std::string& name) {
    return std::string(TALVOR_FIXTURES_DIR) + "/project/" + name;
}

// Compares the bytes with a golden file of tests/fixtures/project; TALVOR_UPDATE_GOLDENS=1 rewrites it.
inline void expectGolden(const std::string& bytes, const std::string& name) {
    const std::string path = fixturePath(name);
    if (std::getenv("TALVOR_UPDATE_GOLDENS") != nullptr)
        std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(bytes, readFileBytes(path)) << name;
}

} // namespace testsupport

} // namespace talvor
