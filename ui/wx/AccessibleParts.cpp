#include "ui/wx/AccessibleParts.h"

#include "editing/wx/EditorControl.h"
#include "ui/wx/LinkHtmlWindow.h"
#include "ui/wx/ToolBarArt.h"
#include "ui/wx/ZemitListBox.h"

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/vlbox.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace talvor {

namespace {

// Tabs and list rows are keyed by their index + 1; a key past the end is gone.
AccessibleParts::Key keyOfIndex(long index) {
    return static_cast<AccessibleParts::Key>(index) + 1;
}

long indexOfKey(AccessibleParts::Key key) {
    return static_cast<long>(key) - 1;
}

// Whether the keyboard is in the window (a generic list holds it in its inner window): only then is
// its current part the focused one.
bool holdsFocus(const wxWindow* window) {
    for (const wxWindow* at = wxWindow::FindFocus(); at != nullptr; at = at->GetParent()) {
        if (at == window)
            return true;
        if (at->IsTopLevel())
            return false;
    }
    return false;
}

// What a window was told of how it is read (nameWindow, markChecks), kept as its client object: one
// record, so a tree can be both named and checkable.
struct ReadingTraits : wxClientData {
    wxString name;
    // The item states whose images are a check box, set and clear; -1 where none are.
    int checked = -1;
    int cleared = -1;
    // Rows of cells read whole: each later cell after its column's heading.
    bool wholeRows = false;
};

ReadingTraits& readingTraitsOf(wxWindow& window) {
    if (auto* traits = dynamic_cast<ReadingTraits*>(window.GetClientObject()))
        return *traits;
    auto* made = new ReadingTraits;
    window.SetClientObject(made);
    return *made;
}

wxString givenName(const wxWindow& window) {
    const auto* given = dynamic_cast<const ReadingTraits*>(window.GetClientObject());
    return given != nullptr ? given->name : wxString();
}

bool readsRowsWhole(const wxWindow& window) {
    const auto* given = dynamic_cast<const ReadingTraits*>(window.GetClientObject());
    return given != nullptr && given->wholeRows;
}

// Parts that are rows or tabs of one level, keyed by their index + 1.
class IndexedParts : public AccessibleParts {
public:
    int count(Key parent) const override { return parent == 0 ? rows() : 0; }
    Key child(Key parent, int index) const override { return parent == 0 ? keyOfIndex(index) : 0; }
    bool exists(Key key) const override { return key != 0 && indexOfKey(key) < rows(); }
    Key parentOf(Key) const override { return 0; }

protected:
    virtual int rows() const = 0;
};

class TabParts : public IndexedParts {
public:
    explicit TabParts(wxAuiTabCtrl* strip) : strip_(strip) {}

    wxWindow* window() const override { return strip_; }
    Kind kind() const override { return Kind::Tabs; }
    // A strip is read by the tabs it holds, so that a reader tells one strip from another.
    wxString name() const override {
        wxString tabs;
        for (size_t i = 0; i < strip_->GetPageCount(); ++i)
            tabs << (i == 0 ? "" : ", ") << strip_->GetPage(i).caption;
        return tabs;
    }
    int rows() const override { return static_cast<int>(strip_->GetPageCount()); }
    Key current() const override {
        const int active = strip_->GetActivePage();
        return active >= 0 && active < rows() ? keyOfIndex(active) : 0;
    }

    Part describe(Key key) const override {
        Part part;
        const wxAuiNotebookPage& page = strip_->GetPage(static_cast<size_t>(indexOfKey(key)));
        part.name = page.caption;
        part.description = page.tooltip;
        part.selected = page.active;
        if (drawn(static_cast<size_t>(indexOfKey(key))))
            part.rect = page.rect;
        return part;
    }

private:
    // A strip too narrow for its tabs draws them side by side from its offset until its room ends;
    // a tab not drawn keeps the place it had when it last was, so that place tells nothing.
    bool drawn(size_t index) const {
        const size_t offset = strip_->GetTabOffset();
        if (index < offset)
            return false;
        const wxRect room(strip_->GetClientSize());
        for (size_t at = offset;; ++at) {
            const wxRect& place = strip_->GetPage(at).rect;
            if (place.IsEmpty() || !place.Intersects(room))
                return false;
            if (at > offset) {
                const wxRect& before = strip_->GetPage(at - 1).rect;
                if (std::abs(place.x - before.GetRight() - 1) > 2)
                    return false;
            }
            if (at == index)
                return true;
        }
    }

    wxAuiTabCtrl* strip_;
};

class TreeParts : public AccessibleParts {
public:
    explicit TreeParts(wxTreeCtrl* tree) : tree_(tree), known_(std::make_shared<std::unordered_set<Key>>()) {
        // Items are keyed by their identity; a deleted item's key must never be used again.
        tree_->Bind(wxEVT_TREE_DELETE_ITEM, [known = known_](wxTreeEvent& event) {
            known->erase(reinterpret_cast<Key>(event.GetItem().GetID()));
            event.Skip();
        });
    }

    wxWindow* window() const override { return tree_; }
    Kind kind() const override { return Kind::Tree; }
    wxString name() const override { return givenName(*tree_); }

    // At the top: the root's children when the root is hidden, else the root alone. Below: the
    // children of an expanded item.
    int count(Key parent) const override {
        const wxTreeItemId root = tree_->GetRootItem();
        if (parent == 0) {
            if (!root.IsOk())
                return 0;
            return hiddenRoot() ? static_cast<int>(tree_->GetChildrenCount(root, false)) : 1;
        }
        const wxTreeItemId item = itemOf(parent);
        return tree_->IsExpanded(item) ? static_cast<int>(tree_->GetChildrenCount(item, false)) : 0;
    }

    Key child(Key parent, int index) const override {
        const wxTreeItemId root = tree_->GetRootItem();
        if (!root.IsOk())
            return 0;
        if (parent == 0 && !hiddenRoot())
            return index == 0 ? known(root) : 0;
        const wxTreeItemId item = parent == 0 ? root : itemOf(parent);
        wxTreeItemIdValue cookie;
        wxTreeItemId at = tree_->GetFirstChild(item, cookie);
        for (int i = 0; at.IsOk() && i < index; ++i)
            at = tree_->GetNextChild(item, cookie);
        return at.IsOk() ? known(at) : 0;
    }

    bool exists(Key key) const override { return key != 0 && known_->count(key) != 0; }

    Key parentOf(Key key) const override {
        const wxTreeItemId parent = tree_->GetItemParent(itemOf(key));
        if (!parent.IsOk() || (hiddenRoot() && parent == tree_->GetRootItem()))
            return 0;
        return known(parent);
    }

    Part describe(Key key) const override {
        Part part;
        const wxTreeItemId item = itemOf(key);
        part.name = tree_->GetItemText(item);
        part.selected = tree_->IsSelected(item);
        part.expandable = tree_->ItemHasChildren(item);
        part.expanded = part.expandable && tree_->IsExpanded(item);
        part.focused = tree_->GetFocusedItem() == item && holdsFocus(tree_);
        if (const auto* checks = dynamic_cast<const ReadingTraits*>(tree_->GetClientObject());
            checks != nullptr && checks->checked >= 0) {
            const int state = tree_->GetItemState(item);
            part.checkable = state == checks->checked || state == checks->cleared;
            part.checked = state == checks->checked;
        }
        wxRect rect;
        if (tree_->IsVisible(item) && tree_->GetBoundingRect(item, rect, true) &&
            rect.Intersects(wxRect(tree_->GetClientSize())))
            part.rect = rect;
        return part;
    }

    Key current() const override {
        // A hidden root is no row: the keys are on none then.
        const wxTreeItemId item = tree_->GetFocusedItem();
        return item.IsOk() && !(hiddenRoot() && item == tree_->GetRootItem()) ? known(item) : 0;
    }

private:
    bool hiddenRoot() const { return tree_->HasFlag(wxTR_HIDE_ROOT); }
    static wxTreeItemId itemOf(Key key) { return wxTreeItemId(reinterpret_cast<void*>(key)); }
    Key known(const wxTreeItemId& item) const {
        const Key key = reinterpret_cast<Key>(item.GetID());
        known_->insert(key);
        return key;
    }

    wxTreeCtrl* tree_;
    std::shared_ptr<std::unordered_set<Key>> known_;
};

// Rows of cells: the first cell names the row, the others, as a person reads the row, describe it.
class CellRowParts : public IndexedParts {
public:
    Kind kind() const override { return Kind::List; }

    Part describe(Key key) const override {
        Part part;
        const long row = indexOfKey(key);
        part.name = cell(row, 0);
        const bool whole = readsRowsWhole(*window());
        for (int column = 1; column < columns(); ++column) {
            if (column > 1)
                part.description += '\t';
            const wxString value = cell(row, column);
            part.description += value;
            // A reader reads the row's name alone: where the row is more than its first cell (a
            // bookmark's file and line, a property's value), the name holds all of it.
            if (whole && !value.empty()) {
                const wxString title = heading(column);
                part.name << (title.empty() && column == 1 ? ": " : ", ") << title
                          << (title.empty() ? "" : " ") << value;
            }
        }
        describeRow(row, part);
        return part;
    }

protected:
    virtual int columns() const = 0;
    virtual wxString cell(long row, int column) const = 0;
    // The column's heading as the window shows it; empty where it shows none.
    virtual wxString heading(int column) const {
        (void)column;
        return {};
    }
    // The row's states and where it is drawn.
    virtual void describeRow(long row, Part& part) const = 0;
};

class ListParts : public CellRowParts {
public:
    explicit ListParts(wxListCtrl* list) : list_(list) {}

    wxWindow* window() const override { return list_; }
    int rows() const override { return list_->GetItemCount(); }
    Key current() const override {
        const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        return row >= 0 ? keyOfIndex(row) : 0;
    }

protected:
    int columns() const override { return list_->GetColumnCount(); }
    wxString cell(long row, int column) const override { return list_->GetItemText(row, column); }
    wxString heading(int column) const override {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        return list_->GetColumn(column, item) ? item.GetText() : wxString();
    }
    void describeRow(long row, Part& part) const override {
        part.selected = list_->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        part.focused = list_->GetItemState(row, wxLIST_STATE_FOCUSED) != 0 && holdsFocus(list_);
        wxRect rect;
        if (list_->GetItemRect(row, rect) && rect.Intersects(wxRect(list_->GetClientSize())))
            part.rect = rect;
    }

private:
    wxListCtrl* list_;
};

class GridParts : public CellRowParts {
public:
    explicit GridParts(wxGrid* grid) : grid_(grid) {}

    wxWindow* window() const override { return grid_; }
    int rows() const override { return grid_->GetNumberRows(); }
    Key current() const override {
        const int row = grid_->GetGridCursorRow();
        return row >= 0 && row < rows() ? keyOfIndex(row) : 0;
    }

protected:
    int columns() const override { return grid_->GetNumberCols(); }
    wxString cell(long row, int column) const override {
        return grid_->GetCellValue(static_cast<int>(row), column);
    }
    wxString heading(int column) const override {
        return grid_->GetColLabelSize() > 0 ? grid_->GetColLabelValue(column) : wxString();
    }
    void describeRow(long row, Part& part) const override {
        const int at = static_cast<int>(row);
        part.selected = grid_->IsInSelection(at, 0) || grid_->GetGridCursorRow() == at;
        part.focused = grid_->GetGridCursorRow() == at && holdsFocus(grid_);
        part.bold = grid_->GetCellFont(at, 0).GetWeight() >= wxFONTWEIGHT_BOLD;
        // Cells are placed in the scrolled cell window, which sits beside the labels.
        wxRect rect = grid_->CellToRect(at, 0);
        if (columns() > 1)
            rect.Union(grid_->CellToRect(at, columns() - 1));
        rect.SetPosition(grid_->CalcScrolledPosition(rect.GetPosition()) +
                         grid_->GetGridWindow()->GetPosition());
        if (rect.Intersects(wxRect(grid_->GetClientSize())))
            part.rect = rect;
    }

private:
    wxGrid* grid_;
};

// The properties a person sees (collapsed categories hide theirs): a category names its row alone.
class PropertyRowParts : public CellRowParts {
public:
    explicit PropertyRowParts(wxPropertyGrid* grid) : grid_(grid) {}

    wxWindow* window() const override { return grid_; }
    wxString name() const override { return givenName(*grid_); }
    int rows() const override {
        int count = 0;
        for (auto it = grid_->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
            ++count;
        return count;
    }
    Key current() const override {
        long row = 0;
        for (auto it = grid_->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it, ++row) {
            if (*it == grid_->GetSelection())
                return keyOfIndex(row);
        }
        return 0;
    }

protected:
    int columns() const override { return 2; }
    wxString cell(long row, int column) const override {
        const wxPGProperty* property = at(row);
        if (property == nullptr)
            return {};
        if (column == 0)
            return property->GetLabel();
        return property->IsCategory() ? wxString() : property->GetValueAsString();
    }
    void describeRow(long row, Part& part) const override {
        wxPGProperty* property = at(row);
        if (property == nullptr)
            return;
        part.selected = grid_->GetSelection() == property;
        part.focused = part.selected && holdsFocus(grid_);
        part.bold = property->IsCategory();
        part.expandable = property->GetChildCount() > 0;
        part.expanded = part.expandable && property->IsExpanded();
        wxRect rect = grid_->GetPropertyRect(property, property);
        rect.SetPosition(grid_->CalcScrolledPosition(rect.GetPosition()));
        if (rect.Intersects(wxRect(grid_->GetClientSize())))
            part.rect = rect;
    }

private:
    wxPGProperty* at(long row) const {
        auto it = grid_->GetIterator(wxPG_ITERATE_VISIBLE);
        for (long i = 0; i < row && !it.AtEnd(); ++i)
            ++it;
        return it.AtEnd() ? nullptr : *it;
    }

    wxPropertyGrid* grid_;
};

struct BlankFieldNames : wxClientData {
    explicit BlankFieldNames(std::vector<wxString> blanks) : names(std::move(blanks)) {}
    std::vector<wxString> names;
};

class StatusFieldParts : public IndexedParts {
public:
    explicit StatusFieldParts(wxStatusBar* bar) : bar_(bar) {}

    wxWindow* window() const override { return bar_; }
    Kind kind() const override { return Kind::Fields; }
    int rows() const override { return bar_->GetFieldsCount(); }

    Part describe(Key key) const override {
        Part part;
        const int field = static_cast<int>(indexOfKey(key));
        part.name = bar_->GetStatusText(field);
        // A blank field is read by what it holds when it shows something.
        const auto* blanks = dynamic_cast<const BlankFieldNames*>(bar_->GetClientObject());
        if (part.name.empty() && blanks != nullptr && field < static_cast<int>(blanks->names.size()))
            part.name = blanks->names[static_cast<size_t>(field)];
        wxRect rect;
        if (bar_->GetFieldRect(field, rect))
            part.rect = rect;
        return part;
    }

private:
    wxStatusBar* bar_;
};

// The rows of a list box drawn by its owner: an editor's completion list (its texts those the editor
// last showed) or a list of paths.
class TextRowParts : public IndexedParts {
public:
    TextRowParts(wxVListBox* list, std::function<std::vector<std::string>()> texts, bool editable = false,
                 wxString name = {})
        : list_(list), texts_(std::move(texts)), editable_(editable), name_(std::move(name)) {}

    wxWindow* window() const override { return list_; }
    Kind kind() const override { return Kind::List; }
    wxString name() const override { return name_; }
    bool holdsWidgets() const override { return editable_; }
    int rows() const override { return static_cast<int>(list_->GetItemCount()); }
    Key current() const override {
        const int row = list_->GetSelection();
        return row != wxNOT_FOUND && row < rows() ? keyOfIndex(row) : 0;
    }

    Part describe(Key key) const override {
        Part part;
        const auto row = static_cast<std::size_t>(indexOfKey(key));
        const std::vector<std::string> entries = texts_();
        if (row < entries.size() && entries.size() == list_->GetItemCount())
            part.name = wxString::FromUTF8(entries[row]);
        part.selected = list_->IsSelected(row);
        const wxRect rect = list_->GetItemRect(row);
        if (list_->IsVisible(row) && rect.Intersects(wxRect(list_->GetClientSize())))
            part.rect = rect;
        return part;
    }

private:
    wxVListBox* list_;
    std::function<std::vector<std::string>()> texts_;
    bool editable_;
    wxString name_;
};

// A self-drawn drop-down list: named by its chosen entry; its entries are read from its open list.
class ChoiceParts : public IndexedParts {
public:
    explicit ChoiceParts(wxOwnerDrawnComboBox* combo) : combo_(combo) {}

    wxWindow* window() const override { return combo_; }
    Kind kind() const override { return Kind::Choice; }
    int rows() const override { return 0; }
    Part describe(Key) const override { return {}; }
    wxString name() const override { return combo_->GetValue(); }

private:
    wxOwnerDrawnComboBox* combo_;
};

class ToolParts : public AccessibleParts {
public:
    explicit ToolParts(wxAuiToolBar* bar) : bar_(bar) {}

    wxWindow* window() const override { return bar_; }
    Kind kind() const override { return Kind::Tools; }
    wxString name() const override { return givenName(*bar_); }
    // Separators and spacers are no tools a person clicks.
    int count(Key parent) const override { return parent == 0 ? static_cast<int>(tools().size()) : 0; }
    Key child(Key parent, int index) const override {
        const std::vector<int> ids = tools();
        return parent == 0 && index >= 0 && index < static_cast<int>(ids.size()) ? keyOfIndex(ids[index]) : 0;
    }
    bool exists(Key key) const override {
        return key != 0 && bar_->FindTool(static_cast<int>(indexOfKey(key))) != nullptr;
    }
    Key parentOf(Key) const override { return 0; }

    Part describe(Key key) const override {
        Part part;
        const int id = static_cast<int>(indexOfKey(key));
        const wxAuiToolBarItem* tool = bar_->FindTool(id);
        if (tool == nullptr)
            return part;
        part.name = tool->GetLabel().empty() ? tool->GetShortHelp() : tool->GetLabel();
        part.description = tool->GetLongHelp();
        part.checkable = tool->GetKind() == wxITEM_CHECK || tool->GetKind() == wxITEM_RADIO;
        part.checked = part.checkable && bar_->GetToolToggled(id);
        part.enabled = bar_->GetToolEnabled(id);
        part.focused = ToolBarArt::keyed(bar_, *tool);
        const wxRect rect = bar_->GetToolRect(id);
        if (bar_->GetToolFits(id) && rect.Intersects(wxRect(bar_->GetClientSize())))
            part.rect = rect;
        return part;
    }

private:
    // Tools are keyed by their id + 1 (ids stay with a tool; negative ids are the toolkit's own).
    std::vector<int> tools() const {
        std::vector<int> ids;
        for (size_t i = 0; i < bar_->GetToolCount(); ++i) {
            const wxAuiToolBarItem* tool = bar_->FindToolByIndex(static_cast<int>(i));
            if (tool != nullptr && tool->GetId() >= 0 &&
                (tool->GetKind() == wxITEM_NORMAL || tool->GetKind() == wxITEM_CHECK ||
                 tool->GetKind() == wxITEM_RADIO || tool->GetKind() == wxITEM_DROPDOWN))
                ids.push_back(tool->GetId());
        }
        return ids;
    }

    wxAuiToolBar* bar_;
};

// The links of a page, keyed by their index + 1: a link with its text, the one with the keyboard focus.
class LinkParts : public IndexedParts {
public:
    explicit LinkParts(LinkHtmlWindow* page) : page_(page) {}

    wxWindow* window() const override { return page_; }
    Kind kind() const override { return Kind::Links; }
    int rows() const override { return static_cast<int>(page_->links().size()); }
    // Focused off its links (a click between them), the page is read by its title.
    wxString name() const override {
        const wxString given = givenName(*page_);
        return given.empty() ? page_->GetOpenedPageTitle() : given;
    }

    Part describe(Key key) const override {
        Part part;
        const std::vector<LinkHtmlWindow::Link> links = page_->links();
        const long index = indexOfKey(key);
        if (index < 0 || index >= static_cast<long>(links.size()))
            return part;
        const LinkHtmlWindow::Link& link = links[static_cast<std::size_t>(index)];
        part.name = link.text;
        // A link drawn as a check ("[x] Show this page") sets an option: a check box named by its words.
        if (link.text.StartsWith("[x] ") || link.text.StartsWith("[ ] ")) {
            part.checkable = true;
            part.checked = link.text[1] == 'x';
            part.name = link.text.Mid(4);
        }
        part.description = link.description;
        part.focused = page_->focusedLink() == index && page_->HasFocus();
        if (link.rect.Intersects(wxRect(page_->GetClientSize())))
            part.rect = link.rect.Intersect(wxRect(page_->GetClientSize()));
        return part;
    }

    bool activate(Key key) override {
        if (!exists(key))
            return false;
        page_->activateLink(static_cast<int>(indexOfKey(key)));
        return true;
    }

private:
    LinkHtmlWindow* page_;
};

} // namespace

void AccessibleParts::nameBlankFields(wxStatusBar& bar, std::vector<wxString> names) {
    bar.SetClientObject(new BlankFieldNames(std::move(names)));
}

void AccessibleParts::nameToolBar(wxAuiToolBar& bar, const wxString& name) {
    nameWindow(bar, name);
}

bool AccessibleParts::followed(wxWindow& window) {
    if (holdsFocus(&window))
        return true;
    wxWindow* top = wxGetTopLevelParent(&window);
    return top != nullptr && dynamic_cast<wxTopLevelWindow*>(top) == nullptr;
}

wxString AccessibleParts::completionListName() {
    return "Member list";
}

void AccessibleParts::nameWindow(wxWindow& window, const wxString& name) {
    readingTraitsOf(window).name = name;
}

void AccessibleParts::readRowsWhole(wxWindow& window) {
    readingTraitsOf(window).wholeRows = true;
}

void AccessibleParts::markChecks(wxTreeCtrl& tree, int checkedState, int clearedState) {
    ReadingTraits& traits = readingTraitsOf(tree);
    traits.checked = checkedState;
    traits.cleared = clearedState;
}

std::unique_ptr<AccessibleParts> AccessibleParts::of(wxWindow* window) {
    if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(window))
        return std::make_unique<TabParts>(strip);
    if (auto* tree = dynamic_cast<wxTreeCtrl*>(window))
        return std::make_unique<TreeParts>(tree);
    if (auto* list = dynamic_cast<wxListCtrl*>(window))
        return std::make_unique<ListParts>(list);
    if (auto* grid = dynamic_cast<wxGrid*>(window))
        return std::make_unique<GridParts>(grid);
    if (auto* properties = dynamic_cast<wxPropertyGrid*>(window))
        return std::make_unique<PropertyRowParts>(properties);
    if (auto* bar = dynamic_cast<wxStatusBar*>(window))
        return std::make_unique<StatusFieldParts>(bar);
    if (auto* paths = dynamic_cast<ZemitListBox*>(window))
        return std::make_unique<TextRowParts>(
            paths, [paths] { return paths->items(); }, true);
    if (auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(window))
        return std::make_unique<ChoiceParts>(combo);
    if (auto* rows = dynamic_cast<wxVListBox*>(window)) {
        // An editor's completion list and a drop-down's open list sit in popup windows whose parent
        // is the editor or the drop-down.
        for (wxWindow* up = rows->GetParent(); up != nullptr; up = up->GetParent()) {
            if (auto* editor = dynamic_cast<EditorControl*>(up))
                return std::make_unique<TextRowParts>(
                    rows, [editor] { return editor->completionEntries(); }, false, completionListName());
            if (auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(up)) {
                return std::make_unique<TextRowParts>(rows, [combo] {
                    std::vector<std::string> entries;
                    for (const wxString& entry : combo->GetStrings())
                        entries.push_back(entry.utf8_string());
                    return entries;
                });
            }
        }
    }
    if (auto* bar = dynamic_cast<wxAuiToolBar*>(window))
        return std::make_unique<ToolParts>(bar);
    if (auto* page = dynamic_cast<LinkHtmlWindow*>(window))
        return std::make_unique<LinkParts>(page);
    return nullptr;
}

} // namespace talvor
