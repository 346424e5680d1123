#pragma once

#include "project/output/OutputTabHost.h"

#include <wx/panel.h>

#include <array>

class wxNotebook;
class wxTextCtrl;

// The "Outputs" pane: one read-only tab per command pane of the tab host (Build, Run, Ant, Server).
// Builds and runs write through it: each write goes to the host's pane model, then the tab shows the
// model's text, so the view never needs to poll. UI thread only.
namespace talvor {

class OutputsView : public wxPanel, public OutputSink {
public:
    OutputsView(wxWindow* parent, OutputTabHost& host);

    OutputTabHost& host() { return host_; }
    // The text a tab shows now.
    std::string shownText(OutputPane pane) const;

    // OutputSink: forwarded to the host, then shown.
    void append(OutputPane pane, std::string_view text, TextKind kind) override;
    void clear(OutputPane pane) override;
    void show(OutputPane pane) override;
    void toolStarting(OutputPane pane) override;
    void appendToolOutput(OutputPane pane, std::string_view text, TextKind kind) override;
    void toolOutputEnded(OutputPane pane) override;

private:
    static int indexOf(OutputPane pane);
    void refresh(OutputPane pane);

    OutputTabHost& host_;
    wxNotebook* tabs_;
    std::array<wxTextCtrl*, 4> texts_{};
};

} // namespace talvor
