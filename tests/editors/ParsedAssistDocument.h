#pragma once

// The engine's document port over the Java parse driver for tests: a file model of its own (with a
// package index of its own unless one is given), counted re-parses and a hook run before each.

#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "editors/assist/SourceFileDocument.h"
#include "sourcemodel/JavaSourceFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace talvor {

namespace testsupport {

// The text of a fixture of tests/fixtures/assist/.
inline std::string assistFixture(const std::string& name) {
    std::string text;
    std::string error;
    EXPECT_TRUE(talvor::readRegularFile(std::string(TALVOR_FIXTURES_DIR) + "/assist/" + name, text, &error))
        << error;
    return text;
}

// Holds the document's own package index: a base, so that it is made before the file model and
// goes after it.
struct OwnPackageIndex {
    explicit OwnPackageIndex(PackageManager* given) {
        if (given == nullptr) {
            owned = std::make_unique<PackageManager>();
            owned->getCorePackagesReady().set();
        }
        manager = given != nullptr ? given : owned.get();
    }
    std::unique_ptr<PackageManager> owned;
    PackageManager* manager = nullptr;
};

class ParsedAssistDocument : private OwnPackageIndex, public talvor::SourceFileDocument {
public:
    explicit ParsedAssistDocument(const std::string& path, PackageManager* given = nullptr)
        : OwnPackageIndex(given), SourceFileDocument(newFile(path, manager)) {
        file_ = antlr_improved::RefCount<JavaSourceFile>(dynamic_cast<JavaSourceFile*>(sourceModel().get()));
    }

    void reparse(const TextModel& text, std::uint64_t tick, bool onUiThread,
                 const talvor::ThreadStopSync* stop) override {
        ++reparses;
        if (beforeReparse)
            beforeReparse();
        SourceFileDocument::reparse(text, tick, onUiThread, stop);
        if (afterReparse)
            afterReparse();
    }

    JavaSourceFile& file() { return *file_; }

    std::atomic<int> reparses{0};
    // Runs at the start of every re-parse (a test's hook: throw, or wait).
    std::function<void()> beforeReparse;
    // Runs at the end of every re-parse (another parse of the model coming in just then).
    std::function<void()> afterReparse;

private:
    static FileRef newFile(const std::string& path, PackageManager* manager) {
        auto* file = new JavaSourceFile();
        FileRef held(file);
        file->setPackageManager(manager);
        file->setPath(String(path));
        return held;
    }

    antlr_improved::RefCount<JavaSourceFile> file_;
};

} // namespace testsupport

} // namespace talvor
