#pragma once

#include "editors/assist/AssistDocument.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace talvor {

// The engine's document over a source model without an editor: the developer tools, benchmarks and
// tests hand it a parsed file; a re-parse reads the snapshot's text into that model.
class SourceFileDocument : public AssistDocument {
public:
    // `parsedTick`: the tick of the text the model holds (0: none yet).
    explicit SourceFileDocument(FileRef file, std::uint64_t parsedTick = 0);

    FileRef sourceModel() override { return file_; }
    std::uint64_t parseStamp() const override { return stamp_.load(); }
    // Parses (the driver's own skip by tick is not asked), then records `tick`; one re-parse at a
    // time, and never back to an older text than the one recorded: a request that took its snapshot
    // earlier but came later finds the model newer than its text.
    void reparse(const TextModel& text, std::uint64_t tick, bool onUiThread,
                 const ThreadStopSync* stop) override;

private:
    FileRef file_;
    std::mutex reparsing_;
    std::atomic<std::uint64_t> stamp_;
};

} // namespace talvor
