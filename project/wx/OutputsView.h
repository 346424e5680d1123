#pragma once

#include "project/output/OutputTabHost.h"

#include <wx/panel.h>

#include <array>
#include <chrono>
#include <functional>

class wxButton;
class wxContextMenuEvent;
class wxIdleEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxNotebook;
class wxTextCtrl;

// The "Outputs" pane: one tab per command pane of the tab host (Build, Run, Ant, Server), and a Clear
// button above them that empties the pane in front; each pane's context menu clears it too. Builds and
// runs write through it: each write goes to the host's pane model, then the tab shows the model's
// text, so the view never needs to poll. What the user types, pastes or cuts goes to the model too,
// which decides by the pane's rules (the Run and Ant panes send typed lines to their tool); the
// control only shows the result and does its own caret moves and copies. A burst of output goes into
// the control in slices, and text that went out of the model (a Clear) leaves it in slices from its
// end, a few milliseconds of them per turn of the event loop (however many calls the turn makes) and
// the rest on idle calls, in order, so that no call of the UI thread waits for the toolkit's insertion
// or removal of it all. A tab's text control is made when its tab first comes to the front or its
// pane first has text: until then the tab holds an empty panel. UI thread only.
namespace talvor {

class OutputsView : public wxPanel, public OutputSink {
public:
    OutputsView(wxWindow* parent, OutputTabHost& host);

    OutputTabHost& host() { return host_; }
    // The text a tab shows now, and its control (made now if it was not yet).
    std::string shownText(OutputPane pane) const;
    wxTextCtrl& textControl(OutputPane pane);

    // Opens the place a double-clicked line names (a compiler message of the Build and Ant panes,
    // a stack frame of the Run pane).
    void setLocationOpener(std::function<void(const OutputLocation&)> opener) { opener_ = std::move(opener); }
    // Told as a tab is shown, before it is chosen: the frame brings this pane to the front of its group.
    void setShowHook(std::function<void()> hook) { showHook_ = std::move(hook); }

    // OutputSink: forwarded to the host, then shown.
    void append(OutputPane pane, std::string_view text, TextKind kind) override;
    void clear(OutputPane pane) override;
    void show(OutputPane pane) override;
    void toolStarting(OutputPane pane) override;
    void appendToolOutput(OutputPane pane, std::string_view text, TextKind kind) override;
    void toolOutputEnded(OutputPane pane) override;
    std::string lastErrorLine(OutputPane pane) const override { return host_.lastErrorLine(pane); }
    // The keys go to the text in front (not to the Clear button, the panel's first child).
    void SetFocus() override;

private:
    static int indexOf(OutputPane pane);
    // The tab's text control, made now (and shown up to date) if it was not yet.
    wxTextCtrl& textAt(int index);
    // Makes the tab's text control in its holder, empty.
    void makeText(int index);
    // Shows the model's text (what changed since, a budget's worth now), its selection once all is
    // shown, and whether it takes typing. What the user did (a key, a paste) shows at once: it gets
    // its first slice even when output has spent the turn's budget.
    void refresh(OutputPane pane, bool byUser = false);
    // Removes slices of the text no longer in the model from the control's end, then appends slices
    // of the model's text not shown yet, until the turn's budget is spent; whether all is in.
    bool showMore(int index, bool byUser);
    // Text still to show goes in on idle calls.
    void onIdle(wxIdleEvent& event);
    // The model's byte offset of a character position of the control, and the reverse, within the
    // shown text as it still is in the model; each walks from whichever end of it is nearer.
    std::size_t byteOf(int index, long character) const;
    long characterOf(int index, std::size_t byte) const;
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
    // The tabs' pages, each holding its text control once made.
    std::array<wxWindow*, 4> holders_{};
    std::array<wxTextCtrl*, 4> texts_{};
    // What each control shows: a prefix of its model's text, in bytes and in characters, followed by
    // `stale` characters that went out of the model and are still to be removed.
    struct Shown {
        std::size_t bytes = 0;
        long characters = 0;
        long stale = 0;
    };
    std::array<Shown, 4> shown_{};
    // The time spent on the controls' text since the last idle call: the calls of one turn of the
    // event loop (a batch of posted output) share one budget.
    std::chrono::steady_clock::duration spentInTurn_{};
    // Our own edits of a control send text events: those are not the control's changes.
    bool editing_ = false;
    // A press on a tab, until the button is released.
    bool tabPressed_ = false;
    std::function<void(const OutputLocation&)> opener_;
    std::function<void()> showHook_;
};

} // namespace talvor
