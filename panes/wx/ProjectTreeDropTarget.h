#pragma once

#include <wx/dnd.h>
#include <wx/timer.h>

// The project tree's drop target: while files are dragged over it, the folder under the pointer is
// drop-highlighted and the answer is move or copy (DragOverRules); within 10 pixels of an edge the
// tree scrolls a row per report, and on while the pointer rests there (the toolkit reports only
// moves). A drag that leaves the tree, or is cancelled, takes the highlight with it. The drop goes to
// the tree. Owned by the tree (SetDropTarget).
namespace talvor {

class ProjectManagerTreeCtrl;
class ProjectTreeBuilder;

class ProjectTreeDropTarget : public wxDropTarget {
public:
    ProjectTreeDropTarget(ProjectManagerTreeCtrl& tree, ProjectTreeBuilder& builder);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    void OnLeave() override;

    // What a drop at the point would do, with the keys held; highlights the receiving folder.
    wxDragResult effectAt(wxCoord x, wxCoord y, wxDragResult suggested, bool ctrl, bool shift);

    // While the pointer rests in an edge zone, the tree scrolls a row this often.
    static constexpr int kScrollRepeatMs = 80;

private:
    // The highlight and the effect at the point, without scrolling.
    wxDragResult highlightAt(wxCoord x, wxCoord y, wxDragResult suggested, bool ctrl, bool shift);
    // One row (and one column step) towards the edge the point is near; false when it is near none.
    bool scrollAt(wxCoord x, wxCoord y);
    void onScrollTimer();

    ProjectManagerTreeCtrl& tree_;
    ProjectTreeBuilder& builder_;
    wxTimer scrollTimer_;
    wxPoint lastPoint_;
    wxDragResult lastSuggested_ = wxDragNone;
    // A leave reported and neither a drop nor a move seen since.
    bool leftWithoutDrop_ = false;
};

} // namespace talvor
