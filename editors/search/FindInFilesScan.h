#pragma once

#include "editors/search/FindOptions.h"
#include "editors/search/ResultBlock.h"
#include "editors/search/SearchTarget.h"
#include "editors/search/TextMatcher.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Find in Files without the UI: every match of every target as a result line
// "\"path\"(line,column):text\n" with its record, handed on in blocks of a little over 4096 bytes.
// Runs on any thread: it reads only the targets' paths, texts and ranges, and each file once.
namespace talvor {

class FindInFilesScan {
public:
    using Deliver = std::function<void(ResultBlock block)>;

    static constexpr std::size_t kBlockBytes = 4096;
    // Longer line texts are cut on a character boundary and end with "…".
    static constexpr std::size_t kLineTextLimit = 1024;

    FindInFilesScan(std::vector<SearchTarget> targets, const FindOptions& options);

    // Searches target after target until the end or until `stop` is set; answers the number of
    // matches listed. Files that are binary are passed over; a file that cannot be read has no text.
    std::size_t run(const TextMatcher& matcher, const std::atomic<bool>& stop, const Deliver& deliver);

    // One result line: 1-based line, 0-based column (a tab to the next multiple of 8, one per byte).
    static std::string formatLine(const std::string& path, std::string_view text, std::size_t position,
                                  std::size_t line);
    // The file's bytes when they are text; nothing for a binary or unreadable file (then why).
    static std::optional<std::string> readTextFile(const std::string& path, std::string* why = nullptr);

private:
    // The 1-based line of positions met in ascending order, counted once over the text.
    class LineCursor {
    public:
        std::size_t lineOf(std::string_view text, std::size_t position);

    private:
        std::size_t position_ = 0;
        std::size_t line_ = 1;
    };

    std::vector<SearchTarget> targets_;
    FindOptions options_;
};

} // namespace talvor
