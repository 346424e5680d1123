#include "panes/wx/ProjectTreeDropTarget.h"

#include "panes/DragOverRules.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"

#include <wx/dataobj.h>
#include <wx/utils.h>

#include <algorithm>

namespace talvor {

ProjectTreeDropTarget::ProjectTreeDropTarget(ProjectManagerTreeCtrl& tree, ProjectTreeBuilder& builder)
    : wxDropTarget(new wxFileDataObject), tree_(tree), builder_(builder) {
    scrollTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onScrollTimer(); });
}

wxDragResult ProjectTreeDropTarget::effectAt(wxCoord x, wxCoord y, wxDragResult suggested, bool ctrl,
                                             bool shift) {
    lastPoint_ = wxPoint(x, y);
    lastSuggested_ = suggested;
    // Started again at every report, so that it ticks only while the pointer rests.
    if (scrollAt(x, y))
        scrollTimer_.Start(kScrollRepeatMs);
    else
        scrollTimer_.Stop();
    return highlightAt(x, y, suggested, ctrl, shift);
}

wxDragResult ProjectTreeDropTarget::highlightAt(wxCoord x, wxCoord y, wxDragResult suggested, bool ctrl,
                                                bool shift) {
    int flags = 0;
    const wxTreeItemId item = tree_.HitTest(wxPoint(x, y), flags);
    const AdmBase* target =
        item.IsOk() ? builder_.itemOf(reinterpret_cast<TreePort::Node>(item.GetID())) : nullptr;
    const bool own = tree_.isDraggingFromHere();
    DropEffect effect = DragOverRules::effectOver(target, own, ctrl, shift);
    if (!own)
        effect = DragOverRules::followSource(effect, suggested != wxDragCopy || shift);
    tree_.setDropHighlight(effect != DropEffect::None ? item : wxTreeItemId());
    switch (effect) {
    case DropEffect::Move:
        return wxDragMove;
    case DropEffect::Copy:
        return wxDragCopy;
    default:
        return wxDragNone;
    }
}

bool ProjectTreeDropTarget::scrollAt(wxCoord x, wxCoord y) {
    const wxSize size = tree_.GetClientSize();
    const DragOverRules::Scroll scroll = DragOverRules::autoScroll(x, y, size.x, size.y);
    if (scroll.lines == 0 && scroll.columns == 0)
        return false;
    // The tree scrolls in units of a few pixels: a step is a row, or a character's width across.
    int unitX = 1;
    int unitY = 1;
    tree_.GetScrollPixelsPerUnit(&unitX, &unitY);
    const int rowUnits = std::max(1, tree_.GetCharHeight() / std::max(1, unitY) + 1);
    const int columnUnits = std::max(1, tree_.GetCharWidth() / std::max(1, unitX));
    int column = 0;
    int line = 0;
    tree_.GetViewStart(&column, &line);
    tree_.Scroll(scroll.columns != 0 ? column + scroll.columns * columnUnits : -1,
                 scroll.lines != 0 ? line + scroll.lines * rowUnits : -1);
    return true;
}

void ProjectTreeDropTarget::onScrollTimer() {
    if (!scrollAt(lastPoint_.x, lastPoint_.y)) {
        scrollTimer_.Stop();
        return;
    }
    // Another row is under the pointer now.
    highlightAt(lastPoint_.x, lastPoint_.y, lastSuggested_, wxGetKeyState(WXK_CONTROL),
                wxGetKeyState(WXK_SHIFT));
}

// The toolkit reports a leave just before a drop too, in the same turn: the highlight the drop is
// judged by goes only once the turn is over without one (a drag taken elsewhere, or cancelled).
void ProjectTreeDropTarget::OnLeave() {
    scrollTimer_.Stop();
    leftWithoutDrop_ = true;
    tree_.CallAfter([this] {
        if (leftWithoutDrop_)
            tree_.setDropHighlight(wxTreeItemId());
        leftWithoutDrop_ = false;
    });
}

wxDragResult ProjectTreeDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) {
    leftWithoutDrop_ = false;
    return effectAt(x, y, suggested, wxGetKeyState(WXK_CONTROL), wxGetKeyState(WXK_SHIFT));
}

bool ProjectTreeDropTarget::OnDrop(wxCoord x, wxCoord y) {
    (void)x;
    (void)y;
    leftWithoutDrop_ = false;
    scrollTimer_.Stop();
    return tree_.dropHighlight().IsOk();
}

wxDragResult ProjectTreeDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult suggested) {
    scrollTimer_.Stop();
    const wxDragResult effect =
        highlightAt(x, y, suggested, wxGetKeyState(WXK_CONTROL), wxGetKeyState(WXK_SHIFT));
    if (!GetData()) {
        tree_.setDropHighlight(wxTreeItemId());
        return wxDragNone;
    }
    std::vector<std::string> paths;
    for (const wxString& name : static_cast<wxFileDataObject*>(GetDataObject())->GetFilenames())
        paths.push_back(name.utf8_string());
    const DropEffect wanted = effect == wxDragMove   ? DropEffect::Move
                              : effect == wxDragCopy ? DropEffect::Copy
                                                     : DropEffect::None;
    // The drop itself runs after the toolkit's drop handling, so that a question or the drop menu
    // does not open inside it.
    const bool askFirst = tree_.isRightDragFromHere();
    tree_.CallAfter([this, paths, wanted, askFirst] { tree_.handleDroppedFiles(paths, wanted, askFirst); });
    // A move is done here, by the tree: the source must not delete anything itself.
    return effect == wxDragMove ? wxDragCopy : effect;
}

} // namespace talvor
