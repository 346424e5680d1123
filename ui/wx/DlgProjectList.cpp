/*
 * Offers the projects of a file in a list and, on OK, keeps the file item behind the selected row.
 */
#include "ui/wx/DlgProjectList.h"

#include "platform/wx/AccessibleName.h"
#include "project/model/AdmProject.h"

#include <wx/button.h>

namespace talvor {

DlgProjectList::DlgProjectList(wxWindow* parent, const std::vector<Entry>& entries)
    : ZemitDialog(parent, "Project Configuration for Compilation") {
    list_ = new wxListBox(this, 1074);
    // No label stands above the list: it is read by the window's title.
    AccessibleName::set(*list_, GetTitle());
    auto* ok = new wxButton(this, wxID_OK);
    auto* cancel = new wxButton(this, wxID_CANCEL);
    setClientSizeDlu(200, 120);
    placeControlDlu(list_, 7, 7, 186, 86, 15);
    placeControlDlu(ok, 89, 99, 50, 14, 12);
    placeControlDlu(cancel, 143, 99, 50, 14, 12);
    // Both the list and shown_ are filled from the front, so that row n always belongs to
    // shown_[n]. Entries A, B, C appear as C, B, A.
    for (const Entry& entry : entries) {
        list_->Insert(wxString::FromUTF8(entry.projectName), 0);
        shown_.insert(shown_.begin(), entry.item);
    }
    if (!shown_.empty())
        list_->SetSelection(0);
    setDefaultButton(ok);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        int selected = list_->GetSelection();
        // OK with no row selected still ends with wxID_OK, so a caller has to test chosenItem for
        // nullptr.
        chosen_ = selected != wxNOT_FOUND ? shown_[static_cast<std::size_t>(selected)] : nullptr;
        endDialog(wxID_OK);
    });
    // A double-click is sent on as a click of OK, so both ways run the same handler.
    list_->Bind(wxEVT_LISTBOX_DCLICK, [ok](wxCommandEvent&) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    });
}

std::vector<DlgProjectList::Entry> DlgProjectList::entriesOf(const std::vector<AdmFile*>& items) {
    std::vector<Entry> entries;
    for (AdmFile* item : items) {
        // Items without a project are left out, so the result may be shorter than the input or
        // empty.
        if (item == nullptr || item->getProject() == nullptr)
            continue;
        entries.push_back({item->getProject()->getName(), item});
    }
    return entries;
}

} // namespace talvor
