/*
 * Runs a profile list dialog whose model and actions come from the virtual methods of a derived
 * class. The constructor builds and places the controls and binds buttons, menu commands and list
 * events to the On... methods. These turn selected rows into model indexes and pass them to the
 * hooks. fillList reads rows() anew, applies the sort and stores each row's model index as its
 * item data, which the selection methods read back. Changes are marked in modified_, and OnClose
 * saves only when it is set.
 */
#include "dialogs/wx/ProfileListDialog.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/wx/CSeparator.h"

#include <wx/menu.h>

namespace talvor {

ProfileListDialog::ProfileListDialog(wxWindow* parent, const wxString& title,
                                     const std::vector<Column>& columns, bool multipleSelection,
                                     UserPrompter& prompter)
    : ZemitDialog(parent, title), prompter_(prompter) {
    list_ = new ZemitListCtrl(this, 1029,
                              wxLC_REPORT | wxBORDER_SUNKEN | (multipleSelection ? 0 : wxLC_SINGLE_SEL));
    list_->setOwner(this);
    add_ = new wxButton(this, 1024, wxString::FromUTF8(loadResourceString(resources::IDS_ADD)));
    edit_ = new wxButton(this, 1025, "Edit");
    delete_ = new wxButton(this, 1030, wxString::FromUTF8(loadResourceString(resources::IDS_DELETE_33412)));
    auto* separator = new CSeparator(this, 1183);
    close_ = new wxButton(this, wxID_CLOSE);
    setDefaultButton(close_);
    // Read by what it lists, also while it lists nothing.
    AccessibleName::set(*list_, title);
    setClientSizeDlu(300, 200);
    // Dialog units in a 300 by 200 client area: the list ends at 154, the buttons run from 158 to
    // 172, the separator sits at 176 and Close ends at 196. The list and Close share the right
    // edge at 296. The list has to be placed before the column loop below, which reads its client
    // width.
    placeControlDlu(list_, 4, 4, 292, 150, kKeepLeft | kKeepTop | kMoveRight | kMoveBottom);
    placeControlDlu(add_, 4, 158, 50, 14, kKeepLeft | kMoveBottom);
    placeControlDlu(edit_, 58, 158, 50, 14, kKeepLeft | kMoveBottom);
    placeControlDlu(delete_, 112, 158, 50, 14, kKeepLeft | kMoveBottom);
    placeControlDlu(separator, 0, 176, 300, 1, kKeepLeft | kMoveRight | kMoveBottom);
    placeControlDlu(close_, 246, 182, 50, 14, kMoveRight | kMoveBottom);
    int used = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A width of zero or less takes what the columns before it left over: with 500 pixels of
        // client width and 120 used, it gets 380. Columns after it are not counted, so such a
        // column belongs last.
        const int width = columns[i].width > 0 ? columns[i].width : list_->GetClientSize().x - used;
        if (columns[i].width <= 0)
            restWidthColumn_ = static_cast<int>(i);
        // Even when nothing is left over, a column gets 60 pixels, so it stays visible and its
        // header can be clicked.
        list_->AppendColumn(columns[i].title, wxLIST_FORMAT_LEFT, std::max(width, 60));
        used += std::max(width, 0);
    }

    add_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    edit_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); });
    delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    close_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); });
    // Escape and the close box close as Close does: every change stays.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
    SetEscapeId(wxID_CLOSE);
    list_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { sortByColumn(event.GetColumn()); });
    // Enter on a row edits it, as a double-click does, rather than pressing Close.
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnEdit(); });
    // A new selection can change whether Delete may run, so the button is checked again here. Skip
    // lets other handlers of the event still see it.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        updateDeleteButton();
        event.Skip();
    });
    // The menu commands are bound on the dialog itself, because the context menu pops up from the
    // dialog and sends its events there.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDuplicate(); }, windowIdOfCommand(kDuplicate));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnDelete(); }, windowIdOfCommand(kDelete));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSetDefault(); }, windowIdOfCommand(kSetDefault));
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            const std::vector<std::size_t> selected = selectedProfiles();
            event.Enable(!selected.empty() && canDelete(selected.front()));
        },
        windowIdOfCommand(kDelete));
}

// Rebuilds every row from rows(), so a caller must change the model first. The selection is lost
// with the old items; afterwards the bold row, if there is one, is selected, focused and scrolled
// into view. A caller that wants another row selected calls selectProfile after this, as
// sortByColumn and OnSetDefault do.
void ProfileListDialog::fillList() {
    const std::vector<Row> model = rows();
    list_->DeleteAllItems();
    // One sort text for each model row, in model order, so a position in this vector is also a
    // model index. A row with too few texts for the sorted column sorts as empty text.
    std::vector<std::string> sortTexts;
    for (const Row& row : model)
        sortTexts.push_back(sort_.column >= 0 && static_cast<std::size_t>(sort_.column) < row.texts.size()
                                ? row.texts[static_cast<std::size_t>(sort_.column)]
                                : std::string());
    // Maps row position to model index. Without a sorted column it stays the identity: 0, 1, 2.
    // With one, an order of 2, 0, 1 shows model entry 2 in the first row.
    std::vector<std::size_t> order(model.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (sort_.column >= 0)
        order = sortedRowOrder(sortTexts, sort_.ascending);
    wxFont bold = list_->GetFont();
    // 600 is the semi-bold weight, between normal at 400 and bold at 700.
    bold.SetNumericWeight(600);
    long boldRow = -1;
    for (std::size_t index : order) {
        const Row& row = model[index];
        const long item = list_->InsertItem(
            list_->GetItemCount(), wxString::FromUTF8(row.texts.empty() ? std::string() : row.texts[0]));
        for (std::size_t column = 1; column < row.texts.size(); ++column)
            list_->SetItem(item, static_cast<long>(column), wxString::FromUTF8(row.texts[column]));
        // The model index, not the row position, is stored. Every lookup from a row back to its
        // profile depends on it once the list is sorted.
        list_->SetItemData(item, static_cast<long>(index));
        if (row.bold) {
            list_->SetItemFont(item, bold);
            boldRow = item;
        }
    }
    if (boldRow >= 0) {
        list_->SetItemState(boldRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(boldRow);
    }
    updateDeleteButton();
}

// Updates the sort state before fillList, which reads it. The selection is read before the
// rebuild, as its rows are deleted there, and is put back afterwards in place of the bold row.
// Only the first of several selected profiles is selected again.
void ProfileListDialog::sortByColumn(int column) {
    sort_.click(column);
    list_->ShowSortIndicator(column, sort_.ascending);
    const std::vector<std::size_t> selected = selectedProfiles();
    fillList();
    if (!selected.empty())
        selectProfile(selected.front());
}

// Walks the selected rows from the top; starting at -1 includes row 0, and each further call looks
// below the item given. The result is in row order, so under a sort the indexes need not ascend.
std::vector<std::size_t> ProfileListDialog::selectedProfiles() const {
    std::vector<std::size_t> selected;
    for (long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(static_cast<std::size_t>(list_->GetItemData(item)));
    return selected;
}

// Prefers the focused row, since focus can rest on a row that is not selected, and falls back to
// the first selected one. Gives nullopt when there is neither, as in an empty list.
std::optional<std::size_t> ProfileListDialog::markedProfile() const {
    long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (item == -1)
        item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item == -1)
        return std::nullopt;
    return static_cast<std::size_t>(list_->GetItemData(item));
}

void ProfileListDialog::selectProfile(std::size_t index) {
    // Goes through all rows without stopping at the match, because the others must lose their
    // selection and focus. An index that no row carries therefore leaves nothing selected.
    for (long item = 0; item < list_->GetItemCount(); ++item) {
        const bool chosen = static_cast<std::size_t>(list_->GetItemData(item)) == index;
        list_->SetItemState(item, chosen ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (chosen)
            list_->EnsureVisible(item);
    }
    updateDeleteButton();
}

// Only calls the hook: refilling the list and calling setModified are left to the override. The
// same holds for editing, deleting and duplicating.
void ProfileListDialog::OnAdd() {
    addProfile();
}

void ProfileListDialog::OnEdit() {
    const std::vector<std::size_t> selected = selectedProfiles();
    if (!selected.empty())
        editProfile(selected.front());
}

// Passes all selected model indexes at once, in row order. Under a sort they may come as 2, 0, so
// an override that erases entries one by one has to order them first, or earlier removals shift
// the later indexes.
void ProfileListDialog::OnDelete() {
    const std::vector<std::size_t> selected = selectedProfiles();
    if (!selected.empty())
        deleteProfiles(selected);
}

void ProfileListDialog::OnDuplicate() {
    const std::vector<std::size_t> selected = selectedProfiles();
    if (!selected.empty())
        duplicateProfile(selected.front());
}

// Acts on the marked row rather than the first selected one. The model changes first, so that
// fillList draws the new default in bold; the index is then selected again and the list gets the
// focus back.
void ProfileListDialog::OnSetDefault() {
    if (const std::optional<std::size_t> marked = markedProfile()) {
        setDefaultProfile(*marked);
        setModified();
        fillList();
        selectProfile(*marked);
        list_->SetFocus();
    }
}

// Saves before the dialog ends, and only after a change. Clearing the flag keeps a second call
// from saving again. The result is wxID_OK however the dialog was closed, as there is no cancel.
void ProfileListDialog::OnClose() {
    if (modified_)
        saveProfiles();
    modified_ = false;
    endDialog(wxID_OK);
}

// The caller owns the returned menu and must delete it, as onListRightClick does.
wxMenu* ProfileListDialog::buildContextMenu() {
    auto* menu = new wxMenu;
    menu->Append(windowIdOfCommand(kDuplicate),
                 wxString::FromUTF8(loadResourceString(resources::IDS_DUPLICATE_34022)));
    menu->Append(windowIdOfCommand(kDelete),
                 wxString::FromUTF8(loadResourceString(resources::IDS_DELETE_33412)));
    menu->Append(windowIdOfCommand(kSetDefault),
                 wxString::FromUTF8(loadResourceString(resources::IDS_SET_AS_DEFAULT_34023)));
    // Set here, not left to an update event: a popup menu's updates need not reach the dialog.
    const std::vector<std::size_t> selected = selectedProfiles();
    menu->Enable(windowIdOfCommand(kDelete), !selected.empty() && canDelete(selected.front()));
    return menu;
}

void ProfileListDialog::showError(unsigned stringId, const std::string& insert) {
    prompter_.inform(formatResourceString(stringId, {insert}), PromptIcon::Error);
}

// Follows the first selected profile. With no selection the button keeps its last state, and
// OnEdit, OnDelete and OnDuplicate do nothing then.
void ProfileListDialog::updateDeleteButton() {
    const std::vector<std::size_t> selected = selectedProfiles();
    if (!selected.empty())
        delete_->Enable(canDelete(selected.front()));
}

void ProfileListDialog::onListDoubleClick() {
    OnEdit();
}

void ProfileListDialog::onListRightClick(unsigned, int x, int y) {
    wxMenu* menu = buildContextMenu();
    // The point is in the list's own client coordinates, below its header.
    const wxPoint at = ScreenToClient(list_->ClientToScreen(wxPoint(x, y)));
    // PopupMenu is called on the dialog and so takes the dialog's client coordinates. It returns
    // once the menu is dismissed, which is why the menu can be deleted right after.
    PopupMenu(menu, at);
    delete menu;
}

} // namespace talvor
