#pragma once

#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

// The arrangement of the main frame's eight tool panes, kept apart from the docking library: each
// pane belongs to a group (one notebook of tabs, docked on one side with one size), is shown or not
// and has its place among its group's tabs. The frame turns it into docked notebooks and back; the
// layout file stores it beside the docking library's own perspective text.
namespace talvor {

enum class DockSide { Left, Right, Top, Bottom };

// The pane ids of the main frame.
namespace pane {
inline constexpr int kProjectManager = 61448;
inline constexpr int kOutline = 61477;
inline constexpr int kPackageView = 61457;
inline constexpr int kAntView = 61459;
inline constexpr int kProperties = 136;
inline constexpr int kOutputs = 61461;
inline constexpr int kSearch = 61450;
inline constexpr int kBookmarks = 61455;
} // namespace pane

struct PaneState {
    int id = 0;
    // The id of the pane that heads the group (the group's first pane names it).
    int group = 0;
    DockSide side = DockSide::Left;
    // Width of a left or right group, height of a top or bottom one, in pixels.
    int size = 200;
    bool shown = true;
    // A shown pane kept out of the way as a tab on its side's edge of the frame: a click on the tab
    // slides it out until the focus leaves it; showing it docks it in its group again.
    bool sideBar = false;
    // Place among the group's tabs, from 0.
    int order = 0;
    bool operator==(const PaneState&) const = default;
};

class DockLayout {
public:
    // The layout ids: the normal layout and the one a run switches to.
    static constexpr int kNormal = 0;
    static constexpr int kRun = 1;

    // The eight panes in the order the frame creates them.
    static const std::vector<int>& paneIds();
    // The built-in arrangement of a layout id (unknown ids: the normal one).
    static DockLayout defaults(int layoutId);

    const std::vector<PaneState>& panes() const { return panes_; }
    const PaneState* find(int id) const;
    PaneState* find(int id);
    // The groups' head ids, in the order of their first pane in panes().
    std::vector<int> groups() const;
    // The group's panes by their order.
    std::vector<PaneState> groupPanes(int group) const;
    // Whether any pane of the group is shown.
    bool groupShown(int group) const;

    // The docking library's own text (placement of the groups); empty when none was taken.
    const std::string& perspective() const { return perspective_; }
    void setPerspective(std::string text) { perspective_ = std::move(text); }

    // Shows or hides every pane.
    void showAll(bool shown);
    // Every shown pane goes to the side bar of its side (maximized edit).
    void hideIntoSideBars();

    // Writes <DockingPane perspective="..."><Pane id= group= side= size= shown= sidebar= order=/>...
    // </DockingPane>; a file without "sidebar" reads as docked.
    TiXmlElement toXml() const;
    // Reads what toXml wrote. Nothing when the element is not one: a pane missing, unknown or twice,
    // a value out of range, or a group whose panes disagree on side.
    static std::optional<DockLayout> fromXml(const TiXmlElement& element);

    bool operator==(const DockLayout&) const = default;

private:
    std::vector<PaneState> panes_;
    std::string perspective_;
};

const char* dockSideName(DockSide side);
std::optional<DockSide> dockSideFromName(const std::string& name);

} // namespace talvor
