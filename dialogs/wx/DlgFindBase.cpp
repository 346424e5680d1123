#include "dialogs/wx/DlgFindBase.h"

#include "core/ResourceStrings.h"
#include "dialogs/SearchDialogRules.h"
#include "dialogs/wx/DlgFindReplace.h"
#include "dialogs/wx/DlgFindSymbol.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"
#include "ui/wx/FocusChain.h"
#include "ui/wx/InitialFocus.h"
#include "ui/wx/LabelTies.h"

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace talvor {

DlgFindBase::DlgFindBase(wxWindow* parent, FindOptions& findOptions, SymbolSearchOptions& symbolOptions,
                         TargetProvider& targets, UserPrompter& prompter, SearchResultsModel& results,
                         platform::UiPoster* poster, FindDialogHost host)
    : ZemitDialog(parent, wxString::FromUTF8(loadResourceString(resources::IDS_SEARCH_33647)),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      findOptions_(findOptions), symbolOptions_(symbolOptions), host_(std::move(host)) {
    notebook_ = new wxNotebook(this, 253);
    findPage_ = new DlgFindReplace(*this, findOptions_, targets, prompter, results, poster);
    symbolPage_ = new DlgFindSymbol(*this, symbolOptions_, targets, prompter, results, poster);
    notebook_->AddPage(findPage_, wxString::FromUTF8(loadResourceString(resources::IDS_FIND_TEXT)), true);
    notebook_->AddPage(symbolPage_, wxString::FromUTF8(loadResourceString(resources::IDS_FIND_SYMBOL)),
                       false);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(notebook_, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    // Read by its tabs.
    AccessibleName::set(*notebook_, notebook_->GetPageText(0) + ", " + notebook_->GetPageText(1));
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &DlgFindBase::onPageChanging, this);
    notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &DlgFindBase::onPageChanged, this);
    Bind(wxEVT_CLOSE_WINDOW, &DlgFindBase::onClose, this);
    // Shown again after Cancel, Shift+Tab from the field still reaches the page tabs.
    FocusChain::keepTied(*this);
    setHelpTopic("FindText.html");
}

DlgFindBase::~DlgFindBase() = default;

void DlgFindBase::present(int page) {
    if (page >= 0 && page < static_cast<int>(notebook_->GetPageCount()) && page != notebook_->GetSelection())
        notebook_->ChangeSelection(static_cast<size_t>(page));
    CentreOnParent();
    // The page's field has the keys as the window shows, so no other control is read as focused on
    // the way; showPage focuses it again once it shows (a no-op then).
    if (!IsShown()) {
        wxWindow& field = notebook_->GetSelection() == 1 ? static_cast<wxWindow&>(symbolPage_->nameCombo())
                                                         : static_cast<wxWindow&>(findPage_->findCombo());
        InitialFocus::set(*this, field);
    }
    Show();
    Raise();
    showPage(-1);
    // The window holds its pages in one notebook: their labels are tied here, not by the show of a
    // window of several controls.
    CallAfter([this] { LabelTies::tie(*this); });
}

int DlgFindBase::selectedPage() const {
    return notebook_->GetSelection();
}

void DlgFindBase::showPage(int index) {
    if (index >= 0 && index != notebook_->GetSelection())
        notebook_->ChangeSelection(static_cast<size_t>(index));
    findPage_->writeControls();
    symbolPage_->writeControls();
    if (notebook_->GetSelection() == 1) {
        setHelpTopic("FindSymbol.html");
        symbolPage_->shown();
    } else {
        setHelpTopic("FindText.html");
        findPage_->shown();
    }
}

void DlgFindBase::cancel() {
    Hide();
}

void DlgFindBase::onClose(wxCloseEvent& event) {
    // Closing only hides: the dialog and its options stay for the next Find.
    if (event.CanVeto()) {
        event.Veto();
        cancel();
    } else {
        event.Skip();
    }
}

void DlgFindBase::onPageChanging(wxBookCtrlEvent& event) {
    const int leaving = event.GetOldSelection();
    if (leaving == 0)
        findPage_->readControls();
    else if (leaving == 1)
        symbolPage_->readControls();
    SearchDialogRules::carryText(leaving, findOptions_, symbolOptions_);
    event.Skip();
}

void DlgFindBase::onPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    showPage(-1);
}

void DlgFindBase::moveAwayFromSelection() {
    if (!host_.selectionScreenRect)
        return;
    const wxRect selection = host_.selectionScreenRect();
    const wxRect rect = GetScreenRect();
    if (selection.IsEmpty() || !rect.Intersects(selection))
        return;
    const int display = wxDisplay::GetFromWindow(this);
    const int screenWidth =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry().GetRight();
    int left = selection.GetRight() + 10;
    if (left + rect.width > screenWidth)
        left = selection.GetLeft() - 10 - rect.width;
    // The pointer stays where the user left it.
    Move(left, rect.y);
}

} // namespace talvor
