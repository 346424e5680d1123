#include "ui/wx/CommandArt.h"
#include "resources/CommandId.h"

#include <wx/artprov.h>

#include <string_view>

namespace talvor {

namespace {

// Drawn on a 16 by 16 grid; nanosvg draws no text, so every picture is shapes only.
std::string_view drawingOf(unsigned id) {
    switch (id) {
    case resources::kCmdBuildProject: // Build: a box receiving an arrow
        return R"(<path d="M8 1v7M5 5l3 3 3-3" stroke="#1f5fbf" stroke-width="2" fill="none"/>)"
               R"(<rect x="2" y="10" width="12" height="5" fill="#7a5230"/>)";
    case resources::kCmdRebuildProject: // Rebuild: a circling arrow over the box
        return R"(<path d="M12 5a5 5 0 1 0 1 4" stroke="#1f5fbf" stroke-width="2" fill="none"/>)"
               R"(<path d="M10 2h4v4z" fill="#1f5fbf"/><rect x="2" y="13" width="12" height="2" fill="#7a5230"/>)";
    case resources::kCmdCancelBuild: // Cancel Build
    case resources::kCmdStopAnt:     // Stop Ant
        return R"(<rect x="2" y="2" width="12" height="12" rx="2" fill="#c62828"/>)"
               R"(<path d="M5 5l6 6M11 5l-6 6" stroke="#ffffff" stroke-width="2"/>)";
    case resources::kCmdExecuteAntScript: // Execute Ant Script: an ant's three body parts
        return R"(<circle cx="3.5" cy="8" r="2.5" fill="#6d3b16"/><circle cx="8" cy="8" r="2" fill="#6d3b16"/>)"
               R"(<ellipse cx="12.5" cy="8" rx="3" ry="3.5" fill="#6d3b16"/>)"
               R"(<path d="M8 6l-2-4M8 10l-2 4M8 6l2-4M8 10l2 4" stroke="#6d3b16"/>)";
    case resources::kCmdRun: // Run
        return R"(<path d="M4 2l10 6-10 6z" fill="#2e7d32"/>)";
    case resources::kCmdComment: // Comment: two slashes
        return R"(<path d="M6 2L2 14M11 2L7 14" stroke="#2e7d32" stroke-width="2"/>)";
    case resources::kCmdUncomment: // Uncomment: the slashes struck out
        return R"(<path d="M6 2L2 14M11 2L7 14" stroke="#2e7d32" stroke-width="2"/>)"
               R"(<path d="M1 8h14" stroke="#c62828" stroke-width="2"/>)";
    case resources::kCmdCollapseAllComment: // Collapse all comments
        return R"(<rect x="2.5" y="2.5" width="11" height="11" fill="#ffffff" stroke="#2e7d32"/>)"
               R"(<path d="M5 8h6" stroke="#2e7d32" stroke-width="2"/>)";
    case resources::kCmdExpandAllComment: // Expand all comments
        return R"(<rect x="2.5" y="2.5" width="11" height="11" fill="#ffffff" stroke="#2e7d32"/>)"
               R"(<path d="M5 8h6M8 5v6" stroke="#2e7d32" stroke-width="2"/>)";
    case resources::kCmdDecreaseIndentButton: // Decrease indent
        return R"(<path d="M7 3h8M7 7h8M7 11h8M1 15h14" stroke="#424242"/><path d="M5 4v6l-4-3z" fill="#1f5fbf"/>)";
    case resources::kCmdIncreaseIndentButton: // Increase indent
        return R"(<path d="M7 3h8M7 7h8M7 11h8M1 15h14" stroke="#424242"/><path d="M1 4v6l4-3z" fill="#1f5fbf"/>)";
    case resources::kCmdToggleBookmark: // Toggle Bookmark: a flag
        return R"(<path d="M3 1v14" stroke="#424242" stroke-width="2"/><path d="M4 2h10l-3 3 3 3H4z" fill="#1f5fbf"/>)";
    case resources::kCmdBookmarkAdd: // Add new bookmark: the flag with a plus
        return R"(<path d="M3 1v14" stroke="#424242" stroke-width="2"/><path d="M4 2h7l-2 3 2 3H4z" fill="#1f5fbf"/>)"
               R"(<path d="M9 12h6M12 9v6" stroke="#2e7d32" stroke-width="2"/>)";
    case resources::kCmdBookmarkDelete: // Delete bookmark: the flag struck out
        return R"(<path d="M3 1v14" stroke="#424242" stroke-width="2"/><path d="M4 2h10l-3 3 3 3H4z" fill="#1f5fbf"/>)"
               R"(<path d="M8 10l6 5M14 10l-6 5" stroke="#c62828" stroke-width="2"/>)";
    case resources::kCmdBookmarkPrevious: // Go to previous bookmark: a flag and an arrow up
        return R"(<path d="M2 1v8" stroke="#424242" stroke-width="2"/><path d="M3 1h6l-2 2 2 2H3z" fill="#1f5fbf"/>)"
               R"(<path d="M12 15V8M9 11l3-3 3 3" stroke="#2e7d32" stroke-width="2" fill="none"/>)";
    case resources::kCmdBookmarkNext: // Go to next bookmark: a flag and an arrow down
        return R"(<path d="M2 1v8" stroke="#424242" stroke-width="2"/><path d="M3 1h6l-2 2 2 2H3z" fill="#1f5fbf"/>)"
               R"(<path d="M12 8v7M9 12l3 3 3-3" stroke="#2e7d32" stroke-width="2" fill="none"/>)";
    case resources::kCmdBookmarkMoveUp: // Move upward: a row and an arrow up
        return R"(<rect x="1" y="11" width="14" height="4" fill="#9e9e9e"/>)"
               R"(<path d="M8 10V2M4 6l4-4 4 4" stroke="#1f5fbf" stroke-width="2" fill="none"/>)";
    case resources::kCmdBookmarkMoveDown: // Move downward: a row and an arrow down
        return R"(<rect x="1" y="1" width="14" height="4" fill="#9e9e9e"/>)"
               R"(<path d="M8 6v8M4 10l4 4 4-4" stroke="#1f5fbf" stroke-width="2" fill="none"/>)";
    case resources::kCmdSearchNext: // Search Next
        return R"(<circle cx="6" cy="6" r="4" fill="none" stroke="#424242" stroke-width="2"/>)"
               R"(<path d="M10 9v6M7 12l3 3 3-3" stroke="#1f5fbf" stroke-width="2" fill="none"/>)";
    case resources::kCmdSearchPrevious: // Search Previous
        return R"(<circle cx="6" cy="6" r="4" fill="none" stroke="#424242" stroke-width="2"/>)"
               R"(<path d="M10 15V9M7 12l3-3 3 3" stroke="#1f5fbf" stroke-width="2" fill="none"/>)";
    case resources::kCmdSaveAll: // Save All: two disks
        return R"(<rect x="1" y="1" width="10" height="10" fill="#1f5fbf"/><rect x="5" y="5" width="10" height="10" fill="#1f5fbf" stroke="#ffffff"/>)"
               R"(<rect x="8" y="6" width="4" height="3" fill="#ffffff"/>)";
    case resources::kCmdShowClassifiedView: // Classified view: a group bar with its members' bars indented
                                            // below it
        return R"(<rect x="1" y="1" width="10" height="4" fill="#966ec8"/><path d="M3.5 5v9M3.5 8.5h3M3.5 13.5h3" stroke="#424242"/>)"
               R"(<rect x="7" y="7" width="8" height="3" fill="#1ea03c"/><rect x="7" y="12" width="8" height="3" fill="#2846dc"/>)";
    case resources::kCmdShowOnlyPublicMembers: // Show only public members: the public member's green ball
                                               // alone
        return R"(<circle cx="8" cy="8" r="6.5" fill="#1ea03c" stroke="#145a23"/><circle cx="6" cy="6" r="2" fill="#a5e6b4"/>)";
    case resources::kCmdShowStaticMembers: // Show static members: an S
        return R"(<path d="M12.5 3.5C11 1.5 4 1.5 4 5s8.5 2.5 8.5 6S5 14.5 3.5 12.5" stroke="#7b1fa2" stroke-width="2.2" fill="none"/>)";
    case resources::kCmdShowFields: // Show fields: the field's blue diamond
        return R"(<path d="M8 1l7 7-7 7-7-7z" fill="#2846dc" stroke="#14236e"/>)";
    case resources::kCmdSortByName: // Sort by name: bars growing down beside a downward arrow
        return R"(<path d="M3.5 1v12M1 10.5l2.5 3 2.5-3" stroke="#1f5fbf" stroke-width="1.6" fill="none"/>)"
               R"(<rect x="8" y="2" width="3" height="2.5" fill="#424242"/><rect x="8" y="7" width="5" height="2.5" fill="#424242"/>)"
               R"(<rect x="8" y="12" width="7" height="2.5" fill="#424242"/>)";
    case resources::kCmdSortBySource: // Sort by source: indented lines of a text beside a downward arrow
        return R"(<path d="M3.5 1v12M1 10.5l2.5 3 2.5-3" stroke="#1f5fbf" stroke-width="1.6" fill="none"/>)"
               R"(<path d="M8 2.5h7M10 6h5M10 9.5h4M8 13h7" stroke="#c27c0e" stroke-width="1.6"/>)";
    case resources::kCmdOutlineExpandAll: // Expand all: two boxes with a plus, one below the other
        return R"(<rect x="1.5" y="1.5" width="7" height="7" fill="#ffffff" stroke="#424242"/><path d="M3 5h4M5 3v4" stroke="#1f5fbf" stroke-width="1.4"/>)"
               R"(<rect x="7.5" y="7.5" width="7" height="7" fill="#ffffff" stroke="#424242"/><path d="M9 11h4M11 9v4" stroke="#1f5fbf" stroke-width="1.4"/>)";
    case resources::kCmdOutlineCollapseAll: // Collapse all: two boxes with a minus
        return R"(<rect x="1.5" y="1.5" width="7" height="7" fill="#ffffff" stroke="#424242"/><path d="M3 5h4" stroke="#1f5fbf" stroke-width="1.4"/>)"
               R"(<rect x="7.5" y="7.5" width="7" height="7" fill="#ffffff" stroke="#424242"/><path d="M9 11h4" stroke="#1f5fbf" stroke-width="1.4"/>)";
    default: // any other command: a plain tile, so a button never goes without a picture
        return R"(<rect x="2" y="2" width="12" height="12" rx="2" fill="#757575"/>)";
    }
}

wxArtID themeArtOf(unsigned id) {
    switch (id) {
    case resources::kCmdNewFile:
        return wxART_NEW;
    case resources::kCmdOpen:
        return wxART_FILE_OPEN;
    case resources::kCmdSave:
        return wxART_FILE_SAVE;
    case resources::kCmdCut:
        return wxART_CUT;
    case resources::kCmdCopy:
        return wxART_COPY;
    case resources::kCmdPaste:
        return wxART_PASTE;
    case resources::kCmdFind:
        return wxART_FIND;
    case resources::kCmdUndo:
        return wxART_UNDO;
    case resources::kCmdRedo:
        return wxART_REDO;
    case resources::kCmdNavigateBackward:
        return wxART_GO_BACK;
    case resources::kCmdNavigateForward:
        return wxART_GO_FORWARD;
    default:
        return {};
    }
}

} // namespace

wxBitmapBundle commandArt(unsigned id, const wxSize& size) {
    wxArtID art = themeArtOf(id);
    if (!art.empty()) {
        wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(art, wxART_TOOLBAR, size);
        if (bundle.IsOk())
            return bundle;
    }
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)";
    svg += drawingOf(id);
    svg += "</svg>";
    return wxBitmapBundle::FromSVG(svg.c_str(), size);
}

} // namespace talvor
