#include "ui/wx/AccessibleEvents.h"

#include "editing/wx/EditorControlEvent.h"
#include "platform/wx/AccessibleName.h"
#include "ui/wx/AccessibleWindows.h"
#include "ui/wx/LabelTies.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>

namespace talvor {

namespace {

// The window whose parts a focus or key event inside it moves: a generic list or a grid takes the
// keyboard in an inner window.
wxWindow* partsWindowOf(wxWindow* window) {
    if (dynamic_cast<wxTreeCtrl*>(window) != nullptr || dynamic_cast<wxListCtrl*>(window) != nullptr ||
        dynamic_cast<wxGrid*>(window) != nullptr || dynamic_cast<wxPropertyGrid*>(window) != nullptr ||
        dynamic_cast<wxVListBox*>(window) != nullptr || dynamic_cast<wxAuiTabCtrl*>(window) != nullptr)
        return window;
    wxWindow* holder = window->GetParent();
    if (dynamic_cast<wxListCtrl*>(holder) != nullptr || dynamic_cast<wxGrid*>(holder) != nullptr)
        return dynamic_cast<wxTextCtrl*>(window) == nullptr ? holder : nullptr;
    return nullptr;
}

// The window whose parts a selection event moved: a property grid's manager sends its grid's events;
// a notebook's page change moves the tab strip that holds the page now in front.
wxWindow* selectingWindowOf(wxWindow* window) {
    if (auto* manager = dynamic_cast<wxPropertyGridManager*>(window))
        return manager->GetGrid();
    if (auto* notebook = dynamic_cast<wxAuiNotebook*>(window)) {
        const int page = notebook->GetSelection();
        wxAuiTabCtrl* strip = nullptr;
        int index = 0;
        if (page == wxNOT_FOUND ||
            !notebook->FindTab(notebook->GetPage(static_cast<size_t>(page)), &strip, &index))
            return nullptr;
        return strip;
    }
    return partsWindowOf(window);
}

// Runs after the event's handlers, when the window shows the change, if the window is still there.
template <typename Window, typename Action>
void later(Window* window, Action action) {
    if (wxTheApp == nullptr)
        return;
    wxTheApp->CallAfter([ref = wxWeakRef<Window>(window), action] {
        if (ref)
            action(ref.get());
    });
}

} // namespace

void AccessibleEvents::install() {
    static AccessibleEvents* events = nullptr; // lives as long as the program
    if (events != nullptr)
        return;
    events = new AccessibleEvents;
    wxEvtHandler::AddFilter(events);
}

int AccessibleEvents::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window == nullptr)
        return Event_Skip;
    if (type == wxEVT_STC_UPDATEUI) {
        if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window))
            AccessibleWindows::caretMoved(*control);
    } else if (type == wxEVT_STC_MODIFIED) {
        if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window))
            AccessibleWindows::textModified(*control, static_cast<wxStyledTextEvent&>(event));
    } else if (type == EVT_EDITOR_TIP_SHOWN) {
        if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window))
            AccessibleWindows::tipShown(*control,
                                        wxString::FromUTF8(static_cast<EditorControlEvent&>(event).text()));
    } else if (type == EVT_EDITOR_LIST_SHOWN) {
        if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window))
            later(control, [](wxStyledTextCtrl* at) { AccessibleWindows::completionMoved(*at); });
    } else if (type == wxEVT_STC_AUTOCOMP_SELECTION_CHANGE) {
        if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window))
            later(control, [](wxStyledTextCtrl* at) { AccessibleWindows::completionMoved(*at); });
    } else if (type == wxEVT_KEY_DOWN) {
        if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window);
            control != nullptr && control->AutoCompActive())
            later(control, [](wxStyledTextCtrl* at) { AccessibleWindows::completionMoved(*at); });
    } else if (type == wxEVT_TREE_SEL_CHANGING || // its "changed" comes in the same, filtered, event
               type == wxEVT_LIST_ITEM_FOCUSED || type == wxEVT_LIST_ITEM_SELECTED ||
               type == wxEVT_GRID_SELECT_CELL || type == wxEVT_PG_SELECTED || type == wxEVT_LISTBOX ||
               type == wxEVT_AUINOTEBOOK_PAGE_CHANGING) {
        // A notebook's "changed" too; the strip that holds the page in front is known after it.
        later(window, [](wxWindow* at) {
            if (wxWindow* parts = selectingWindowOf(at))
                AccessibleWindows::currentMoved(*parts, dynamic_cast<wxAuiTabCtrl*>(parts) != nullptr);
        });
    } else if (type == wxEVT_TREE_ITEM_EXPANDING || type == wxEVT_TREE_ITEM_COLLAPSING) {
        // The tree sends the "changed" events in the same event object, which filters no longer see.
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(window)) {
            later(tree, [item = static_cast<wxTreeEvent&>(event).GetItem()](wxTreeCtrl* at) {
                AccessibleWindows::branchToggled(*at, item);
            });
        }
    } else if (type == wxEVT_INIT_DIALOG) {
        if (dynamic_cast<wxDialog*>(window) != nullptr)
            AccessibleName::dialog(*window);
    } else if (type == wxEVT_SHOW) {
        if (dynamic_cast<wxDialog*>(window) != nullptr)
            AccessibleName::dialog(*window);
        // A dialog or a page of one shows: its labels are tied to their fields once it is laid out.
        if (static_cast<wxShowEvent&>(event).IsShown() && window->GetChildren().size() > 1)
            later(window, [](wxWindow* at) { LabelTies::tie(*at); });
    } else if (type == wxEVT_SET_FOCUS) {
        if (wxWindow* parts = partsWindowOf(window))
            later(parts, [](wxWindow* at) { AccessibleWindows::focusEntered(*at); });
    } else if (type == wxEVT_KILL_FOCUS) {
        if (wxWindow* parts = partsWindowOf(window))
            AccessibleWindows::focusLeft(*parts);
    }
    return Event_Skip;
}

} // namespace talvor
