/*
 * Stands in for the output panes and the listener for tool ends, keeping a log instead of
 * displaying anything. The overridden calls append to one shared event list, so a test can check
 * order across panes as well as text and counts within one. The query methods work from that list
 * on demand, so they reflect what has arrived so far.
 */
#pragma once

#include "project/build/ToolRunner.h"
#include "project/output/OutputPaneModel.h"
#include "project/output/OutputSink.h"

#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// Records what reaches the output panes, and the tools' ends, in the order they came.
class RecordingOutputSink : public talvor::OutputSink, public talvor::ToolEndListener {
public:
    enum class Call { Append, ToolOutput, OutputEnded, Starting, Clear, Show, End };
    struct Event {
        Call call;
        talvor::OutputPane pane;
        std::string text;
        // Calls without text keep this default, which is why text() checks the call as well as the
        // kind.
        talvor::TextKind kind = talvor::TextKind::Plain;
    };

    void append(talvor::OutputPane pane, std::string_view text, talvor::TextKind kind) override {
        // The view is copied into a string, since the caller's buffer need not outlive the call.
        events.push_back({Call::Append, pane, std::string(text), kind});
    }
    void clear(talvor::OutputPane pane) override { events.push_back({Call::Clear, pane, {}}); }
    void show(talvor::OutputPane pane) override { events.push_back({Call::Show, pane, {}}); }
    void toolStarting(talvor::OutputPane pane) override { events.push_back({Call::Starting, pane, {}}); }
    void appendToolOutput(talvor::OutputPane pane, std::string_view text, talvor::TextKind kind) override {
        events.push_back({Call::ToolOutput, pane, std::string(text), kind});
    }
    void toolOutputEnded(talvor::OutputPane pane) override {
        events.push_back({Call::OutputEnded, pane, {}});
    }
    // As the panes answer it, over what reached the pane since it was last cleared.
    std::string lastErrorLine(talvor::OutputPane pane) const override {
        // Replays the log into a fresh model at each request, so the answer follows the real
        // pane's rules; calls other than the two text ones and Clear are skipped.
        talvor::OutputPaneModel model(pane);
        for (const Event& event : events) {
            if (event.pane != pane)
                continue;
            if (event.call == Call::Append)
                model.append(event.text, event.kind);
            else if (event.call == Call::ToolOutput)
                model.appendToolOutput(event.text, event.kind);
            else if (event.call == Call::Clear)
                model.clear();
        }
        return model.lastErrorLine();
    }
    void toolEnded(const talvor::ToolEnd& end) override {
        // The full record goes here, while the event below marks just its place in the order.
        ends.push_back(end);
        events.push_back({Call::End, end.pane, {}});
    }

    // The text of one kind that reached the pane, by append or as tool output.
    std::string text(talvor::OutputPane pane, talvor::TextKind kind) const {
        // Unlike lastErrorLine, this ignores Clear: text from before a clear is still included.
        std::string all;
        for (const Event& event : events) {
            if (event.pane == pane && event.kind == kind &&
                (event.call == Call::Append || event.call == Call::ToolOutput))
                all += event.text;
        }
        return all;
    }
    std::size_t count(talvor::OutputPane pane, Call call) const {
        std::size_t n = 0;
        for (const Event& event : events)
            n += event.pane == pane && event.call == call;
        return n;
    }

    std::vector<Event> events;
    std::vector<talvor::ToolEnd> ends;
};

} // namespace testsupport

} // namespace talvor
