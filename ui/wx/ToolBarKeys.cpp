#include "ui/wx/ToolBarKeys.h"

#include "ui/wx/AccessibleWindows.h"
#include "ui/wx/TabFocusHook.h"
#include "ui/wx/ToolBarArt.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/control.h>
#include <wx/weakref.h>

#include <vector>

namespace talvor {

namespace {

// The tools a key reaches: buttons, checks and drop-downs that are enabled (no separator, spacer,
// label or control).
bool reachable(wxAuiToolBar& bar, int index) {
    const wxAuiToolBarItem* tool = bar.FindToolByIndex(index);
    if (tool == nullptr || tool->GetId() < 0 || !bar.GetToolEnabled(tool->GetId()))
        return false;
    const int kind = tool->GetKind();
    return kind == wxITEM_NORMAL || kind == wxITEM_CHECK || kind == wxITEM_RADIO || kind == wxITEM_DROPDOWN;
}

int toolCount(const wxAuiToolBar& bar) {
    return static_cast<int>(bar.GetToolCount());
}

// The tool the keys are on: the one drawn as under the pointer; -1 when none is.
int keyedTool(wxAuiToolBar& bar) {
    for (int i = 0; i < toolCount(bar); ++i) {
        if ((bar.FindToolByIndex(i)->GetState() & wxAUI_BUTTON_STATE_HOVER) != 0)
            return i;
    }
    return -1;
}

// The next tool the keys reach from `from` in the direction of `step`; -1 past the bar's end.
int toolBeside(wxAuiToolBar& bar, int from, int step) {
    for (int i = from + step; i >= 0 && i < toolCount(bar); i += step) {
        if (reachable(bar, i))
            return i;
    }
    return -1;
}

void drawKeyed(wxAuiToolBar& bar, int index) {
    for (int i = 0; i < toolCount(bar); ++i) {
        wxAuiToolBarItem* tool = bar.FindToolByIndex(i);
        const int state = tool->GetState() & ~wxAUI_BUTTON_STATE_HOVER;
        tool->SetState(i == index ? state | wxAUI_BUTTON_STATE_HOVER : state);
    }
    bar.Refresh(false);
}

void choose(wxAuiToolBar& bar, int index) {
    drawKeyed(bar, index);
    AccessibleWindows::focusMoved(&bar);
}

// What a click on the tool does: a check tool toggles, and the tool's command goes to the bar's
// handlers and up its parents.
void press(wxAuiToolBar& bar, int index) {
    const wxAuiToolBarItem* tool = bar.FindToolByIndex(index);
    const int id = tool->GetId();
    wxCommandEvent command(wxEVT_TOOL, id);
    command.SetEventObject(&bar);
    if (tool->GetKind() == wxITEM_CHECK || tool->GetKind() == wxITEM_RADIO) {
        const bool toggled = tool->GetKind() == wxITEM_RADIO || !bar.GetToolToggled(id);
        bar.ToggleTool(id, toggled);
        bar.Refresh(false);
        command.SetInt(toggled ? 1 : 0);
    }
    // A command may take the bar away.
    const wxWeakRef<wxAuiToolBar> still(&bar);
    bar.GetEventHandler()->ProcessEvent(command);
    if (still)
        AccessibleWindows::checksChanged(still.get());
}

void onKey(wxAuiToolBar& bar, wxKeyEvent& event) {
    if (event.GetModifiers() != wxMOD_NONE) {
        event.Skip();
        return;
    }
    const bool upright = bar.HasFlag(wxAUI_TB_VERTICAL);
    const int code = event.GetKeyCode();
    int step = 0;
    if (code == (upright ? WXK_UP : WXK_LEFT))
        step = -1;
    else if (code == (upright ? WXK_DOWN : WXK_RIGHT))
        step = 1;
    const int at = keyedTool(bar);
    if (step != 0) {
        // At the bar's ends the keys stay on its last tool.
        if (const int next = toolBeside(bar, at < 0 ? (step > 0 ? -1 : toolCount(bar)) : at, step); next >= 0)
            choose(bar, next);
        return;
    }
    if ((code == WXK_SPACE || code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && at >= 0 &&
        reachable(bar, at)) {
        press(bar, at);
        return;
    }
    event.Skip();
}

// The controls in the bar a person types into or picks from (the find box): Tab stops of their own
// after the bar's tools, in the order they stand.
std::vector<wxWindow*> controlStops(wxAuiToolBar& bar) {
    std::vector<wxWindow*> stops;
    for (int i = 0; i < toolCount(bar); ++i) {
        // Only a control's place in the bar holds a window.
        wxWindow* control = bar.FindToolByIndex(i)->GetWindow();
        if (control != nullptr && control->IsShownOnScreen() && control->IsEnabled() &&
            control->AcceptsFocusFromKeyboard())
            stops.push_back(control);
    }
    return stops;
}

bool within(wxWindow* focus, wxWindow* control) {
    return focus != nullptr && (focus == control || control->IsDescendant(focus));
}

// GTK's Tab goes into a widget that takes the focus itself, never on into its children: the bar holds
// the keys first, then each of its controls; Shift+Tab the other way round. Out of the last stop (the
// first, backwards) Tab goes on beyond the bar, not back to its tools.
TabFocusHook::Move tabFocus(wxAuiToolBar& bar, bool forward) {
    using Move = TabFocusHook::Move;
    const std::vector<wxWindow*> stops = controlStops(bar);
    if (stops.empty())
        return Move::Toolkit;
    wxWindow* focus = wxWindow::FindFocus();
    int in = -1;
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        if (within(focus, stops[i]))
            in = i;
    }
    const int last = static_cast<int>(stops.size()) - 1;
    if (in < 0 && focus != &bar) {
        // Coming in: forwards the bar takes the keys (GTK's own way), backwards its last control.
        if (forward)
            return Move::Toolkit;
        stops.back()->SetFocus();
        return Move::Done;
    }
    if (in < 0) {
        // On the tools: forwards into the first control, backwards out of the bar.
        if (!forward)
            return Move::Toolkit;
        stops.front()->SetFocus();
        return Move::Done;
    }
    const int next = in + (forward ? 1 : -1);
    if (next >= 0 && next <= last) {
        stops[next]->SetFocus();
        return Move::Done;
    }
    if (!forward && bar.IsEnabled()) {
        bar.SetFocus();
        return Move::Done;
    }
    // Out past the bar: its own handler would take the keys back to the tools.
    return Move::Beyond;
}

} // namespace

void ToolBarKeys::watch(wxAuiToolBar& bar) {
    bar.SetArtProvider(new ToolBarArt);
    TabFocusHook::watch(bar, [&bar](bool forward) { return tabFocus(bar, forward); });
    bar.Bind(wxEVT_KEY_DOWN, [&bar](wxKeyEvent& event) { onKey(bar, event); });
    // The keys come in on the tool they were last on, else on the first; told once the bar has them.
    bar.Bind(wxEVT_SET_FOCUS, [&bar](wxFocusEvent& event) {
        event.Skip();
        wxTheApp->CallAfter([ref = wxWeakRef<wxAuiToolBar>(&bar)] {
            if (!ref || !ref->HasFocus())
                return;
            const int at = keyedTool(*ref);
            choose(*ref, at >= 0 && reachable(*ref, at) ? at : toolBeside(*ref, -1, 1));
        });
    });
    bar.Bind(wxEVT_KILL_FOCUS, [&bar](wxFocusEvent& event) {
        event.Skip();
        drawKeyed(bar, -1);
    });
    // A click toggles a check tool (the bar's own handler, after this one): told as the keys' Space is.
    bar.Bind(wxEVT_LEFT_UP, [&bar](wxMouseEvent& event) {
        event.Skip();
        wxTheApp->CallAfter([ref = wxWeakRef<wxAuiToolBar>(&bar)] {
            if (ref)
                AccessibleWindows::checksChanged(ref.get());
        });
    });
}

} // namespace talvor
