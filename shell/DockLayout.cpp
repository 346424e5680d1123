/*
 * Holds the arrangement of the tool panes as a flat list, supplies the built-in layouts and
 * converts the list to and from XML. Groups are not stored as objects: they follow from the panes
 * that carry the same group id, so groups(), groupPanes() and groupShown() derive their answers
 * from the list on each call. Reading is all or nothing: fromXml returns a layout only when every
 * known pane occurs once and the groups are consistent, so its callers get either a complete
 * arrangement or none.
 */
#include "shell/DockLayout.h"

#include <tinyxml.h>

#include <algorithm>
#include <set>

namespace talvor {

namespace {

// Sizes beyond any screen are damage, not a layout.
constexpr int kMaxPaneSize = 10000;

// Leaves sideBar at false; defaults() sets it afterwards for the one pane that needs it.
PaneState paneOf(int id, int group, DockSide side, int size, bool shown, int order) {
    PaneState state;
    state.id = id;
    state.group = group;
    state.side = side;
    state.size = size;
    state.shown = shown;
    state.order = order;
    return state;
}

} // namespace

// fromXml takes this list both as the set of valid ids and as the number of panes required. A pane
// added here must also be added to defaults(), and layout files written without it will no longer
// be accepted.
const std::vector<int>& DockLayout::paneIds() {
    static const std::vector<int> ids = {pane::kProjectManager, pane::kOutline, pane::kPackageView,
                                         pane::kProperties,     pane::kSearch,  pane::kBookmarks,
                                         pane::kAntView,        pane::kOutputs};
    return ids;
}

DockLayout DockLayout::defaults(int layoutId) {
    DockLayout layout;
    // Any id other than kRun gives the normal layout.
    const bool run = layoutId == kRun;
    auto& p = layout.panes_;
    // Left: the project manager with the outline, package view and Ant view as its tabs.
    p.push_back(paneOf(pane::kProjectManager, pane::kProjectManager, DockSide::Left, 240, true, 0));
    p.push_back(paneOf(pane::kOutline, pane::kProjectManager, DockSide::Left, 240, true, 1));
    p.push_back(paneOf(pane::kPackageView, pane::kProjectManager, DockSide::Left, 240, true, 2));
    p.push_back(paneOf(pane::kAntView, pane::kProjectManager, DockSide::Left, 240, true, 3));
    // Right: properties alone, as a tab in the right side bar until asked for; a run closes it.
    p.push_back(paneOf(pane::kProperties, pane::kProperties, DockSide::Right, 220, !run, 0));
    // back() is still the properties pane here, so this must stay directly after its push_back. In
    // the normal layout the pane is both shown and in the side bar; in a run it is neither.
    p.back().sideBar = !run;
    // Bottom: the outputs with search and bookmarks as tabs; a run shows the outputs alone.
    p.push_back(paneOf(pane::kOutputs, pane::kOutputs, DockSide::Bottom, 200, true, 0));
    p.push_back(paneOf(pane::kSearch, pane::kOutputs, DockSide::Bottom, 200, !run, 1));
    p.push_back(paneOf(pane::kBookmarks, pane::kOutputs, DockSide::Bottom, 200, !run, 2));
    return layout;
}

const PaneState* DockLayout::find(int id) const {
    auto it = std::find_if(panes_.begin(), panes_.end(), [id](const PaneState& p) { return p.id == id; });
    return it == panes_.end() ? nullptr : &*it;
}

PaneState* DockLayout::find(int id) {
    // The cast only takes off the const added for the shared lookup; the object itself is not
    // const here.
    return const_cast<PaneState*>(static_cast<const DockLayout*>(this)->find(id));
}

// For the built-in layouts this gives the project manager, the properties and the outputs, in that
// order.
std::vector<int> DockLayout::groups() const {
    std::vector<int> result;
    for (const PaneState& p : panes_) {
        if (std::find(result.begin(), result.end(), p.group) == result.end()) {
            result.push_back(p.group);
        }
    }
    return result;
}

std::vector<PaneState> DockLayout::groupPanes(int group) const {
    std::vector<PaneState> result;
    std::copy_if(panes_.begin(), panes_.end(), std::back_inserter(result),
                 [group](const PaneState& p) { return p.group == group; });
    // fromXml does not refuse two tabs with the same order, so the sort is stable: such panes keep
    // their sequence from panes_.
    std::stable_sort(result.begin(), result.end(),
                     [](const PaneState& a, const PaneState& b) { return a.order < b.order; });
    return result;
}

// A pane in the side bar counts as shown, since only the shown flag is tested.
bool DockLayout::groupShown(int group) const {
    return std::any_of(panes_.begin(), panes_.end(),
                       [group](const PaneState& p) { return p.group == group && p.shown; });
}

void DockLayout::showAll(bool shown) {
    for (PaneState& p : panes_) {
        p.shown = shown;
    }
}

// Leaves shown as it is and never takes a pane out of a side bar. Hidden panes stay hidden, so
// there is no way back from the flags alone: a caller that wants the old arrangement must keep a
// copy.
void DockLayout::hideIntoSideBars() {
    for (PaneState& p : panes_) {
        p.sideBar = p.sideBar || p.shown;
    }
}

TiXmlElement DockLayout::toXml() const {
    TiXmlElement element("DockingPane");
    element.SetAttribute("perspective", perspective_);
    for (const PaneState& p : panes_) {
        TiXmlElement child("Pane");
        child.SetAttribute("id", p.id);
        child.SetAttribute("group", p.group);
        child.SetAttribute("side", dockSideName(p.side));
        child.SetAttribute("size", p.size);
        // Flags are written as 0 or 1 because fromXml refuses other numbers.
        child.SetAttribute("shown", p.shown ? 1 : 0);
        child.SetAttribute("sidebar", p.sideBar ? 1 : 0);
        child.SetAttribute("order", p.order);
        element.InsertEndChild(child);
    }
    return element;
}

std::optional<DockLayout> DockLayout::fromXml(const TiXmlElement& element) {
    if (element.ValueStr() != "DockingPane") {
        return std::nullopt;
    }
    DockLayout layout;
    if (const char* text = element.Attribute("perspective")) {
        layout.perspective_ = text;
    }
    const std::vector<int>& ids = paneIds();
    std::set<int> seen;
    for (const TiXmlElement* child = element.FirstChildElement("Pane"); child != nullptr;
         child = child->NextSiblingElement("Pane")) {
        PaneState p;
        int shown = 0;
        int sideBar = 0;
        const char* side = child->Attribute("side");
        // A missing attribute is an error for all but "sidebar", where only a value that is no
        // number is. When it is absent, sideBar keeps its 0 and the pane reads as docked.
        if (child->QueryIntAttribute("id", &p.id) != TIXML_SUCCESS ||
            child->QueryIntAttribute("group", &p.group) != TIXML_SUCCESS ||
            child->QueryIntAttribute("size", &p.size) != TIXML_SUCCESS ||
            child->QueryIntAttribute("shown", &shown) != TIXML_SUCCESS ||
            child->QueryIntAttribute("order", &p.order) != TIXML_SUCCESS || side == nullptr ||
            child->QueryIntAttribute("sidebar", &sideBar) == TIXML_WRONG_TYPE) {
            return std::nullopt;
        }
        const auto parsedSide = dockSideFromName(side);
        // The insert runs only once the id is known to be valid, and it fails for a second pane
        // with the same id. So seen holds known ids, each standing for one pane in the layout.
        if (!parsedSide || std::find(ids.begin(), ids.end(), p.id) == ids.end() ||
            std::find(ids.begin(), ids.end(), p.group) == ids.end() || !seen.insert(p.id).second ||
            p.size < 0 || p.size > kMaxPaneSize || p.order < 0 || p.order > 100 ||
            (shown != 0 && shown != 1) || (sideBar != 0 && sideBar != 1)) {
            return std::nullopt;
        }
        p.side = *parsedSide;
        p.shown = shown == 1;
        p.sideBar = sideBar == 1;
        layout.panes_.push_back(p);
    }
    // As seen holds nothing but known ids, equal sizes mean that no pane is missing. The loop
    // below depends on this: find(p.group) cannot return null there.
    if (seen.size() != ids.size()) {
        return std::nullopt;
    }
    // Done after all panes are read, since a group's head may come later in the file than its
    // members. If the outline names the project manager as its group, the project manager must
    // name itself too and be on the same side.
    for (const PaneState& p : layout.panes_) {
        const PaneState* head = layout.find(p.group);
        // A group is named by one of its own panes, and its panes share a side.
        if (head->group != p.group || head->side != p.side) {
            return std::nullopt;
        }
    }
    return layout;
}

// These names are part of the layout file format; with a changed name, files already written would
// be refused.
const char* dockSideName(DockSide side) {
    switch (side) {
    case DockSide::Left:
        return "left";
    case DockSide::Right:
        return "right";
    case DockSide::Top:
        return "top";
    case DockSide::Bottom:
        return "bottom";
    }
    return "left";
}

// Compares with the names dockSideName gives, so the two directions cannot drift apart. The match
// is exact, including case, and a new side must be added to this list to be readable.
std::optional<DockSide> dockSideFromName(const std::string& name) {
    for (DockSide side : {DockSide::Left, DockSide::Right, DockSide::Top, DockSide::Bottom}) {
        if (name == dockSideName(side)) {
            return side;
        }
    }
    return std::nullopt;
}

} // namespace talvor
