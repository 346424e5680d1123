#pragma once

#include "project/output/OutputLocation.h"
#include "project/output/OutputSink.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one command pane shows, without a widget: the text with its kinds, the protected output
// before `inputStart`, the input the user types behind it, the selection, and whether the pane takes
// typing at all. The widget draws this and hands it the user's keys and commands. Positions are byte
// offsets into the UTF-8 text, always on character boundaries. UI thread only.
namespace talvor {

class OutputPaneModel {
public:
    struct Run {
        std::size_t start = 0;
        std::size_t length = 0;
        TextKind kind = TextKind::Plain;
        bool operator==(const Run&) const = default;
    };

    explicit OutputPaneModel(OutputPane pane);

    OutputPane pane() const { return pane_; }
    const std::string& text() const { return text_; }
    // Consecutive runs cover the text; neighbours of one kind are one run.
    const std::vector<Run>& runs() const { return runs_; }
    std::size_t inputStart() const { return inputStart_; }
    bool readOnly() const { return readOnly_; }
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    std::size_t caret() const { return caret_; }
    // The first byte whose text changed since the last call (text added at the end counts from where
    // it went); the text's size when nothing changed. A view that shows the text redraws from there.
    std::size_t takeChangedFrom();

    // Positions are clamped to the text and moved back to a character boundary.
    void setSelection(std::size_t anchor, std::size_t caret);
    void selectAll();

    // A line of the program's own or another part's: appended at the end, the caret after it.
    void append(std::string_view text, TextKind kind);
    // The running tool's output: appended; the input area begins after it and typing is taken.
    void appendToolOutput(std::string_view text, TextKind kind);
    // A tool started that may read before it writes: the input area begins at the end and typing is
    // taken from now on.
    void openInput();
    // The tool's output ended: no more typing.
    void toolOutputEnded() { readOnly_ = true; }
    // Empties the pane; whether it takes typing stays as it was.
    void clear();

    // The user's keys, by the rules of the pane. typeCharacter takes one UTF-8 character (a Tab too).
    void typeCharacter(std::string_view character);
    // Enter: the line typed from inputStart to the caret, when this pane sends lines to its tool
    // (Run and Ant), to be sent with "\n"; the line break then goes in where the pane takes typing.
    std::optional<std::string> pressEnter();
    void pressBackspace();
    void pressDelete();

    // The edit commands; each does nothing and answers false where the rules refuse it.
    bool canCut() const;
    bool canCopy() const { return anchor_ != caret_; }
    bool canPaste() const { return selectionStart() >= inputStart_ && !readOnly_; }
    bool canDelete() const { return canCut(); }
    std::optional<std::string> cut();
    std::string copy() const;
    bool paste(std::string_view text);
    bool deleteSelection();

    // The build, Ant and run panes: the start of the last command, and the location the line under
    // the caret names (the line holding the selection's start), with that start time: a compiler
    // message of the build and Ant panes, a stack frame of the run pane.
    void noteCommandStart(std::uint64_t startMs) { commandStartMs_ = startMs; }
    std::uint64_t commandStartMs() const { return commandStartMs_; }
    std::optional<OutputLocation> locationAtCaret() const;
    // The last line that reads as an error ("error", "exception", "cannot", "not found", "severe",
    // "failed", "no such" in any case), without its line end; empty when none does.
    std::string lastErrorLine() const;

private:
    bool inOutputArea() const { return selectionStart() < inputStart_; }
    // Replaces the selection with typed text (kind Plain), the caret after it.
    void replaceSelection(std::string_view text);
    void insertRun(std::size_t at, std::size_t length, TextKind kind);
    void eraseRange(std::size_t from, std::size_t to);
    std::size_t previousCharacter(std::size_t position) const;
    std::size_t nextCharacter(std::size_t position) const;
    std::size_t boundaryAtOrBefore(std::size_t position) const;

    OutputPane pane_;
    std::string text_;
    std::vector<Run> runs_;
    std::size_t inputStart_ = 0;
    bool readOnly_ = true;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::uint64_t commandStartMs_ = 0;
    std::size_t changedFrom_ = 0;
};

} // namespace talvor
