#include "editors/assist/SourceFileDocument.h"

#include <sstream>
#include <string>
#include <utility>

namespace talvor {

SourceFileDocument::SourceFileDocument(FileRef file, std::uint64_t parsedTick)
    : file_(std::move(file)), stamp_(parsedTick) {}

void SourceFileDocument::reparse(const TextModel& text, std::uint64_t tick, bool,
                                 const ThreadStopSync* stop) {
    if (!file_)
        return;
    const std::lock_guard<std::mutex> guard(reparsing_);
    if (tick <= stamp_.load())
        return;
    std::istringstream in{std::string(text.characters())};
    file_->parseEditorText(in, text.tabWidth(), stop, 0, 0);
    stamp_ = tick;
}

} // namespace talvor
