/*
 * Routes the calls of builds, runs and servers to the model of the pane they name, and sends lines
 * the user enters back to the tool runner. A tool's start notes the time in its pane, which later
 * goes with the locations found there.
 */
#include "project/output/OutputTabHost.h"

#include "platform/Clock.h"
#include "project/build/ToolRunner.h"

namespace talvor {

// Without a clock of the caller's, the platform's monotonic one is used.
OutputTabHost::OutputTabHost(ToolRunner* runner, std::function<std::uint64_t()> clockMs)
    : runner_(runner),
      clockMs_(clockMs ? std::move(clockMs) : [] { return platform::monotonicMilliseconds(); }),
      panes_{OutputPaneModel(OutputPane::Build), OutputPaneModel(OutputPane::Run),
             OutputPaneModel(OutputPane::Ant), OutputPaneModel(OutputPane::Server)} {}

OutputPaneModel& OutputTabHost::pane(OutputPane which) {
    // Searched by identity, since the enum's values have a gap and cannot index the array.
    for (OutputPaneModel& model : panes_) {
        if (model.pane() == which)
            return model;
    }
    return panes_[0];
}

const OutputPaneModel& OutputTabHost::pane(OutputPane which) const {
    // The other overload only searches, so casting const away modifies nothing.
    return const_cast<OutputTabHost*>(this)->pane(which);
}

void OutputTabHost::pressEnter(OutputPane which) {
    std::optional<std::string> line = pane(which).pressEnter();
    // An empty line is still a line: it is sent as a bare "\n". Without a runner the pane is
    // edited all the same, but nothing is sent.
    if (line && runner_)
        runner_->writeInput(which, *line + "\n");
}

void OutputTabHost::append(OutputPane which, std::string_view text, TextKind kind) {
    pane(which).append(text, kind);
}

void OutputTabHost::clear(OutputPane which) {
    pane(which).clear();
}

void OutputTabHost::show(OutputPane which) {
    shown_ = which;
}

void OutputTabHost::toolStarting(OutputPane which) {
    if (which == OutputPane::Build || which == OutputPane::Ant || which == OutputPane::Run)
        pane(which).noteCommandStart(clockMs_());
    // A program may ask for input before it prints anything: its console takes typing at once.
    if (which == OutputPane::Run)
        pane(which).openInput();
}

void OutputTabHost::appendToolOutput(OutputPane which, std::string_view text, TextKind kind) {
    pane(which).appendToolOutput(text, kind);
}

void OutputTabHost::toolOutputEnded(OutputPane which) {
    pane(which).toolOutputEnded();
}

} // namespace talvor
