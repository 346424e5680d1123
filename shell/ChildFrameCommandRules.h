#pragma once

#include "ui/UiState.h"

#include <vector>

// Which of the editor window's own commands the active document allows: comment, uncomment,
// indent, outdent and bookmark need a file of a project (a loose file is only looked at);
// collapsing and expanding every comment needs a Java document. The view decides the rest.
namespace talvor {

class ChildFrameCommandRules {
public:
    static constexpr unsigned kComment = 32789;
    static constexpr unsigned kUncomment = 33286;
    static constexpr unsigned kOutdent = 33229;
    static constexpr unsigned kIndent = 33230;
    static constexpr unsigned kToggleBookmark = 32996;
    static constexpr unsigned kCollapseComments = 33295;
    static constexpr unsigned kExpandComments = 33254;
    // The comment fold kinds' mask (block comment 4, doc comment 8).
    static constexpr int kCommentFoldMask = 12;

    static const std::vector<unsigned>& commands();
    // False for any command not in commands().
    static bool allowed(unsigned id, const UiState::ActiveDocument& document);
};

} // namespace talvor
