#include "ui/wx/TabClickFocus.h"

#include <wx/aui/auibook.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace talvor {

namespace {

struct Watch {
    wxAuiNotebook* notebook = nullptr;
    TabClickFocus::Focuser focus;
    // The strip a tab was pressed on, until the button is released.
    wxWeakRef<wxAuiTabCtrl> pressed;
    std::vector<wxWeakRef<wxAuiTabCtrl>> strips;
};

void onRelease(Watch& watch, wxAuiTabCtrl& strip, const wxMouseEvent& event) {
    const bool clicked = watch.pressed.get() == &strip;
    watch.pressed = nullptr;
    // A tab dragged off the strip is no click on it.
    if (!clicked || !wxRect(strip.GetClientSize()).Contains(event.GetPosition()))
        return;
    const int page = watch.notebook->GetSelection();
    if (page == wxNOT_FOUND)
        return;
    wxWindow* window = watch.notebook->GetPage(static_cast<size_t>(page));
    if (watch.focus)
        watch.focus(*window);
    else
        window->SetFocus();
}

void watchStrip(const std::shared_ptr<Watch>& watch, wxAuiTabCtrl& strip) {
    auto& strips = watch->strips;
    std::erase_if(strips, [](const wxWeakRef<wxAuiTabCtrl>& known) { return !known; });
    if (std::any_of(strips.begin(), strips.end(),
                    [&strip](const wxWeakRef<wxAuiTabCtrl>& known) { return known.get() == &strip; }))
        return;
    strips.emplace_back(&strip);
    // Before the strip's own handler, which may move the page to another strip at the end of a drag.
    strip.Bind(wxEVT_LEFT_UP, [watch, &strip](wxMouseEvent& event) {
        event.Skip();
        onRelease(*watch, strip, event);
    });
    // A second click soon after the first comes as a double click, which the strip tells nobody
    // of: on a tab it is a press all the same.
    strip.Bind(wxEVT_LEFT_DCLICK, [watch, &strip](wxMouseEvent& event) {
        event.Skip();
        wxWindow* page = nullptr;
        if (strip.TabHitTest(event.GetX(), event.GetY(), &page))
            watch->pressed = &strip;
    });
    strip.Bind(wxEVT_MOUSE_CAPTURE_LOST, [watch](wxMouseCaptureLostEvent& event) {
        event.Skip();
        watch->pressed = nullptr;
    });
}

} // namespace

void TabClickFocus::watch(wxAuiNotebook& notebook, Focuser focus) {
    auto watch = std::make_shared<Watch>();
    watch->notebook = &notebook;
    watch->focus = std::move(focus);
    // A strip tells of a press on one of its tabs (not on its buttons) by this event, also for the
    // tab already in front; the notebook's own change of page comes from the notebook itself.
    notebook.Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, [watch](wxAuiNotebookEvent& event) {
        event.Skip();
        auto* strip = dynamic_cast<wxAuiTabCtrl*>(event.GetEventObject());
        if (strip == nullptr || !watch->notebook->IsDescendant(strip))
            return;
        watchStrip(watch, *strip);
        watch->pressed = strip;
    });
}

} // namespace talvor
