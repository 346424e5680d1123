#include "panes/wx/PanProperties.h"

#include "project/model/AdmFile.h"
#include "project/workspace/DocumentHost.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/PropertyGridKeys.h"

#include <wx/filefn.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

#include <algorithm>

namespace talvor {

PanProperties::PanProperties(wxWindow* parent, UserPrompter& prompter, wxWindowID id)
    : wxPanel(parent, id), prompter_(prompter) {
    // The description box comes once the grid has its room: the grid's first resize lays the box
    // out at a width it has not measured yet, and a box wider or taller than the grid, or a row
    // area below its scroll bar's height, is refused by the toolkit (a critical on stderr).
    const int rowHeight = GetCharHeight() + 8;
    const wxSize least(4 * rowHeight, kDescriptionRows * rowHeight + kLeastRows * rowHeight);
    grid_ = new wxPropertyGridManager(this, 138, wxDefaultPosition, least,
                                      wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED);
    grid_->SetMinSize(least);
    AccessibleParts::nameWindow(*grid_->GetGrid(), "Properties");
    AccessibleParts::readRowsWhole(*grid_->GetGrid());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid_, 1, wxEXPAND);
    SetSizer(sizer);
    grid_->Bind(wxEVT_PG_CHANGING, &PanProperties::onChanging, this);
    grid_->Bind(wxEVT_SIZE, [this, least, rowHeight](wxSizeEvent& event) {
        event.Skip();
        if (describing_ || event.GetSize().x < least.x || event.GetSize().y < least.y)
            return;
        describing_ = true;
        // After the grid's own handler has taken this size.
        CallAfter([this, rowHeight] {
            grid_->SetWindowStyleFlag(grid_->GetWindowStyleFlag() | wxPG_DESCRIPTION);
            grid_->SetDescBoxHeight(kDescriptionRows * rowHeight);
        });
    });
    refresh_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { refreshModified(); });
    refresh_.Start(500);
    // A grid inside a manager takes no focus of its own: a click on a row would leave the keys, F1
    // among them, with whatever window had them. The click gives it the focus. (The grid's
    // always-allow-focus style would too, but it also takes the focus back from a window opened over
    // the frame, the Search dialog among them, whenever a value is refreshed.)
    grid_->GetGrid()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        grid_->GetGrid()->SetFocus();
        event.Skip();
    });
    PropertyGridKeys::watch(*grid_->GetGrid());
    bindHelpKey(*this, "Properties.html");
}

namespace {

// Whether two lists of rows differ in their values alone.
bool sameRowsBesideValues(const std::vector<PropertyRow>& a, const std::vector<PropertyRow>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PropertyRow& x, const PropertyRow& y) {
        return x.category == y.category && x.caption == y.caption && x.editable == y.editable &&
               x.descriptionId == y.descriptionId && x.description == y.description;
    });
}

} // namespace

void PanProperties::fill(const std::vector<PropertyRow>& rows) {
    filePath_.clear();
    modifiedRow_ = -1;
    // Another file, or the same one again, has the rows shown: only the values that differ change.
    // Building the grid anew on every editor activation costs more than the switch itself.
    if (!shownRows_.empty() && grid_->GetPageCount() > 0 && sameRowsBesideValues(rows, shownRows_)) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].category && rows[i].value != shownRows_[i].value)
                grid_->SetPropertyValue(wxString::Format("row%zu", i), wxString::FromUTF8(rows[i].value));
        }
        shownRows_ = rows;
        describeSelection();
        return;
    }
    shownRows_ = rows;
    grid_->Clear();
    grid_->AddPage();
    wxPGProperty* general = nullptr;
    int index = 0;
    for (const PropertyRow& row : rows) {
        const wxString name = wxString::Format("row%d", index++);
        wxPGProperty* made = nullptr;
        if (row.category) {
            made = grid_->Append(new wxPropertyCategory(wxString::FromUTF8(row.caption), name));
            if (general == nullptr)
                general = made;
        } else {
            made = grid_->Append(
                new wxStringProperty(wxString::FromUTF8(row.caption), name, wxString::FromUTF8(row.value)));
            if (!row.editable)
                grid_->SetPropertyReadOnly(made, true);
        }
        if (!row.description.empty())
            grid_->SetPropertyHelpString(made, wxString::FromUTF8(row.description));
    }
    grid_->ExpandAll();
    describeSelection();
    grid_->Refresh();
}

void PanProperties::describeSelection() {
    // Emptying the grid drops its selection without telling the description box, which would go on
    // telling a row that is gone.
    const wxPGProperty* selected = grid_->GetSelection();
    grid_->SetDescription(selected != nullptr ? selected->GetLabel() : wxString(),
                          selected != nullptr ? selected->GetHelpString() : wxString());
}

void PanProperties::showItemProperties() {
    showingDocument_ = false;
    const std::vector<PropertyRow> rows = propertiesOf(currentItem_, context_);
    fill(rows);
    if (dynamic_cast<const AdmFile*>(currentItem_) == nullptr)
        return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].category && rows[i].caption == "Modified") {
            filePath_ = currentItem_->getPath();
            modifiedRow_ = static_cast<int>(i);
            modifiedShown_ = rows[i].value;
        }
    }
}

void PanProperties::showDocumentProperties(const std::string& path) {
    showingDocument_ = true;
    fill(documentPropertiesOf(path));
}

void PanProperties::itemRemoved(const AdmBase& item) {
    for (const AdmBase* at = currentItem_; at != nullptr;) {
        if (at == &item) {
            currentItem_ = nullptr;
            if (!showingDocument_)
                showItemProperties();
            return;
        }
        const auto* custom = dynamic_cast<const AdmCustomFile*>(at);
        at = custom != nullptr ? custom->getParent() : nullptr;
    }
}

void PanProperties::refreshModified() {
    // Never under the user's edit of a value, nor while nobody sees the pane.
    if (modifiedRow_ < 0 || context_.documents == nullptr || !IsShownOnScreen() ||
        grid_->GetGrid()->IsEditorFocused())
        return;
    const DocumentHost::DocumentId document = context_.documents->findOpen(filePath_);
    const bool modified =
        document != 0 && context_.documents->isModified(document) && wxFileExists(filePath_);
    const std::string value = modified ? "Yes" : "No";
    if (value == modifiedShown_)
        return;
    modifiedShown_ = value;
    shownRows_[static_cast<std::size_t>(modifiedRow_)].value = value;
    grid_->SetPropertyValue(wxString::Format("row%d", modifiedRow_), wxString::FromUTF8(value));
}

void PanProperties::onChanging(wxPropertyGridEvent& event) {
    // The grid never takes the value itself: a rename that works refills it from the model. The
    // veto is no failure to show (the rename reports its own).
    event.SetValidationFailureBehavior(0);
    event.Veto();
    // The editor that lost its focus to the refusal's message commits the same text once more.
    if (renaming_ || showingDocument_ || currentItem_ == nullptr || event.GetProperty() == nullptr)
        return;
    const std::string caption = event.GetProperty()->GetLabel().utf8_string();
    const std::string value = event.GetValue().GetString().utf8_string();
    AdmBase* item = currentItem_;
    renaming_ = true;
    CallAfter([this, item, caption, value] {
        if (item != currentItem_) {
            renaming_ = false;
            return;
        }
        // The editor shows the item's name again before any refusal is told.
        grid_->GetGrid()->RefreshEditor();
        grid_->GetGrid()->EditorsValueWasNotModified();
        const bool renamed = renameFromProperty(*item, caption, value, prompter_);
        renaming_ = false;
        if (renamed)
            showItemProperties();
    });
}

} // namespace talvor
