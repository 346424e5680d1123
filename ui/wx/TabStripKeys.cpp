#include "ui/wx/TabStripKeys.h"

#include "platform/wx/ContextMenuKey.h"

#include <wx/aui/auibook.h>

#include <memory>

namespace talvor {

namespace {

struct StripKeyWatch {
    wxAuiNotebook* notebook = nullptr;
    TabStripKeys::OpenMenu menu;
};

// The notebook's index of the page `step` tabs from the strip's front one; wxNOT_FOUND past its ends.
int pageBeside(const StripKeyWatch& watch, wxAuiTabCtrl& strip, int step) {
    const int front = strip.GetActivePage();
    const int next = front + step;
    if (front < 0 || next < 0 || next >= static_cast<int>(strip.GetPageCount()))
        return wxNOT_FOUND;
    return watch.notebook->GetPageIndex(strip.GetWindowFromIdx(static_cast<size_t>(next)));
}

void onKey(const StripKeyWatch& watch, wxAuiTabCtrl& strip, wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if ((code == WXK_LEFT || code == WXK_RIGHT) && event.GetModifiers() == wxMOD_NONE) {
        const int page = pageBeside(watch, strip, code == WXK_LEFT ? -1 : 1);
        if (page != wxNOT_FOUND) {
            watch.notebook->SetSelection(static_cast<size_t>(page));
            // The notebook hands the keys to a page it brings forward; they stay on the strip.
            strip.SetFocus();
        }
        return;
    }
    if (watch.menu && ContextMenuKey::isMenuKey(event)) {
        const int front = strip.GetActivePage();
        if (front >= 0)
            watch.menu(watch.notebook->GetPageIndex(strip.GetWindowFromIdx(static_cast<size_t>(front))),
                       strip.ClientToScreen(wxPoint(0, strip.GetClientSize().y)));
        return;
    }
    event.Skip();
}

// The strip is made with the notebook's first page, after it, and the toolkit reads the order of
// Tab stops once, when the notebook's windows change: a page made later (a pane made when first
// shown) was left out. The strip goes before the pages, which asks for the order anew.
void stripFirst(wxAuiNotebook& notebook) {
    wxWindow* firstPage = nullptr;
    wxAuiTabCtrl* strip = nullptr;
    for (wxWindow* child : notebook.GetChildren()) {
        if (strip == nullptr)
            strip = dynamic_cast<wxAuiTabCtrl*>(child);
        if (firstPage == nullptr && notebook.GetPageIndex(child) != wxNOT_FOUND)
            firstPage = child;
    }
    if (strip != nullptr && firstPage != nullptr)
        strip->MoveBeforeInTabOrder(firstPage);
}

} // namespace

void TabStripKeys::watch(wxAuiNotebook& notebook, OpenMenu menu) {
    auto watch = std::make_shared<StripKeyWatch>();
    watch->notebook = &notebook;
    watch->menu = std::move(menu);
    // Strips come and go with splits and drags: each is watched when it first takes the keys.
    notebook.Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [watch](wxAuiNotebookEvent& event) {
        event.Skip();
        stripFirst(*watch->notebook);
    });
    notebook.Bind(wxEVT_CHILD_FOCUS, [watch](wxChildFocusEvent& event) {
        event.Skip();
        auto* strip = dynamic_cast<wxAuiTabCtrl*>(event.GetWindow());
        if (strip == nullptr || strip->GetParent() != watch->notebook ||
            strip->GetClientData() == watch.get())
            return;
        strip->SetClientData(watch.get());
        strip->Bind(wxEVT_KEY_DOWN, [watch, strip](wxKeyEvent& key) { onKey(*watch, *strip, key); });
    });
}

} // namespace talvor
