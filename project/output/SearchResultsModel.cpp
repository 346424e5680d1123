/*
 * Keeps a record for each result line and passes the lines' text to the pane, directly or
 * collected in a buffer. Between beginBuffer and flushBuffer text goes out in larger pieces;
 * records are kept apart from this, and openLineAt uses them to open a match.
 */
#include "project/output/SearchResultsModel.h"

#include "platform/Clock.h"

namespace talvor {

SearchResultsModel::SearchResultsModel(Append append, Clear clear)
    : append_(std::move(append)), clear_(std::move(clear)) {}

bool SearchResultsModel::setLineInfo(int kind, const std::string& path, int index, std::int64_t position,
                                     std::optional<std::uint64_t> timeMs) {
    const OutputSearchLine record{kind, path, position, timeMs ? *timeMs : platform::monotonicMilliseconds()};
    if (index == -1) {
        records_.push_back(record);
        return true;
    }
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // 3 records, index 2 overwrites and index 3 is refused.
    if (index < 0 || static_cast<std::size_t>(index) >= records_.size())
        return false;
    records_[static_cast<std::size_t>(index)] = record;
    return true;
}

void SearchResultsModel::clear() {
    records_.clear();
    if (clear_)
        clear_();
}

void SearchResultsModel::beginBuffer() {
    // Starts empty, dropping whatever an unfinished buffer still held.
    buffer_.emplace();
}

void SearchResultsModel::bufferText(std::string_view text) {
    if (!buffer_) {
        // Outside a buffer the text goes straight to the pane.
        append_(text);
        return;
    }
    buffer_->append(text);
    // Checked after appending: 4096 bytes stay, 4097 go out whole, and buffering goes on.
    if (buffer_->size() > kBufferLimit) {
        append_(*buffer_);
        buffer_->clear();
    }
}

void SearchResultsModel::flushBuffer() {
    if (buffer_ && !buffer_->empty())
        append_(*buffer_);
    buffer_.reset();
}

std::optional<OutputSearchLine> SearchResultsModel::placeOfLine(int line) const {
    if (line < 0 || static_cast<std::size_t>(line) >= records_.size())
        return std::nullopt;
    const OutputSearchLine& record = records_[static_cast<std::size_t>(line)];
    if (record.kind == OutputSearchLine::kPlain)
        return std::nullopt;
    return record;
}

bool SearchResultsModel::openLineAt(int line, const Open& open) {
    const std::optional<OutputSearchLine> place = placeOfLine(line);
    if (!place || !open || !open(*place))
        return false;
    // Set only after the place has opened, so a failed attempt keeps the old highlight.
    highlightedLine_ = line;
    return true;
}

} // namespace talvor
