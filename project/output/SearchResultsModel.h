#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The search results pane without its widget: one record per line the search engine writes, saying
// what the line refers to, and the buffer that collects result lines before they reach the pane.
// Record n describes line n of the pane. UI thread only.
namespace talvor {

struct OutputSearchLine {
    enum Kind { kPlain = 0, kMatch = 1 };
    int kind = kPlain;
    std::string path;
    // The match's byte position in the file's text.
    std::int64_t position = 0;
    // When the record was made (platform::monotonicMilliseconds), so that edits made since can be
    // allowed for when the match is opened.
    std::uint64_t timeMs = 0;
};

class SearchResultsModel {
public:
    // The pane's own append, used for buffered text (as plain text).
    using Append = std::function<void(std::string_view text)>;
    // Opens the file at the position as it was at the time; false when no document opened.
    using Open = std::function<bool(const OutputSearchLine& place)>;

    // Empties the pane's text.
    using Clear = std::function<void()>;
    // Told when a search starts in the pane (running, with what it does) and when it ends (with its
    // summary; empty when a newer search or the pane's end dropped it).
    using Report = std::function<void(bool running, const std::string& text)>;

    static constexpr std::size_t kBufferLimit = 4096;

    explicit SearchResultsModel(Append append, Clear clear = {});

    // Index -1 appends a record; an existing index overwrites it. False for any other index. The
    // record's time is `timeMs` when given (a view's records carry the time its text was taken),
    // else now.
    bool setLineInfo(int kind, const std::string& path, int index, std::int64_t position,
                     std::optional<std::uint64_t> timeMs = std::nullopt);
    void clearLineInfo() { records_.clear(); }
    // Empties the records and the pane's text (the Clear command, and a new search).
    void clear();
    const std::vector<OutputSearchLine>& records() const { return records_; }
    void setReport(Report report) { report_ = std::move(report); }
    void report(bool running, const std::string& text) const {
        if (report_)
            report_(running, text);
    }

    void beginBuffer();
    // Appends to the buffer; a buffer longer than the limit goes to the pane at once.
    void bufferText(std::string_view text);
    // What is left in the buffer goes to the pane; the buffer ends.
    void flushBuffer();
    bool buffering() const { return buffer_.has_value(); }

    // The place line `line` refers to; nothing for a plain line or a line without a record.
    std::optional<OutputSearchLine> placeOfLine(int line) const;
    // A double click on the line: opens its place, which then becomes the highlighted line. A line
    // without a place, or one whose file does not open, changes nothing.
    bool openLineAt(int line, const Open& open);
    // The line shown with a band; -1 for none. Clearing the records keeps it.
    int highlightedLine() const { return highlightedLine_; }

private:
    Append append_;
    Clear clear_;
    Report report_;
    std::vector<OutputSearchLine> records_;
    std::optional<std::string> buffer_;
    int highlightedLine_ = -1;
};

} // namespace talvor
