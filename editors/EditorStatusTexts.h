#pragma once

#include <string>

// The texts the active editor view puts into the frame's status-bar panes.
namespace talvor {

struct EditorStatusTexts {
    // "Line: 1, Col: 0, Character: 0": the line from 1, the column and position from 0.
    static std::string position(int line, int column, int position);
    static std::string style(int style);
    // The fold level word's number above the base (1024 shows 0).
    static std::string foldLevel(int levelWord);
    static std::string overtype(bool on);
};

} // namespace talvor
