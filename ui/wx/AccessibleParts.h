#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxAuiToolBar;
class wxStatusBar;
class wxTreeCtrl;
class wxWindow;

// The parts of a self-drawn window that a person names, reads and clicks: the tabs of an AUI tab
// strip, the rows of a generic tree or list control, of a grid or a property grid, the fields of a status
// bar, the entries of an editor's completion list, the tools of an AUI tool bar, the links of an HTML page.
// The accessible objects over such a window ask it through this, so they never keep a part the window no
// longer has. UI thread only.
namespace talvor {

class AccessibleParts {
public:
    // A part: 0 stands for the window itself.
    using Key = std::uintptr_t;

    struct Part {
        wxString name;
        wxString description;
        wxRect rect; // in the window's client coordinates; empty when not on screen
        bool selected = false;
        bool expandable = false;
        bool expanded = false;
        bool focused = false;
        // Tools: a check tool is a toggle button; greyed tools are not enabled.
        bool checkable = false;
        bool checked = false;
        bool enabled = true;
        // Drawn in bold, as the current one of a list or a heading is.
        bool bold = false;
    };

    virtual ~AccessibleParts() = default;

    // The parts of one kind this window shows, or null.
    static std::unique_ptr<AccessibleParts> of(wxWindow* window);
    // The names a status bar's fields are read by while they show no text (the bar's client object).
    static void nameBlankFields(wxStatusBar& bar, std::vector<wxString> names);
    // The name a tool bar is read by: what its tools are for.
    static void nameToolBar(wxAuiToolBar& bar, const wxString& name);
    // A list's, grid's or property grid's rows are read whole: named by their first cell, then each
    // other cell after its column's heading (a property as "name: value"). Otherwise a row is named by
    // its first cell and described by the others.
    static void readRowsWhole(wxWindow& window);
    // The item states whose state images are a check box, set and clear: such items are read as
    // checkable, and checked when set (the tree's client object).
    static void markChecks(wxTreeCtrl& tree, int checkedState, int clearedState);
    // The name a tree or a property grid is read by: what it lists. Given at once, also before the
    // accessible objects are made (a window's own accessible name, asked for then, would be lost).
    static void nameWindow(wxWindow& window, const wxString& name);
    // Whether a reader follows the window's current part: the keys are in it, or it is a pop-up's list
    // whose keys stay with its owner (a completion list, an open drop-down). Another window's moves (a
    // pane refilled while the user types elsewhere) are told as its selection alone.
    static bool followed(wxWindow& window);
    // The name an editor's completion list and the pop-up holding it are read by.
    static wxString completionListName();

    // What the window is: a strip of page tabs, a tree of rows, a list of rows, a status bar of
    // fields (each a label named by its text), a bar of tools, a page of links, a drop-down list
    // named by its chosen entry (its entries are the rows of its open list).
    enum class Kind { Tabs, Tree, List, Fields, Tools, Links, Choice };

    virtual wxWindow* window() const = 0;
    virtual Kind kind() const = 0;
    // The parts under a part (0: the top level), and whether a part is still there.
    virtual int count(Key parent) const = 0;
    virtual Key child(Key parent, int index) const = 0;
    virtual bool exists(Key key) const = 0;
    virtual Key parentOf(Key key) const = 0;
    virtual Part describe(Key key) const = 0;
    // The part the keyboard is on: a tree's or list's current row, the chosen tab or entry; 0 when
    // none is.
    virtual Key current() const { return 0; }
    // Whether controls placed on the window are read after its parts: a tool bar's drop-down list,
    // an editable drop-down's text field, a path list's box editing an entry.
    virtual bool holdsWidgets() const { return kind() == Kind::Tools || kind() == Kind::Choice; }
    // The window's own name, for a drop-down list its chosen entry.
    virtual wxString name() const { return {}; }
    // Does what a click on the part does, after the current event; false when the part has no such
    // action (only links have one).
    virtual bool activate(Key key) {
        (void)key;
        return false;
    }
};

} // namespace talvor
