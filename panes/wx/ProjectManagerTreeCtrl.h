#pragma once

#include "panes/DragOverRules.h"
#include "panes/TreePort.h"

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxMenu;

// The project manager's tree control: multiple selection, label editing, our image list. Besides
// showing the items it copies and moves files on disk: clipboard Copy, Cut and Paste (text/uri-list
// and x-special/gnome-copied-files), drags with the left or right button, and files dropped from
// outside. A right drag ends in the drop menu (Move here, Copy here, Cancel).
namespace talvor {

class FileTransfer;
class ProjectTreeBuilder;

class ProjectManagerTreeCtrl : public wxTreeCtrl {
public:
    static constexpr long kStyle = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE | wxTR_EDIT_LABELS;

    ProjectManagerTreeCtrl(wxWindow* parent, wxWindowID id);
    ~ProjectManagerTreeCtrl() override;

    // The tree's logic and the disk operations; both outlive the control's use of them.
    void attach(ProjectTreeBuilder& builder, FileTransfer& transfer);

    // The builder's node of a tree item; TreePort::kNone for an invalid item.
    static TreePort::Node nodeOf(const wxTreeItemId& id);

    // Orders the item's direct children by the comparison (negative: first one first).
    void sortChildrenBy(const wxTreeItemId& item,
                        const std::function<int(TreePort::Node, TreePort::Node)>& compare);

    // ---- clipboard ----
    // Puts the selected files and folders on the clipboard (emptied first); false when a selected
    // item may not be transferred or nothing is selected. cut: the next paste moves, and the items
    // are drawn greyed until then (or until the next copy or cut).
    bool copyToClipboard(bool cut);
    // Copies (moves, after Cut or for a cut from the file manager) the clipboard's files into the
    // selected folder; a paste that moved empties the clipboard. False when nothing was pasted.
    bool pasteFromClipboard();
    bool isCutPending() const { return cut_; }
    bool isShownCut(const wxTreeItemId& item) const;

    // ---- drops ----
    // The folder that receives a drop: the drop-highlighted item, else the caret.
    wxTreeItemId dropTargetItem() const;
    void setDropHighlight(const wxTreeItemId& item);
    wxTreeItemId dropHighlight() const { return dropHighlight_; }
    // Files dropped on the tree with the effect; with askFirst (a right drag) the drop menu chooses.
    // False when nothing was done.
    bool handleDroppedFiles(const std::vector<std::string>& paths, DropEffect effect, bool askFirst);
    // Whether the drag in progress started here (its drops follow the tree's own rules), and with
    // the right button.
    bool isDraggingFromHere() const { return dragging_; }
    bool isRightDragFromHere() const { return dragging_ && rightDrag_; }

    // Whether a row may show its tip now: not from a press until the pointer goes to another row.
    bool offersTips() const { return !tipsHeld_; }

    // The drop menu's choice: by default the user's, at the pointer; tests answer it. Receives the
    // menu and answers the chosen id, or wxID_NONE.
    void setDropMenuChooser(std::function<int(wxMenu&)> chooser) { chooseFromMenu_ = std::move(chooser); }
    // The ids of the drop menu's entries (its own menu: wx takes ids below 0x7fff only).
    static constexpr int kMoveHere = 120;
    static constexpr int kCopyHere = 121;
    static constexpr int kCancelDrop = 122;

protected:
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    void onBeginDrag(wxTreeEvent& event);
    void onButtonDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    // Begins the drag when the pointer is far enough from the press; false when it is not.
    bool beginsDrag(const wxMouseEvent& event);
    void onButtonUp(wxMouseEvent& event);
    void startDrag(bool rightButton);
    bool dropInto(const std::vector<std::string>& paths, bool move);
    void clearCutItems();
    void onDeleteItem(wxTreeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    // Whether a left press on the item is the slow second click that renames it.
    bool isSlowSecondClick(const wxTreeItemId& item, int flags, const wxMouseEvent& event) const;
    void cancelRename();

    ProjectTreeBuilder* builder_ = nullptr;
    FileTransfer* transfer_ = nullptr;
    std::function<int(TreePort::Node, TreePort::Node)> compare_;
    std::function<int(wxMenu&)> chooseFromMenu_;
    wxTreeItemId dropHighlight_;
    // The items drawn greyed by the last cut; an item leaves the list when it is deleted.
    std::vector<wxTreeItemId> cutItems_;
    bool cut_ = false;
    bool dragging_ = false;
    bool rightDrag_ = false;
    // Where the left or right button went down on an item, which may start a drag (0: none).
    wxPoint pressedAt_;
    int pressedButton_ = 0;
    // Set while the release itself begins the drag: the button is up.
    bool releasing_ = false;
    // A drag whose button was up before the program saw the pointer move: it drops at the release.
    struct LateDrop {
        bool rightButton = false;
        std::vector<std::string> paths;
    };
    std::optional<LateDrop> lateDrop_;
    // A rename starts on a slow second click on the selected row's text (the press a double-click's
    // time after the press before it, on the same row, while the tree had the focus), once a
    // double-click's time passes after the release with no other press, key or focus change.
    wxTreeItemId lastPressItem_;
    wxLongLong lastPressMs_ = 0;
    wxTreeItemId renameCandidate_;
    wxTreeItemId renameItem_;
    wxTimer renameTimer_;
    // A press holds the rows' tips back until the pointer leaves the pressed row. The tip given at
    // the release would show below the resting pointer, over the next rows, and take the click
    // meant for one of them.
    bool tipsHeld_ = false;
    wxTreeItemId tipsHeldOn_;
};

} // namespace talvor
