/*
 * Lists the documents of a save plan with a check box each, then writes the boxes back into the
 * plan and applies it. Rows are appended in the order of plan_.entries(), and the row number
 * serves as the index into the entries from then on. OK and Discard All both end in runOk, which
 * closes the window just when the plan reports that it is done.
 */
#include "ui/wx/DlgSave.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"
#include "ui/wx/CMessageBoxDialog.h"
#include "ui/wx/CheckListKeys.h"

#include <wx/stattext.h>
#include <wx/tooltip.h>

namespace talvor {

namespace {

constexpr unsigned kNotSaved = resources::IDS_ERROR_1_WAS_NOT_SAVED;

} // namespace

DlgSave::DlgSave(wxWindow* parent, DocumentHost& host) : ZemitDialog(parent, "Save Files"), plan_(host) {
    // What the window asks, above the list it names: without it a reader hears a title and a table.
    auto* prompt =
        new wxStaticText(this, wxID_ANY, "The checked files are saved; the others lose their changes.");
    list_ = new wxCheckListBox(this, 1284);
    AccessibleName::set(*list_, prompt->GetLabel());
    auto* selectAll = new wxButton(this, 1285, "Select All");
    auto* deselectAll = new wxButton(this, 1286, "Deselect All");
    auto* discardAll = new wxButton(this, 316, "Discard All");
    auto* ok = new wxButton(this, wxID_OK);
    auto* cancel = new wxButton(this, wxID_CANCEL);
    setClientSizeDlu(300, 150);
    placeControlDlu(prompt, 7, 7, 228, 9, 0);
    placeControlDlu(list_, 7, 19, 228, 124, 15);
    placeControlDlu(ok, 243, 7, 50, 14, 6);
    placeControlDlu(cancel, 243, 25, 50, 14, 6);
    placeControlDlu(selectAll, 243, 57, 50, 14, 6);
    placeControlDlu(deselectAll, 243, 75, 50, 14, 6);
    placeControlDlu(discardAll, 243, 93, 50, 14, 6);
    for (const SaveFilesEntry& entry : plan_.entries()) {
        int row = list_->Append(wxString::FromUTF8(entry.title));
        list_->Check(static_cast<unsigned>(row), entry.checked);
    }
    // The tip shows the full path of the entry under the mouse; over no entry it shows nothing.
    setDefaultButton(ok);

    // The lambda captures the dialog alone, so the button handlers can keep copies of it after the
    // constructor has returned.
    auto checkAll = [this](bool checked) {
        for (unsigned row = 0; row < list_->GetCount(); ++row)
            list_->Check(row, checked);
    };
    selectAll->Bind(wxEVT_BUTTON, [checkAll](wxCommandEvent&) { checkAll(true); });
    deselectAll->Bind(wxEVT_BUTTON, [checkAll](wxCommandEvent&) { checkAll(false); });
    // The boxes are cleared before runOk because it reads them from the list. Freezing the list
    // keeps it from repainting row by row.
    discardAll->Bind(wxEVT_BUTTON, [this, checkAll](wxCommandEvent&) {
        list_->Freeze();
        checkAll(false);
        list_->Thaw();
        runOk();
    });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runOk(); });
    list_->Bind(wxEVT_MOTION, &DlgSave::onMotion, this);
    // The event is skipped so that the list still does its own focus handling.
    list_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        CheckListKeys::restOnNames(*list_);
    });
    list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int row = list_->GetSelection();
        // Plain Space on a selected row is handled here and not skipped, so the list cannot toggle
        // the box a second time. Other keys, Space with a modifier and a list without a selection
        // keep the list's own behaviour.
        if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers() || row == wxNOT_FOUND) {
            event.Skip();
            return;
        }
        list_->Check(static_cast<unsigned>(row), !list_->IsChecked(static_cast<unsigned>(row)));
    });
}

// Returns false when a file was not saved: the dialog then stays open with its boxes as they are,
// and the user can change them and try again.
bool DlgSave::runOk() {
    auto& entries = plan_.entries();
    // The plan knows nothing of clicks in the list until this copy, so it has to come before
    // apply.
    for (unsigned row = 0; row < list_->GetCount() && row < entries.size(); ++row)
        entries[row].checked = list_->IsChecked(row);
    SaveFilesPlan::Outcome outcome = plan_.apply();
    if (!outcome.done) {
        CMessageBoxDialog box(this,
                              wxString::FromUTF8(formatResourceString(kNotSaved, {outcome.failedTitle})), {},
                              PromptIcon::Error, MessageBoxButtons::Ok);
        box.ShowModal();
        return false;
    }
    endDialog(wxID_OK);
    return true;
}

void DlgSave::onMotion(wxMouseEvent& event) {
    event.Skip();
    int entry = list_->HitTest(event.GetPosition());
    if (entry == wxNOT_FOUND) {
        tipEntry_ = -1;
        list_->SetToolTip(wxString());
        return;
    }
    // The tip is set again just when the mouse reaches another entry, not on each movement within
    // one. Leaving the entries resets tipEntry_ to -1, so coming back to the same entry sets its
    // tip anew.
    if (entry == tipEntry_)
        return;
    tipEntry_ = entry;
    const auto& entries = plan_.entries();
    if (static_cast<std::size_t>(entry) < entries.size())
        list_->SetToolTip(wxString::FromUTF8(entries[static_cast<std::size_t>(entry)].path));
}

// The list may have no tip object, which reads as an empty text.
wxString DlgSave::tipText() const {
    wxToolTip* tip = list_->GetToolTip();
    return tip != nullptr ? tip->GetTip() : wxString();
}

} // namespace talvor
