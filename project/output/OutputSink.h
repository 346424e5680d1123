#pragma once

#include <string>
#include <string_view>

// Where builds, runs, Ant and the servers write what the user reads: the four command panes of the
// output host. The shell implements it over its pane widgets; tests record the calls.
namespace talvor {

// The command panes; the values are those the end of a tool reports its pane by.
enum class OutputPane { Build = 0, Run = 1, Ant = 3, Server = 4 };

// How a piece of text is shown. Plain is the tools' standard output, ToolError their standard error
// and failed starts; the other two are for the program's own lines.
enum class TextKind { Plain = 0, Success = 1, ToolError = 2, Notice = 3 };

// All calls come on the UI thread.
class OutputSink {
public:
    virtual ~OutputSink() = default;

    // Appends a line or part of one at the end of the pane; `text` ends its lines with "\n".
    virtual void append(OutputPane pane, std::string_view text, TextKind kind) = 0;
    virtual void clear(OutputPane pane) = 0;
    // Brings the pane to the front of the output host.
    virtual void show(OutputPane pane) = 0;

    // A tool is about to start in the pane (the build and Ant panes note the time, to map reported
    // line numbers through the edits made since).
    virtual void toolStarting(OutputPane pane) { (void)pane; }
    // Output of the tool running in the pane: appended like append(), after which the user may type
    // input behind it.
    virtual void appendToolOutput(OutputPane pane, std::string_view text, TextKind kind) {
        append(pane, text, kind);
    }
    // The tool's output has ended: the pane takes no more typing until the next output.
    virtual void toolOutputEnded(OutputPane pane) { (void)pane; }
    // The last line of the pane that reads as an error, for a message that sends the user there;
    // empty when there is none (or the sink keeps no text).
    virtual std::string lastErrorLine(OutputPane pane) const {
        (void)pane;
        return {};
    }
};

} // namespace talvor
