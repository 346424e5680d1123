/*
 * Holds the text of one command pane together with what must move with it: the runs that give its
 * kinds, the start of the input area, and the selection's anchor and caret. User edits go through
 * replaceSelection, which erases and then inserts, while tool output comes in through append; both
 * lower changedFrom_ so that a view knows where to redraw. The key methods check the selection
 * against inputStart_ and readOnly_ before they edit. The queries at the end read lines back out
 * of the text to find source locations and errors.
 */
#include "project/output/OutputPaneModel.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string_view>

namespace talvor {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so masking the top two bits tells them from the
// first byte of a character.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

OutputPaneModel::OutputPaneModel(OutputPane pane) : pane_(pane) {}

std::size_t OutputPaneModel::boundaryAtOrBefore(std::size_t position) const {
    position = std::min(position, text_.size());
    // The end of the text is a boundary too and has no byte to look at, so the size check must
    // come before the read.
    while (position > 0 && position < text_.size() && isContinuationByte(text_[position]))
        --position;
    return position;
}

std::size_t OutputPaneModel::previousCharacter(std::size_t position) const {
    if (position == 0)
        return 0;
    --position;
    while (position > 0 && isContinuationByte(text_[position]))
        --position;
    return position;
}

std::size_t OutputPaneModel::nextCharacter(std::size_t position) const {
    if (position >= text_.size())
        return text_.size();
    ++position;
    while (position < text_.size() && isContinuationByte(text_[position]))
        ++position;
    return position;
}

void OutputPaneModel::setSelection(std::size_t anchor, std::size_t caret) {
    anchor_ = boundaryAtOrBefore(anchor);
    caret_ = boundaryAtOrBefore(caret);
}

void OutputPaneModel::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

// Resetting to the text's size means "nothing changed", and it is also where the next append will
// land, so min() in insertRun keeps the right value.
std::size_t OutputPaneModel::takeChangedFrom() {
    const std::size_t from = std::min(changedFrom_, text_.size());
    changedFrom_ = text_.size();
    return from;
}

// The text already holds the new bytes at `at`; the runs learn of them here.
void OutputPaneModel::insertRun(std::size_t at, std::size_t length, TextKind kind) {
    if (length == 0)
        return;
    // eraseRange and insertRun both only lower this, so several edits between two calls of
    // takeChangedFrom report the earliest one.
    changedFrom_ = std::min(changedFrom_, at);
    // Appends at the end are what tools do all the time: they must not walk every run.
    if (at + length == text_.size() && (runs_.empty() || runs_.back().start + runs_.back().length == at)) {
        if (!runs_.empty() && runs_.back().kind == kind)
            runs_.back().length += length;
        else
            runs_.push_back({at, length, kind});
        return;
    }
    std::vector<Run> result;
    // Splitting one run around the new text makes three of it, hence room for two more.
    result.reserve(runs_.size() + 2);
    bool placed = false;
    for (const Run& run : runs_) {
        const std::size_t end = run.start + run.length;
        if (placed) {
            result.push_back({run.start + length, run.length, run.kind});
        } else if (end <= at) {
            result.push_back(run);
        } else {
            // Text put inside a run splits it: 2 Plain bytes at 3 in a ToolError run {0, 5} give
            // {0, 3} ToolError, {3, 2} Plain and {5, 2} ToolError. At the very start of a run
            // there is no head, and the new run goes before it.
            if (at > run.start)
                result.push_back({run.start, at - run.start, run.kind});
            result.push_back({at, length, kind});
            result.push_back({at + length, end - at, run.kind});
            placed = true;
        }
    }
    if (!placed)
        result.push_back({at, length, kind});
    // Neighbours of one kind become one run.
    runs_.clear();
    for (const Run& run : result) {
        if (!runs_.empty() && runs_.back().kind == run.kind)
            runs_.back().length += run.length;
        else
            runs_.push_back(run);
    }
}

// Removes the bytes from `from` up to but not including `to`, and brings runs, input start and
// selection in line with the shorter text. An empty range changes nothing.
void OutputPaneModel::eraseRange(std::size_t from, std::size_t to) {
    if (from >= to)
        return;
    const std::size_t removed = to - from;
    text_.erase(from, removed);
    changedFrom_ = std::min(changedFrom_, from);
    std::vector<Run> result;
    for (const Run& run : runs_) {
        const std::size_t runEnd = run.start + run.length;
        // What survives of a run is its part before the range plus its part behind it. Erasing 3
        // to 7 from runs {0, 5} and {5, 5} keeps 3 bytes of the first and 3 of the second, which
        // become {0, 3} and {3, 3}.
        const std::size_t keptBefore = run.start < from ? std::min(runEnd, from) - run.start : 0;
        const std::size_t keptAfter = runEnd > to ? runEnd - std::max(run.start, to) : 0;
        const std::size_t length = keptBefore + keptAfter;
        if (length == 0)
            continue;
        const std::size_t start = run.start < from ? run.start : std::max(run.start, to) - removed;
        // When a run between two of the same kind disappears, its neighbours now touch and must
        // merge to keep runs() free of equal neighbours.
        if (!result.empty() && result.back().kind == run.kind &&
            result.back().start + result.back().length == start)
            result.back().length += length;
        else
            result.push_back({start, length, run.kind});
    }
    runs_ = std::move(result);
    // Positions behind the range move back by its length, and those inside it fall to its start.
    // With 3 to 7 erased, 8 becomes 4 and 5 becomes 3.
    auto shift = [&](std::size_t& position) {
        if (position >= to)
            position -= removed;
        else if (position > from)
            position = from;
    };
    shift(inputStart_);
    shift(anchor_);
    shift(caret_);
}

// Leaves inputStart_ alone; appendToolOutput is the one that moves it. The selection collapses to
// the new end, even if the user had text selected.
void OutputPaneModel::append(std::string_view text, TextKind kind) {
    const std::size_t at = text_.size();
    text_.append(text);
    insertRun(at, text.size(), kind);
    anchor_ = caret_ = text_.size();
}

void OutputPaneModel::appendToolOutput(std::string_view text, TextKind kind) {
    append(text, kind);
    // Text typed but not yet sent now lies before the input start, so it counts as output from
    // here on.
    inputStart_ = text_.size();
    readOnly_ = false;
}

void OutputPaneModel::openInput() {
    inputStart_ = anchor_ = caret_ = text_.size();
    readOnly_ = false;
}

void OutputPaneModel::clear() {
    text_.clear();
    changedFrom_ = 0;
    runs_.clear();
    inputStart_ = anchor_ = caret_ = 0;
}

// Checks no rules itself: callers must have made sure that the selection lies in the input area
// and that the pane takes typing. With empty text it is a plain deletion, and with an empty
// selection a plain insertion.
void OutputPaneModel::replaceSelection(std::string_view text) {
    const std::size_t from = selectionStart();
    eraseRange(from, selectionEnd());
    text_.insert(from, text);
    insertRun(from, text.size(), TextKind::Plain);
    // The comparison is strict: text typed exactly at the input start belongs to the input, so the
    // start must stay in front of it.
    if (inputStart_ > from)
        inputStart_ += text.size();
    anchor_ = caret_ = from + text.size();
}

void OutputPaneModel::typeCharacter(std::string_view character) {
    if (inOutputArea()) {
        if (pane_ != OutputPane::Run)
            return;
        // The run console takes the character at the start of its input area instead.
        anchor_ = caret_ = inputStart_;
    }
    if (readOnly_)
        return;
    replaceSelection(character);
}

// Only the text before the selection is sent; selected text is replaced by the line break, and
// text behind it stays as input. With the input start at 10 and the caret at 14, bytes 10 to 13
// are returned, the break goes in at 14 and the input area then starts at 15.
std::optional<std::string> OutputPaneModel::pressEnter() {
    const bool sendsLines = pane_ == OutputPane::Run || pane_ == OutputPane::Ant;
    if (inOutputArea()) {
        if (pane_ != OutputPane::Run)
            return std::nullopt;
        anchor_ = caret_ = inputStart_;
    }
    std::optional<std::string> line;
    // The line must be taken before the break goes in, because that edit moves both the caret and
    // inputStart_.
    if (sendsLines) {
        const std::size_t lineEnd = std::max(selectionStart(), inputStart_);
        line = text_.substr(inputStart_, lineEnd - inputStart_);
    }
    if (!readOnly_) {
        replaceSelection("\n");
        if (sendsLines)
            inputStart_ = caret_; // what was sent is output now
    }
    return line;
}

void OutputPaneModel::pressBackspace() {
    if (inOutputArea() && pane_ == OutputPane::Run)
        anchor_ = caret_ = inputStart_;
    // With the caret at the input start, the character before it is protected output, so the key
    // removes nothing. In the Run pane this also ends the case above, where the key just brings
    // the caret back.
    if (inOutputArea() || selectionStart() == inputStart_ || readOnly_)
        return;
    // Without a selection, one whole character is selected first, so replaceSelection never cuts a
    // UTF-8 sequence in half.
    if (anchor_ == caret_)
        anchor_ = previousCharacter(caret_);
    replaceSelection({});
}

void OutputPaneModel::pressDelete() {
    if (inOutputArea() || readOnly_)
        return;
    // At the end of the text nextCharacter returns the same position, the selection stays empty
    // and nothing is erased.
    if (anchor_ == caret_)
        anchor_ = nextCharacter(caret_);
    replaceSelection({});
}

bool OutputPaneModel::canCut() const {
    return anchor_ != caret_ && selectionStart() >= inputStart_;
}

std::optional<std::string> OutputPaneModel::cut() {
    if (!canCut() || readOnly_)
        return std::nullopt;
    // Copy first: replaceSelection collapses the selection that copy() reads.
    std::string taken = copy();
    replaceSelection({});
    return taken;
}

std::string OutputPaneModel::copy() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

bool OutputPaneModel::paste(std::string_view text) {
    if (!canPaste())
        return false;
    replaceSelection(text);
    return true;
}

bool OutputPaneModel::deleteSelection() {
    if (!canDelete() || readOnly_)
        return false;
    replaceSelection({});
    return true;
}

std::optional<OutputLocation> OutputPaneModel::locationAtCaret() const {
    const std::size_t at = selectionStart();
    // Searching from at - 1 keeps a caret that stands on a line's own "\n" on that line. In
    // "ab\ncd" with the caret at 4, the break is found at 2 and the line runs from 3 to 5, "cd".
    const std::size_t begin = at == 0 ? 0 : text_.rfind('\n', at - 1);
    const std::size_t lineStart = begin == std::string::npos || at == 0 ? 0 : begin + 1;
    std::size_t lineEnd = text_.find('\n', at);
    if (lineEnd == std::string::npos)
        lineEnd = text_.size();
    const std::string_view line = std::string_view(text_).substr(lineStart, lineEnd - lineStart);
    if (line.empty())
        return std::nullopt;
    // The Server pane has no parser here, so it gives no location.
    std::optional<OutputLocation> location;
    if (pane_ == OutputPane::Build)
        location = parseBuildOutputLine(line);
    else if (pane_ == OutputPane::Ant)
        location = parseAntOutputLine(line);
    else if (pane_ == OutputPane::Run)
        location = parseStackTraceLine(line);
    if (location)
        location->commandStartMs = commandStartMs_;
    return location;
}

// Walks the lines from the last to the first and returns the first hit in its original case,
// cleaned of control characters.
std::string OutputPaneModel::lastErrorLine() const {
    static constexpr std::string_view kMarks[] = {"error",     "exception", "cannot", "can't",
                                                  "not found", "severe",    "failed", "no such"};
    std::size_t end = text_.size();
    while (end > 0) {
        const std::size_t newline = end > 0 ? text_.rfind('\n', end - 1) : std::string::npos;
        const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
        // Quoted in a message box: control characters (a carriage return, a terminal's colour
        // sequence) and the blanks around the words are left out.
        std::string line;
        for (std::size_t i = start; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(text_[i]);
            if (c == 0x1b && i + 1 < end && text_[i + 1] == '[') {
                // Skips the parameters up to the final byte of the sequence, which the loop's own
                // ++i then steps over: "\x1b[31mError" yields "Error".
                i += 2;
                while (i < end && (text_[i] < 0x40 || text_[i] > 0x7e))
                    ++i;
                continue;
            }
            if (c >= 0x20 && c != 0x7f)
                line += static_cast<char>(c);
            else if (c == '\t' && !line.empty())
                line += ' ';
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size()
                                                                       : line.find_first_not_of(' '));
        std::string lower = line;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A server's informational lines may name what it did not find and go on working.
        const bool informational = line.find(" INFO ") != std::string::npos || line.starts_with("INFO");
        // An informational line gets an empty list of marks and so can never match.
        for (const std::string_view mark : informational ? std::span<const std::string_view>() : kMarks)
            if (lower.find(mark) != std::string::npos)
                return line;
        if (newline == std::string::npos)
            break;
        // The next round ends at this break, so the break is part of neither line.
        end = newline;
    }
    return {};
}

} // namespace talvor
