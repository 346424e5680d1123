#pragma once

#include "editors/assist/AssistDocument.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace talvor {

// The engine's document over a source model without an editor: the developer tools, benchmarks and
// tests hand it a parsed file; a re-parse reads the snapshot's text into that model.
class SourceFileDocument : public AssistDocument {
public:
    // `parsedTick`: the tick of the text the model holds (0: none yet).
    explicit SourceFileDocument(FileRef file, std::uint64_t parsedTick = 0);

    FileRef sourceModel() override { return file_; }
    // 0 once another parse (the project's background parse of an older snapshot, a command's parse)
    // has put another tree into the model since the last re-parse here.
    std::uint64_t parseStamp() const override;
    // Parses (the driver's own skip by tick is not asked), then records `tick`; one re-parse at a
    // time, and never back to an older text than the one recorded: a request that took its snapshot
    // earlier but came later finds the model newer than its text.
    void reparse(const TextModel& text, std::uint64_t tick, bool onUiThread,
                 const ThreadStopSync* stop) override;

private:
    // The tick recorded and the model's tree generation that tick's tree has.
    struct Stamp {
        std::uint64_t tick = 0;
        std::uint64_t generation = 0;
    };
    // Another parse's tree: no stamp holds.
    static constexpr std::uint64_t kForeignTree = ~std::uint64_t{0};

    static constexpr int kWaitSliceMs = 10;

    FileRef file_;
    std::mutex reparsing_;
    // The thread re-parsing now.
    std::atomic<std::thread::id> reparser_;
    mutable std::mutex stampLock_;
    Stamp stamp_;
};

} // namespace talvor
