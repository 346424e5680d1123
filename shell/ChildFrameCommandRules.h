#pragma once

#include "resources/CommandId.h"
#include "ui/UiState.h"

#include <vector>

// Which of the editor window's own commands the active document allows: comment, uncomment,
// indent, outdent and bookmark need a file of a project (a loose file is only looked at);
// collapsing and expanding every comment needs a Java document. The view decides the rest.
namespace talvor {

class ChildFrameCommandRules {
public:
    static constexpr unsigned kComment = resources::kCmdComment;
    static constexpr unsigned kUncomment = resources::kCmdUncomment;
    static constexpr unsigned kOutdent = resources::kCmdDecreaseIndentButton;
    static constexpr unsigned kIndent = resources::kCmdIncreaseIndentButton;
    static constexpr unsigned kToggleBookmark = resources::kCmdToggleBookmark;
    static constexpr unsigned kCollapseComments = resources::kCmdCollapseAllComment;
    static constexpr unsigned kExpandComments = resources::kCmdExpandAllComment;
    // The comment fold kinds' mask (block comment 4, doc comment 8).
    static constexpr int kCommentFoldMask = 12;

    static const std::vector<unsigned>& commands();
    // False for any command not in commands().
    static bool allowed(unsigned id, const UiState::ActiveDocument& document);
};

} // namespace talvor
