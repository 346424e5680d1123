/*
 * Turns the active view's numbers into the texts of the status-bar panes, mostly through format
 * strings of the string table, and keeps no state.
 */
#include "editors/EditorStatusTexts.h"

#include "core/ResourceStrings.h"
#include "editors/FoldLines.h"
#include "resources/StringTable.h"

namespace talvor {

std::string EditorStatusTexts::position(int line, int column, int position) {
    return formatResourceString(resources::IDS_INDICATOR_POSITION_FORMAT,
                                {std::to_string(line + 1), std::to_string(column), std::to_string(position)});
}

std::string EditorStatusTexts::style(int style) {
    return formatResourceString(resources::IDS_INDICATOR_STYLE_FORMAT, {std::to_string(style)});
}

// The header flag and other high bits are masked off before the base is subtracted: 0x2401 gives
// 0x401 - 0x400, shown as 1.
std::string EditorStatusTexts::foldLevel(int levelWord) {
    return formatResourceString(resources::IDS_INDICATOR_FOLD_LEVEL_FORMAT,
                                {std::to_string((levelWord & kFoldNumberMask) - kFoldBase)});
}

std::string EditorStatusTexts::overtype(bool on) {
    return on ? "OVR" : "";
}

} // namespace talvor
