/*
 * Searches the targets one after another and turns each match into a formatted line plus a record.
 * run takes a target's text from memory or through readTextFile, asks the matcher for one match
 * after another, numbers them with a LineCursor made anew for each target, and collects the lines
 * in a ResultBlock. Full blocks go to `deliver` on the calling thread, and `stop` is looked at
 * before each target and each match.
 */
#include "editors/search/FindInFilesScan.h"

#include "core/FileUtils.h"
#include "platform/Clock.h"
#include "project/workspace/Utf8TextProbe.h"

#include <algorithm>
#include <cstring>

namespace talvor {

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

FindInFilesScan::FindInFilesScan(std::vector<SearchTarget> targets, const FindOptions& options)
    : targets_(std::move(targets)), options_(options) {}

std::string FindInFilesScan::formatLine(const std::string& path, std::string_view text, std::size_t position,
                                        std::size_t line) {
    std::size_t lineStart = position;
    while (lineStart > 0 && !isLineEnd(text[lineStart - 1]))
        --lineStart;
    std::size_t column = 0;
    // A tab at column 3 leads to column 8, and one at column 8 leads to 16.
    for (std::size_t i = lineStart; i < position; ++i)
        column = text[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
    std::size_t lineEnd = position;
    while (lineEnd < text.size() && !isLineEnd(text[lineEnd]))
        ++lineEnd;
    std::string_view lineText = text.substr(lineStart, lineEnd - lineStart);
    std::string out = "\"" + path + "\"(" + std::to_string(line) + "," + std::to_string(column) + "):";
    if (lineText.size() > kLineTextLimit) {
        std::size_t cut = kLineTextLimit;
        // Steps back over UTF-8 continuation bytes: if a three-byte character starts at 1023, cut
        // goes from 1024 to 1023 and the whole character is left out.
        while (cut > 0 && (static_cast<unsigned char>(lineText[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(lineText.substr(0, cut));
        out += "\u2026";
    } else {
        out.append(lineText);
    }
    out += '\n';
    return out;
}

// Continues from the last position, so the cost over a text is one pass. A target before position_
// is not searched backwards for; it would get the current line.
std::size_t FindInFilesScan::LineCursor::lineOf(std::string_view text, std::size_t target) {
    // Without a CR on the way every line end is an LF: counted a block at a time.
    if (target > position_ && std::memchr(text.data() + position_, '\r', target - position_) == nullptr) {
        line_ += static_cast<std::size_t>(std::count(text.data() + position_, text.data() + target, '\n'));
        position_ = target;
        return line_;
    }
    for (; position_ < target; ++position_) {
        const char c = text[position_];
        if (c == '\n' || (c == '\r' && (position_ + 1 >= text.size() || text[position_ + 1] != '\n')))
            ++line_;
    }
    return line_;
}

std::optional<std::string> FindInFilesScan::readTextFile(const std::string& path, std::string* why) {
    std::string bytes;
    if (!readRegularFile(path, bytes, why))
        return std::nullopt;
    Utf8TextProbe probe;
    probe.feed(bytes);
    if (!probe.isText()) {
        if (why != nullptr)
            *why = path + ": binary";
        return std::nullopt;
    }
    return bytes;
}

std::size_t FindInFilesScan::run(const TextMatcher& matcher, const std::atomic<bool>& stop,
                                 const Deliver& deliver) {
    std::size_t count = 0;
    ResultBlock block;
    for (const SearchTarget& target : targets_) {
        if (stop.load(std::memory_order_relaxed))
            break;
        std::shared_ptr<const std::string> text = target.text;
        std::uint64_t timeMs = target.textTimeMs;
        if (!text) {
            // Taken before the read, so the time in the records is not later than the bytes they
            // refer to.
            timeMs = platform::monotonicMilliseconds();
            std::optional<std::string> bytes = readTextFile(target.path);
            if (!bytes)
                continue;
            text = std::make_shared<const std::string>(std::move(*bytes));
        }
        const std::string_view view = *text;
        std::size_t from = target.rangeStart < 0 ? 0 : static_cast<std::size_t>(target.rangeStart);
        const std::size_t to = target.rangeEnd < 0 ? view.size() : static_cast<std::size_t>(target.rangeEnd);
        LineCursor lines;
        // `from` may equal `to`, so a pattern that matches empty text is still tried at the end of
        // the range. Progress depends on resumeAfter moving on, past an empty match too.
        while (from <= to && !stop.load(std::memory_order_relaxed)) {
            const std::optional<MatchSpan> match = matcher.find(view, from, to);
            if (!match)
                break;
            block.text += formatLine(target.path, view, match->start, lines.lineOf(view, match->start));
            block.records.push_back(
                {OutputSearchLine::kMatch, target.path, static_cast<std::int64_t>(match->start), timeMs});
            ++count;
            // Tested after a line and its record are both in, so the two travel in the same block.
            if (block.text.size() > kBlockBytes) {
                deliver(std::move(block));
                block = {};
            }
            from = TextMatcher::resumeAfter(view, *match);
        }
    }
    // Also reached after a stop, so the matches counted so far are all delivered.
    if (!block.empty())
        deliver(std::move(block));
    return count;
}

} // namespace talvor
