#pragma once

#include "project/output/OutputPaneModel.h"
#include "project/output/OutputSink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The output host without its widgets: the four command panes, the one shown, and the commands of
// its toolbar. The host's widget draws the shown pane's model and calls here; builds and runs reach
// the panes through the OutputSink side. UI thread only.
namespace talvor {

class ToolRunner;

class OutputTabHost : public OutputSink {
public:
    // `runner` receives the lines typed into the Run and Ant panes; it may be null (nothing is sent).
    // `clockMs` gives the monotonic time that starts of builds and Ant runs are noted with.
    explicit OutputTabHost(ToolRunner* runner, std::function<std::uint64_t()> clockMs = {});

    // The runner the typed lines go to, when it is made after the host; null: nothing is sent.
    void setRunner(ToolRunner* runner) { runner_ = runner; }

    OutputPaneModel& pane(OutputPane which);
    const OutputPaneModel& pane(OutputPane which) const;
    OutputPane shown() const { return shown_; }

    // The toolbar's Clear and the Select All command act on the shown pane.
    void clearShown() { pane(shown_).clear(); }
    void selectAllShown() { pane(shown_).selectAll(); }
    // Enter in a pane: what the pane's rules give to send goes to the pane's tool with "\n".
    void pressEnter(OutputPane which);

    // OutputSink
    void append(OutputPane which, std::string_view text, TextKind kind) override;
    void clear(OutputPane which) override;
    void show(OutputPane which) override;
    void toolStarting(OutputPane which) override;
    void appendToolOutput(OutputPane which, std::string_view text, TextKind kind) override;
    void toolOutputEnded(OutputPane which) override;
    std::string lastErrorLine(OutputPane which) const override { return pane(which).lastErrorLine(); }

private:
    ToolRunner* runner_;
    std::function<std::uint64_t()> clockMs_;
    std::array<OutputPaneModel, 4> panes_;
    OutputPane shown_ = OutputPane::Build;
};

} // namespace talvor
