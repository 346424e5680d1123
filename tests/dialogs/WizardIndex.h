#pragma once

// A project's package index for the class wizard's tests, as the program keeps one: the machine's JDK
// as the bootstrap classes, archives on the class path, source folders parsed into it; the wizard's
// types from it.

#include "classpath/BootstrapLoader.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "dialogs/PackageIndexTypes.h"
#include "sourcemodel/SourcePathModel.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

class WizardIndex {
public:
    // The machine's JDK as the bootstrap class path, once per process; false when it did not load.
    // The package index shuts down after the process's last test: it does not start again, so a suite
    // after one that shut it down would find no JDK.
    static bool loadJdk() {
        used_ = true;
        static const bool loaded = testsupport::machineJdk() &&
                                   loadBootstrapJdk(testsupport::machineJdk()->home, kBootstrapLoadTimeoutMs);
        return loaded;
    }

    // The archives on the class path, then the sources below the folders; false (with a test failure)
    // when either does not load.
    bool load(const std::vector<std::string>& classPath, const std::vector<std::string>& sourceFolders) {
        PathList paths;
        for (const std::string& entry : classPath)
            paths.push_back(String(entry).value());
        index_.setClasspath(paths, 0);
        if (!index_.waitForThreads(kBootstrapLoadTimeoutMs)) {
            ADD_FAILURE() << "the class path did not load in time";
            return false;
        }
        std::string error;
        const bool loaded =
            sources_.load(sourceFolders, 8, error, [](const std::string& path, const std::string& message) {
                ADD_FAILURE() << path << ": " << message;
            });
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    PackageManager& index() { return index_; }
    PackageIndexTypes& types() { return types_; }

private:
    class Owner : public ClasspathOwner {
    public:
        void parseProjectFiles() override {}
        bool isWebProject() const override { return false; }
        String getWebRootPath() const override { return String(std::string()); }
    };

    class Exit : public ::testing::Environment {
    public:
        // The bootstrap loader's workers end.
        void TearDown() override {
            if (used_)
                shutdownPackageIndex(kBootstrapLoadTimeoutMs);
        }
    };

    static inline bool used_ = false;
    static inline ::testing::Environment* const exit_ = ::testing::AddGlobalTestEnvironment(new Exit);

    Owner owner_;
    PackageManager index_{&owner_};
    SourcePathModel sources_{index_};
    PackageIndexTypes types_{index_};
};

} // namespace talvor
