/*
 * Builds a page with a path list on the left and a column of buttons on the right that act
 * directly on that list. The list holds the entries, so the page keeps no copy of them. Derived
 * pages add their own buttons through placeButton.
 */
#include "dialogs/wx/ProjectPathListPage.h"

namespace talvor {

namespace {

constexpr int kAllSides = 15;
constexpr int kRight = 6;

} // namespace

ProjectPathListPage::ProjectPathListPage(wxWindow* parent, const Ids& ids, PathListMode mode,
                                         std::string defaultFolder, UserPrompter& prompter)
    : DlgWizardPane(parent), defaultFolder_(std::move(defaultFolder)), prompter_(prompter) {
    setClientSizeDlu(300, 200);
    list_ = new ZemitListBox(this, ids.list, mode);
    // Uses the member, because the parameter was moved from in the initializer list.
    list_->setDefaultFolder(defaultFolder_);
    // The list gets a pointer to the caller's prompter, which the page holds by reference, so the
    // prompter must outlive both.
    list_->setPrompter(&prompter_);
    list_->setContextMenuEnabled(true);
    placeControlDlu(list_, 4, 4, 236, 192, kAllSides);
    add_ = new wxButton(this, ids.add, "Add");
    placeButton(add_, 0);
    auto* exclude = new wxButton(this, ids.exclude, "Exclude");
    auto* up = new wxButton(this, ids.up, "Up");
    auto* down = new wxButton(this, ids.down, "Down");
    auto* newEntry = new wxButton(this, ids.newEntry, "New");
    // Rows 0 and 2 to 5 are taken here; row 1, at 22 dialog units, stays free for a derived page.
    placeButton(exclude, 2);
    placeButton(up, 3);
    placeButton(down, 4);
    placeButton(newEntry, 5);
    exclude->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->deleteSelection(); });
    up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->moveSelectionUp(); });
    down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->moveSelectionDown(); });
    // mode is captured by value because the handler outlives the constructor. defaultFolder_ is
    // read at the click, so a folder set later through setDefaultFolder is used.
    newEntry->Bind(wxEVT_BUTTON, [this, mode](wxCommandEvent&) {
        list_->SetSelection(wxNOT_FOUND);
        list_->addItemAndEdit(defaultFolder_, mode);
    });
    list_->enableItemTips();
    // The list has its own menu; a request that reaches the page itself is not one.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

// Rows are 18 units apart and a button is 14 high, which leaves a gap of 4: row 3 starts at 58.
void ProjectPathListPage::placeButton(wxButton* button, int row) {
    placeControlDlu(button, 246, 4 + row * 18, 50, 14, kRight);
}

void ProjectPathListPage::clearList() {
    // Runs from the back so that a removal never shifts an index still to come. An empty list
    // starts at -1 and skips the loop.
    for (int i = static_cast<int>(list_->items().size()) - 1; i >= 0; --i)
        list_->removeItem(i);
}

} // namespace talvor
