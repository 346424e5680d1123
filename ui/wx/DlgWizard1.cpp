/*
 * Builds a wizard frame and turns its pages. The constructor lays out the header band, a hidden
 * placeholder for the page area and the button row. Pages join through addPage, which hides them,
 * so nothing is seen until showCurrentPage runs. Back and Next only move current_ within the list
 * and then call showCurrentPage, which brings page, header texts and buttons in line with that
 * index.
 */
#include "ui/wx/DlgWizard1.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "ui/WizardButtonState.h"

#include <algorithm>

namespace talvor {

namespace {

constexpr unsigned kBackLabel = resources::IDS_BACK;
constexpr unsigned kNextLabel = resources::IDS_NEXT;

} // namespace

DlgWizard1::DlgWizard1(wxWindow* parent, const wxString& title) : ZemitDialog(parent, title) {
    // A plain window, not a panel: it holds only texts and a picture, and a panel with nothing to
    // focus is a Tab stop of its own.
    header_ = new wxWindow(this, 1087);
    header_->SetBackgroundColour(*wxWHITE);
    header_->DisableFocusFromKeyboard();
    // Title, subtitle and picture live on the band (at its origin, so the frame's rectangles hold)
    // and take its white.
    title_ =
        new wxStaticText(header_, 1099, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    subtitle_ =
        new wxStaticText(header_, 1100, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    picture_ = new wxStaticBitmap(header_, 1245, wxBitmapBundle());
    title_->SetFont(title_->GetFont().Bold());
    headerSeparator_ = new CSeparator(this, 1088);
    // Stays hidden for good: it is only a placeholder whose anchor record gives the pages their
    // rectangle.
    pageArea_ = new wxWindow(this, 1084);
    pageArea_->Hide();
    bottomSeparator_ = new CSeparator(this, 212);
    back_ = new wxButton(this, kBackId, "< " + wxString::FromUTF8(loadResourceString(kBackLabel)));
    next_ = new wxButton(this, kNextId, wxString::FromUTF8(loadResourceString(kNextLabel)) + " >");
    ok_ = new wxButton(this, wxID_OK);
    cancel_ = new wxButton(this, wxID_CANCEL);

    setClientSizeDlu(300, 200);
    // The last argument is a sum of anchored sides: 1 left, 2 top, 4 right, 8 bottom. So 7 keeps
    // the band at the top and stretches it sideways, 15 stretches both ways, and 12 holds a button
    // in the bottom right corner. The rows must meet: the page area runs from 40 to 40 + 136 =
    // 176, where the bottom separator starts.
    placeControlDlu(header_, 0, 0, 300, 40, 7);
    placeControlDlu(title_, 4, 4, 200, 8, 7);
    placeControlDlu(subtitle_, 4, 16, 200, 16, 7);
    placeControlDlu(picture_, 240, 0, 60, 39, 6);
    placeControlDlu(headerSeparator_, 0, 39, 300, 1, 7);
    placeControlDlu(pageArea_, 0, 40, 300, 136, 15);
    placeControlDlu(bottomSeparator_, 0, 176, 300, 1, 13);
    placeControlDlu(cancel_, 246, 182, 50, 14, 12);
    placeControlDlu(ok_, 192, 182, 50, 14, 12);
    placeControlDlu(next_, 138, 182, 50, 14, 12);
    placeControlDlu(back_, 84, 182, 50, 14, 12);

    back_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { previousPage(); });
    next_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { nextPage(); });
}

// Returned by value, so it stays valid while placing pages adds records to the layout. Empty when
// the placeholder has no record.
wxRect DlgWizard1::pageArea() const {
    const UiRect* rect = anchorLayout().recordOf(pageArea_);
    return rect != nullptr ? wxRect(rect->left, rect->top, rect->width(), rect->height()) : wxRect();
}

void DlgWizard1::addPage(DlgWizardPane* page) {
    if (page == nullptr)
        return;
    pages_.push_back(page);
    page->setOwnerFrame(this);
    wxRect area = pageArea();
    anchorLayout().place(page, UiRect::fromSize(area.x, area.y, area.width, area.height), 15);
    page->Hide();
}

// Only the list entry goes. An unlisted page changes nothing, and header and buttons keep their
// state until showCurrentPage runs again.
void DlgWizard1::removePage(DlgWizardPane* page) {
    auto found = std::find(pages_.begin(), pages_.end(), page);
    if (found != pages_.end())
        pages_.erase(found);
}

void DlgWizard1::showCurrentPage() {
    int count = static_cast<int>(pages_.size());
    DlgWizardPane* shown = nullptr;
    // With no pages this is 0 < 0: the header is left as it is, but the buttons below are still
    // updated.
    if (current_ < count) {
        wxRect area = pageArea();
        UiRect rect = UiRect::fromSize(area.x, area.y, area.width, area.height);
        for (DlgWizardPane* page : pages_) {
            anchorLayout().place(page, rect, 15);
            page->Hide();
        }
        shown = pages_[current_];
        shown->Show();
        title_->SetLabel(shown->caption());
        subtitle_->SetLabel(shown->getDescription());
    }
    WizardButtonState state = WizardButtonState::of(current_, count);
    back_->Enable(state.backEnabled);
    next_->Enable(state.nextEnabled);
    setDefaultButton(state.okIsDefault ? ok_ : next_);
    back_->Show(state.backShown);
    next_->Show(state.nextShown);
    // Focus moves last, when the page is visible and the buttons have settled, because a click on
    // Back or Next can leave it on a button that is now disabled or hidden.
    if (shown != nullptr)
        shown->SetFocus();
}

// Lasts until the next showCurrentPage, which writes the page's description over it.
void DlgWizard1::setSubtitle(const wxString& text) {
    subtitle_->SetLabel(text);
}

void DlgWizard1::setPicture(const wxBitmapBundle& picture) {
    picture_->SetBitmap(picture);
}

// The cast comes before the subtraction so that an empty list gives -1 and not a huge unsigned
// number. With three pages current_ stops at 2.
void DlgWizard1::nextPage() {
    if (current_ < static_cast<int>(pages_.size()) - 1) {
        ++current_;
        showCurrentPage();
    }
}

void DlgWizard1::previousPage() {
    if (current_ > 0) {
        --current_;
        showCurrentPage();
    }
}

// The shown page answers first; the dialog's own help serves when current_ names no page.
bool DlgWizard1::showHelp() {
    if (current_ >= 0 && current_ < static_cast<int>(pages_.size()) && pages_[current_] != nullptr)
        return pages_[current_]->showHelp();
    return ZemitDialog::showHelp();
}

} // namespace talvor
