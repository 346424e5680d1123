/*
 * Shows a workspace's bookmarks in a grid beside a vertical toolbar and carries out the commands
 * on them. The BookmarkList held in list_ owns the order and the current bookmark, and the grid
 * mirrors it: list rows count from 1 and grid rows from 0, so list row 3 is grid row 2. Adding,
 * moving and walking rewrite the affected rows here, while deletions reach the grid through the
 * callback given to the list in setWorkspace(). Without a workspace list_ is null, the grid is
 * empty and most entry points return at once.
 */
#include "panes/wx/PanBookmark.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "platform/wx/ContextMenuKey.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/CommandArt.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/DocumentFocus.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/ResourceText.h"
#include "ui/wx/ToolBarKeys.h"

#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

namespace talvor {

namespace {

// The buttons from top to bottom, and also the commands whose state the update handler answers. A
// new entry needs a case in commandEnabled(), or its button stays disabled, and one in
// runCommand().
constexpr unsigned kToolbarCommands[] = {PanBookmark::kAdd,    PanBookmark::kPrevious, PanBookmark::kNext,
                                         PanBookmark::kMoveUp, PanBookmark::kMoveDown, PanBookmark::kDelete};

} // namespace

PanBookmark::PanBookmark(wxWindow* parent, OpenDocumentRegistry& documents,
                         std::function<void()> toggleInEditor)
    : wxPanel(parent, wxID_ANY), documents_(documents), toggleInEditor_(std::move(toggleInEditor)) {
    createToolbar();
    createGrid();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(toolbar_, 0, wxEXPAND);
    sizer->Add(grid_, 1, wxEXPAND);
    SetSizer(sizer);
    bindHelpKey(*this, "Bookmark.html");
}

PanBookmark::~PanBookmark() {
    // The rows go with the grid; the bookmarks stay with the workspace.
    list_.reset();
}

void PanBookmark::SetFocus() {
    grid_->SetFocus();
}

void PanBookmark::createToolbar() {
    toolbar_ = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxAUI_TB_VERTICAL | wxAUI_TB_DEFAULT_STYLE);
    for (unsigned command : kToolbarCommands)
        toolbar_->AddTool(CommandBars::windowId(command), resourceText(command), commandArt(command),
                          resourceText(command));
    toolbar_->Realize();
    AccessibleParts::nameToolBar(*toolbar_, resourceText(resources::IDS_BOOKMARKS));
    ToolBarKeys::watch(*toolbar_);
    // Tools carry window ids, so the id is turned back into a command before it is run.
    toolbar_->Bind(wxEVT_TOOL,
                   [this](wxCommandEvent& event) { runCommand(commandOfWindowId(event.GetId())); });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const unsigned command = commandOfWindowId(event.GetId());
        if (std::find(std::begin(kToolbarCommands), std::end(kToolbarCommands), command) ==
            std::end(kToolbarCommands)) {
            // Updates for other ids go on to the handlers further up, which would otherwise never
            // see them.
            event.Skip();
            return;
        }
        event.Enable(commandEnabled(command));
    });
}

void PanBookmark::createGrid() {
    grid_ = new wxGrid(this, kGridId, wxDefaultPosition, wxSize(50, 50), wxBORDER_SUNKEN | wxWANTS_CHARS);
    grid_->CreateGrid(0, 3, wxGrid::wxGridSelectRows);
    const unsigned titles[] = {resources::IDS_BOOKMARKS_33761, resources::IDS_FILE_LOCATION,
                               resources::IDS_LINE_NUMBER_33806};
    const int widths[] = {200, 600, 80};
    const wxFont labelFont = grid_->GetLabelFont();
    for (int column = 0; column < 3; ++column) {
        grid_->SetColLabelValue(column, resourceText(titles[column]));
        // Never narrower than its header: "Line Number" is wider than 80 pixels in most fonts.
        int titleWidth = 0;
        grid_->GetTextExtent(resourceText(titles[column]), &titleWidth, nullptr, nullptr, nullptr,
                             &labelFont);
        // The 16 pixels are room around the title: one that measures 90 pixels makes the last
        // column 106 wide instead of 80.
        grid_->SetColSize(column, std::max(widths[column], titleWidth + 16));
    }
    // The header in light grey; cells, the grid's ground and its lines white, so no line shows.
    grid_->SetLabelBackgroundColour(wxColour(0xEE, 0xEE, 0xEE));
    grid_->SetDefaultCellBackgroundColour(*wxWHITE);
    grid_->SetGridLineColour(*wxWHITE);
    grid_->SetBackgroundColour(*wxWHITE);
    grid_->SetRowLabelSize(0);
    grid_->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    // Editing is off except during a rename, so neither typing nor a click can open a cell editor;
    // startRename() switches it on and onEditorHidden() off.
    grid_->EnableEditing(false);
    AccessibleName::set(*grid_, "Bookmarks");
    AccessibleParts::readRowsWhole(*grid_);
    // The keys go to the grid's cell window: a focusable grid around it took them back at every Tab
    // that left the cells, once the pane is among the group's Tab stops.
    grid_->SetCanFocus(false);
    grid_->DisableDragRowSize();
    grid_->SetCellHighlightPenWidth(0);
    grid_->SetCellHighlightROPenWidth(0);
    // The two fonts differ in weight alone; writeRow() uses the bold one to mark the current
    // bookmark.
    normalFont_ = grid_->GetDefaultCellFont();
    normalFont_.SetWeight(wxFONTWEIGHT_NORMAL);
    boldFont_ = normalFont_;
    boldFont_.SetWeight(wxFONTWEIGHT_BOLD);

    // A list of bookmarks, not a sheet: Tab and Shift+Tab leave it, also when it is empty (the grid
    // keeps the keyboard then).
    grid_->Bind(wxEVT_GRID_TABBING, [this](wxGridEvent& event) {
        grid_->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                          : wxNavigationKeyEvent::IsForward);
    });
    // Escape gives the keys back to the document in front; with none, to the control after the list.
    // As in a list: Enter goes to the row's bookmark (as a double-click does), Home and End to the
    // first and last row.
    grid_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // While a name is being edited, Enter, Escape, Home and End belong to the editor, so they
        // are passed on untouched.
        if (event.GetModifiers() != wxMOD_NONE || grid_->IsCellEditControlShown()) {
            event.Skip();
            return;
        }
        // On an empty grid the cursor row is -1, and Enter falls through to the Skip() below.
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && grid_->GetGridCursorRow() >= 0) {
            activateRow(grid_->GetGridCursorRow() + 1);
            return;
        }
        if (key == WXK_HOME || key == WXK_END || key == WXK_NUMPAD_HOME || key == WXK_NUMPAD_END) {
            // On an empty grid this asks for row -1 or 0, and selectRow() returns before using
            // either.
            selectRow(key == WXK_HOME || key == WXK_NUMPAD_HOME ? 0 : grid_->GetNumberRows() - 1);
            return;
        }
        if (key != WXK_ESCAPE) {
            event.Skip();
            return;
        }
        DocumentFocus::giveBack(*grid_);
    });
    // A click below the last row (on an empty list, anywhere) gives it the keys as a click on a row does.
    grid_->GetGridWindow()->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Skipped first, so that the grid still handles the click itself.
        event.Skip();
        // The mouse position is relative to the visible part, while XYToCell() wants it relative
        // to the whole grid; without the conversion a scrolled list would test the wrong row.
        if (grid_->XYToCell(grid_->CalcUnscrolledPosition(event.GetPosition())) == wxGridNoCellCoords)
            grid_->GetGridWindow()->SetFocus();
    });
    grid_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& event) { activateRow(event.GetRow() + 1); });
    grid_->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &PanBookmark::onRightClick, this);
    // The menu key and Shift+F10 open the row's menu below its name.
    ContextMenuKey::watch(*grid_, [this] {
        const int gridRow = grid_->GetGridCursorRow();
        if (gridRow < 0)
            return;
        const wxRect cell = grid_->CellToRect(gridRow, 0);
        // The point lies one row height in from the cell's left edge, on its bottom line: a cell
        // at (0, 40) that is 20 high gives (20, 59). It is then corrected for scrolling and taken
        // through screen coordinates to this panel, which pops up the menu.
        const wxPoint below = grid_->GetGridWindow()->ClientToScreen(
            grid_->CalcScrolledPosition(wxPoint(cell.x + cell.height, cell.GetBottom())));
        showRowMenu(gridRow, ScreenToClient(below));
    });
    grid_->Bind(wxEVT_GRID_CELL_CHANGED, &PanBookmark::onCellChanged, this);
    grid_->Bind(wxEVT_GRID_EDITOR_HIDDEN, &PanBookmark::onEditorHidden, this);
}

void PanBookmark::setWorkspace(AdmWorkspace* workspace) {
    // Setting the same workspace again changes nothing, so the selection and the scroll position
    // survive.
    if (list_ != nullptr && &list_->workspace() == workspace)
        return;
    list_.reset();
    // deleteBookmarkAt(), deleteSelected() and deleteAllBookmarks() remove no grid row themselves
    // and rely on this callback. The row it gets is a list row, counted from 1.
    if (workspace != nullptr)
        list_ = std::make_unique<BookmarkList>(*workspace, [this](Bookmark& bookmark, int row) {
            // The marker and the row go before the bookmark does.
            documents_.hideBookmark(bookmark);
            if (row >= 1 && row <= grid_->GetNumberRows())
                grid_->DeleteRows(row - 1);
        });
    reloadRows();
}

// ---- rows ----

void PanBookmark::writeRow(int gridRow, const Bookmark& bookmark) {
    // Callers pass a list row minus 1, so a bookmark with list row 0 arrives as -1 and is dropped
    // here.
    if (gridRow < 0 || gridRow >= grid_->GetNumberRows())
        return;
    const bool current = list_ != nullptr && list_->current() == &bookmark;
    grid_->SetCellValue(gridRow, 0, wxString::FromUTF8(bookmark.name));
    grid_->SetCellValue(gridRow, 1, wxString::FromUTF8(bookmark.fileLocation));
    grid_->SetCellValue(gridRow, 2, wxString::Format("%d", bookmark.line));
    grid_->SetCellFont(gridRow, 0, current ? boldFont_ : normalFont_);
    // Leaves the name as the one cell that can be edited while a rename has editing switched on.
    grid_->SetReadOnly(gridRow, 1);
    grid_->SetReadOnly(gridRow, 2);
    grid_->RefreshBlock(gridRow, 0, gridRow, 2);
}

void PanBookmark::reloadRows() {
    // Holds back repainting until the function returns, so that the emptied grid is not seen in
    // between.
    wxGridUpdateLocker noRedraw(grid_);
    if (grid_->GetNumberRows() > 0)
        grid_->DeleteRows(0, grid_->GetNumberRows());
    if (list_ == nullptr)
        return;
    grid_->AppendRows(list_->rowCount());
    for (int row = 1; row <= list_->rowCount(); ++row)
        writeRow(row - 1, *list_->atRow(row));
}

void PanBookmark::updateBookmarkRow(const Bookmark& bookmark) {
    if (list_ != nullptr)
        writeRow(list_->rowOf(&bookmark) - 1, bookmark);
}

// Takes the row out of the grid but leaves the list alone. It finds the row through the list, so
// the bookmark must still be in it when this is called.
void PanBookmark::removeBookmarkRow(const Bookmark& bookmark) {
    if (list_ == nullptr)
        return;
    const int row = list_->rowOf(&bookmark);
    if (row >= 1 && row <= grid_->GetNumberRows())
        grid_->DeleteRows(row - 1);
}

void PanBookmark::selectRow(int gridRow) {
    // Only while the pane has the focus: an editor's Toggle Bookmark leaves the pane's selection.
    const wxWindow* focus = wxWindow::FindFocus();
    bool inPane = false;
    // The focus usually sits on a window deep inside the grid, so its chain of parents is searched
    // for this panel.
    for (const wxWindow* w = focus; w != nullptr; w = w->GetParent())
        inPane = inPane || w == this;
    if (!inPane || grid_->GetNumberRows() == 0)
        return;
    // A request past the end takes the last row: with 4 rows, 7 becomes 3.
    gridRow = std::clamp(gridRow, 0, grid_->GetNumberRows() - 1);
    grid_->SetGridCursor(gridRow, 0);
    grid_->SelectRow(gridRow);
    grid_->MakeCellVisible(gridRow, 0);
}

// Gives the lowest row on screen when several are selected (rows 1 and 3 give 3), or -1 for none.
// The result is a grid row, counted from 0.
int PanBookmark::selectedRow() const {
    wxArrayInt rows = grid_->GetSelectedRows();
    if (rows.empty())
        return -1;
    return *std::max_element(rows.begin(), rows.end());
}

// ---- what the editors ask ----

void PanBookmark::addBookmark(const std::string& path, int line) {
    if (list_ == nullptr)
        return;
    // Noted before add(), which may make the new bookmark the current one; the old row is then
    // rewritten to lose its bold name.
    Bookmark* previous = list_->current();
    Bookmark& added = list_->add(path, line);
    // The new row goes to the end of the grid, so the list has to add at its end too, or the two
    // would no longer match row for row.
    grid_->AppendRows(1);
    writeRow(grid_->GetNumberRows() - 1, added);
    if (previous != nullptr)
        updateBookmarkRow(*previous);
    documents_.showBookmark(added);
    selectRow(grid_->GetNumberRows() - 1);
}

void PanBookmark::deleteBookmarkAt(const std::string& path, int line) {
    if (list_ != nullptr)
        list_->deleteAt(path, line);
}

// ---- commands ----

void PanBookmark::gotoBookmark(const Bookmark& bookmark) {
    const DocumentHost::DocumentId id = documents_.open(bookmark.fileLocation, "", nullptr);
    if (id != 0)
        documents_.gotoLine(id, std::max(bookmark.line - 1, 0));
}

// The bold name moves in two steps: the old row is rewritten as soon as the list has moved on, the
// new one after the jump. The current bookmark is asked for again at the end, in case opening the
// document changed it.
void PanBookmark::walk(bool forward) {
    if (list_ == nullptr)
        return;
    Bookmark* previous = list_->current();
    Bookmark* now = forward ? list_->next() : list_->previous();
    if (now == nullptr)
        return;
    if (previous != nullptr)
        updateBookmarkRow(*previous);
    gotoBookmark(*now);
    if (Bookmark* still = list_->current())
        updateBookmarkRow(*still);
}

void PanBookmark::gotoNextBookmark() {
    walk(true);
}

void PanBookmark::gotoPreviousBookmark() {
    walk(false);
}

// Takes a list row, counted from 1, which is why the grid handlers add 1 to theirs. A row without
// a bookmark is ignored.
void PanBookmark::activateRow(int row) {
    if (list_ == nullptr)
        return;
    Bookmark* chosen = list_->atRow(row);
    if (chosen == nullptr)
        return;
    Bookmark* previous = list_->current();
    list_->select(chosen);
    if (previous != nullptr)
        updateBookmarkRow(*previous);
    gotoBookmark(*chosen);
    if (Bookmark* still = list_->current())
        updateBookmarkRow(*still);
}

void PanBookmark::deleteAllBookmarks() {
    if (list_ != nullptr)
        list_->removeAll();
}

void PanBookmark::deleteSelected() {
    if (list_ == nullptr)
        return;
    // Collected before anything is deleted, because the grid's own selection changes as the
    // callback removes rows.
    std::vector<int> rows;
    for (int gridRow : grid_->GetSelectedRows())
        rows.push_back(gridRow + 1);
    const int next = list_->deleteRows(rows);
    // deleteRows() answers with the list row to select next, and nothing is selected when that is
    // 0.
    if (next > 0)
        selectRow(next - 1);
}

void PanBookmark::move(bool up) {
    const int gridRow = selectedRow();
    if (list_ == nullptr || gridRow < 0)
        return;
    const int row = gridRow + 1;
    const int moved = up ? list_->moveUp(row) : list_->moveDown(row);
    // 0 means that the bookmark could not move.
    if (moved == 0)
        return;
    // The two bookmarks have changed places, so both rows are written anew: moving list row 3 up
    // gives 2, and grid rows 2 and 1 are rewritten.
    writeRow(row - 1, *list_->atRow(row));
    writeRow(moved - 1, *list_->atRow(moved));
    // The selection follows the bookmark, so that repeated presses of the button keep moving the
    // same one.
    grid_->ClearSelection();
    grid_->SetGridCursor(moved - 1, 0);
    grid_->SelectRow(moved - 1);
}

bool PanBookmark::commandEnabled(unsigned command) const {
    const bool rows = list_ != nullptr && list_->rowCount() > 0;
    switch (command) {
    case kAdd:
        // Adding goes through the editor's toggle, so it needs that function as well as a
        // workspace.
        return list_ != nullptr && toggleInEditor_ != nullptr;
    case kPrevious:
    case kNext:
        return rows;
    case kMoveUp:
    case kMoveDown:
    case kDelete:
    case kRename:
        return rows && selectedRow() >= 0;
    default:
        return false;
    }
}

// The result tells whether the command is one of this pane's, not whether it had an effect.
bool PanBookmark::runCommand(unsigned command) {
    switch (command) {
    case kAdd:
        if (toggleInEditor_)
            toggleInEditor_();
        return true;
    case kPrevious:
        gotoPreviousBookmark();
        return true;
    case kNext:
        gotoNextBookmark();
        return true;
    case kMoveUp:
        move(true);
        return true;
    case kMoveDown:
        move(false);
        return true;
    case kDelete:
        deleteSelected();
        return true;
    case kRename:
        // Without a selection this passes row 0, and startRename() ignores a row that has no
        // bookmark.
        startRename(selectedRow() + 1);
        return true;
    default:
        return false;
    }
}

// ---- renaming ----

void PanBookmark::startRename(int row) {
    if (list_ == nullptr || list_->atRow(row) == nullptr)
        return;
    // The order matters: the edit control opens only in a grid that allows editing, and it opens
    // at the cursor's cell.
    grid_->EnableEditing(true);
    grid_->SetGridCursor(row - 1, 0);
    grid_->MakeCellVisible(row - 1, 0);
    grid_->EnableCellEditControl(true);
}

void PanBookmark::onRightClick(wxGridEvent& event) {
    showRowMenu(event.GetRow(), wxDefaultPosition);
}

void PanBookmark::showRowMenu(int gridRow, const wxPoint& at) {
    // The row is a grid row here, and one without a bookmark gets no menu.
    if (list_ == nullptr || list_->atRow(gridRow + 1) == nullptr)
        return;
    // Cursor and selection move to the row first, so that the user sees which bookmark the menu is
    // for.
    grid_->SetGridCursor(gridRow, 0);
    grid_->SelectRow(gridRow);
    wxMenu menu;
    menu.Append(CommandBars::windowId(kRename), resourceText(resources::IDS_RENAME_33424));
    // The call returns once the menu has closed. With wxDefaultPosition, as a right click passes,
    // the menu opens at the mouse.
    if (GetPopupMenuSelectionFromUser(menu, at) == CommandBars::windowId(kRename))
        startRename(gridRow + 1);
}

void PanBookmark::onCellChanged(wxGridEvent& event) {
    Bookmark* renamed = list_ != nullptr ? list_->atRow(event.GetRow() + 1) : nullptr;
    if (renamed != nullptr && event.GetCol() == 0) {
        const std::string name = grid_->GetCellValue(event.GetRow(), 0).utf8_string();
        // An emptied name keeps the old one: a row without a name cannot be told apart.
        if (name.find_first_not_of(" \t") != std::string::npos) {
            renamed->name = name;
        }
        // Puts the stored name back into the cell, which matters when a blank entry was refused.
        writeRow(event.GetRow(), *renamed);
    }
    event.Skip();
}

void PanBookmark::onEditorHidden(wxGridEvent& event) {
    // The edit has ended (accepted or escaped): the grid is read-only again, and its edit control
    // goes. Kept hidden, the grid's scrolling would still move it, which the toolkit refuses with a
    // critical warning; the next edit makes it again.
    CallAfter([this, row = event.GetRow(), column = event.GetCol()] {
        grid_->EnableEditing(false);
        // This runs later, from the event loop, and rows may have been deleted by then, so the
        // position is checked again.
        if (row < 0 || row >= grid_->GetNumberRows() || column < 0 || column >= grid_->GetNumberCols())
            return;
        wxGridCellEditor* editor = grid_->GetCellEditor(row, column);
        editor->Destroy();
        // GetCellEditor() hands out a counted reference that has to be released; Destroy() has
        // removed just the control, not the editor object.
        editor->DecRef();
    });
    event.Skip();
}

} // namespace talvor
