#pragma once

#include "editors/EditorPaneLinks.h"
#include "editors/OpenDocumentRegistry.h"
#include "panes/BookmarkList.h"
#include "resources/CommandId.h"

#include <wx/aui/auibar.h>
#include <wx/grid.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>

// The bookmark pane: a vertical toolbar beside a grid of the workspace's bookmarks (name, file,
// line; the current one's name in bold). The one place bookmarks are made and deleted: it keeps the
// workspace's list, the grid rows and the editors' markers in step. Grid row r shows list row r + 1.
namespace talvor {

class PanBookmark : public wxPanel, public EditorPaneLinks {
public:
    static constexpr int kGridId = 1357;
    // The pane's commands (the toolbar in this order, then Rename of the popup).
    static constexpr unsigned kAdd = resources::kCmdBookmarkAdd;
    static constexpr unsigned kPrevious = resources::kCmdBookmarkPrevious;
    static constexpr unsigned kNext = resources::kCmdBookmarkNext;
    static constexpr unsigned kMoveUp = resources::kCmdBookmarkMoveUp;
    static constexpr unsigned kMoveDown = resources::kCmdBookmarkMoveDown;
    static constexpr unsigned kDelete = resources::kCmdBookmarkDelete;
    static constexpr unsigned kRename = resources::kCmdBookmarkRename;

    // toggleInEditor runs Toggle Bookmark in the active editor (the Add button).
    PanBookmark(wxWindow* parent, OpenDocumentRegistry& documents, std::function<void()> toggleInEditor);
    ~PanBookmark() override;
    // The keys go to the rows, past the tool bar beside them.
    void SetFocus() override;

    // The workspace whose bookmarks are listed (rows rebuilt); nullptr empties the grid and leaves
    // the bookmarks to the workspace, which stores them.
    void setWorkspace(AdmWorkspace* workspace);
    BookmarkList* list() const { return list_.get(); }
    wxGrid& grid() const { return *grid_; }
    wxAuiToolBar& toolbar() const { return *toolbar_; }

    // ---- EditorPaneLinks ----
    void addBookmark(const std::string& path, int line) override;
    void deleteBookmarkAt(const std::string& path, int line) override;
    void updateBookmarkRow(const Bookmark& bookmark) override;
    void removeBookmarkRow(const Bookmark& bookmark) override;

    void reloadRows();
    void gotoNextBookmark();
    void gotoPreviousBookmark();
    void deleteAllBookmarks();
    // The pane's commands by id; false for one it does not have.
    bool runCommand(unsigned command);
    bool commandEnabled(unsigned command) const;
    // Makes the row's bookmark current and opens its file at its line (a double-click).
    void activateRow(int row);
    // In-place editing of the row's name.
    void startRename(int row);
    // The grid row (from 0) selected last, -1 for none.
    int selectedRow() const;

private:
    void createGrid();
    void createToolbar();
    void writeRow(int gridRow, const Bookmark& bookmark);
    void selectRow(int gridRow);
    void gotoBookmark(const Bookmark& bookmark);
    void walk(bool forward);
    void deleteSelected();
    void move(bool up);
    void onRightClick(wxGridEvent& event);
    // The row's menu (Rename) at `at` in this pane, or at the pointer.
    void showRowMenu(int gridRow, const wxPoint& at);
    void onCellChanged(wxGridEvent& event);
    void onEditorHidden(wxGridEvent& event);

    OpenDocumentRegistry& documents_;
    std::function<void()> toggleInEditor_;
    wxAuiToolBar* toolbar_ = nullptr;
    wxGrid* grid_ = nullptr;
    std::unique_ptr<BookmarkList> list_;
    wxFont normalFont_;
    wxFont boldFont_;
};

} // namespace talvor
