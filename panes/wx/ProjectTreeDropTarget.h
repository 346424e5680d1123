#pragma once

#include <wx/dnd.h>

// The project tree's drop target: while files are dragged over it, the folder under the pointer is
// drop-highlighted and the answer is move or copy (DragOverRules); within 10 pixels of an edge the
// tree scrolls a line per report. The drop goes to the tree. Owned by the tree (SetDropTarget).
namespace talvor {

class ProjectManagerTreeCtrl;
class ProjectTreeBuilder;

class ProjectTreeDropTarget : public wxDropTarget {
public:
    ProjectTreeDropTarget(ProjectManagerTreeCtrl& tree, ProjectTreeBuilder& builder);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    bool OnDrop(wxCoord x, wxCoord y) override;

    // What a drop at the point would do, with the keys held; highlights the receiving folder.
    wxDragResult effectAt(wxCoord x, wxCoord y, wxDragResult suggested, bool ctrl, bool shift);

private:
    ProjectManagerTreeCtrl& tree_;
    ProjectTreeBuilder& builder_;
};

} // namespace talvor
