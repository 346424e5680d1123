#pragma once

// The engine's document port over the Java parse driver, as the editor document will provide it:
// a model parsed from the snapshot handed to reparse, its parse stamp the snapshot's tick.

#include "classpath/PackageManager.h"
#include "editing/MemoryTextModel.h"
#include "editors/assist/AssistDocument.h"
#include "sourcemodel/JavaSourceFile.h"

#include <atomic>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace testsupport {

class ParsedAssistDocument : public talvor::AssistDocument {
public:
    // Without a manager the document gets one of its own (no JDK), so that its package is known.
    explicit ParsedAssistDocument(const std::string& path, PackageManager* manager = nullptr)
        : file_(new JavaSourceFile()) {
        if (manager == nullptr) {
            ownManager_ = std::make_unique<PackageManager>();
            ownManager_->getCorePackagesReady().set();
            manager = ownManager_.get();
        }
        file_->setPackageManager(manager);
        file_->setPath(String(path));
    }

    FileRef sourceModel() override { return FileRef(file_.get()); }
    std::uint64_t parseStamp() const override { return stamp_.load(); }
    void reparse(const TextModel& text, std::uint64_t tick, bool,
                 const talvor::ThreadStopSync* stop) override {
        ++reparses;
        if (beforeReparse)
            beforeReparse();
        std::istringstream in{std::string(text.characters())};
        // Tick 0: the driver never skips a parse asked for here; the stamp records the snapshot's.
        file_->parseStream(in, file_->getPath().toStdString(), text.tabWidth(), stop, 0, 0);
        stamp_ = tick;
    }

    JavaSourceFile& file() { return *file_; }

    std::atomic<int> reparses{0};
    // Runs at the start of every re-parse (a test's hook: throw, or wait).
    std::function<void()> beforeReparse;

private:
    std::unique_ptr<PackageManager> ownManager_;
    antlr_improved::RefCount<JavaSourceFile> file_;
    std::atomic<std::uint64_t> stamp_{0};
};

} // namespace testsupport
