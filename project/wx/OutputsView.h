#pragma once

#include "project/output/OutputTabHost.h"

#include <wx/panel.h>

#include <array>
#include <functional>

class wxButton;
class wxContextMenuEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxNotebook;
class wxTextCtrl;

// The "Outputs" pane: one tab per command pane of the tab host (Build, Run, Ant, Server), and a Clear
// button above them that empties the pane in front; each pane's context menu clears it too. Builds and
// runs write through it: each write goes to the host's pane model, then the tab shows the model's
// text, so the view never needs to poll. What the user types, pastes or cuts goes to the model too,
// which decides by the pane's rules (the Run and Ant panes send typed lines to their tool); the
// control only shows the result and does its own caret moves and copies. UI thread only.
namespace talvor {

class OutputsView : public wxPanel, public OutputSink {
public:
    OutputsView(wxWindow* parent, OutputTabHost& host);

    OutputTabHost& host() { return host_; }
    // The text a tab shows now, and its control.
    std::string shownText(OutputPane pane) const;
    wxTextCtrl& textControl(OutputPane pane) const { return *texts_[indexOf(pane)]; }

    // Opens the place a double-clicked line names (a compiler message of the Build and Ant panes,
    // a stack frame of the Run pane).
    void setLocationOpener(std::function<void(const OutputLocation&)> opener) { opener_ = std::move(opener); }

    // OutputSink: forwarded to the host, then shown.
    void append(OutputPane pane, std::string_view text, TextKind kind) override;
    void clear(OutputPane pane) override;
    void show(OutputPane pane) override;
    void toolStarting(OutputPane pane) override;
    void appendToolOutput(OutputPane pane, std::string_view text, TextKind kind) override;
    void toolOutputEnded(OutputPane pane) override;
    std::string lastErrorLine(OutputPane pane) const override { return host_.lastErrorLine(pane); }

private:
    static int indexOf(OutputPane pane);
    // Shows the model's text, selection and whether it takes typing.
    void refresh(OutputPane pane);
    // The control's selection becomes the model's, before a key acts on it.
    void takeSelection(OutputPane pane);
    void onChar(OutputPane pane, wxKeyEvent& event);
    void showContextMenu(OutputPane pane, wxContextMenuEvent& event);
    // The pane whose tab is in front.
    OutputPane shownPane() const;
    void openLocationAt(OutputPane pane, wxMouseEvent& event);
    void pasteClipboard(OutputPane pane);
    void cutToClipboard(OutputPane pane);

    OutputTabHost& host_;
    wxButton* clear_;
    wxNotebook* tabs_;
    std::array<wxTextCtrl*, 4> texts_{};
    std::function<void(const OutputLocation&)> opener_;
};

} // namespace talvor
