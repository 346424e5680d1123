/*
 * Lists the editor window's own commands and answers, from the kind and flags of the active
 * document alone, whether one is allowed.
 */
#include "shell/ChildFrameCommandRules.h"

namespace talvor {

const std::vector<unsigned>& ChildFrameCommandRules::commands() {
    static const std::vector<unsigned> ids{kComment,        kUncomment,        kOutdent,       kIndent,
                                           kToggleBookmark, kCollapseComments, kExpandComments};
    return ids;
}

// An id added to commands() needs a case here too, or it is refused by the default.
bool ChildFrameCommandRules::allowed(unsigned id, const UiState::ActiveDocument& document) {
    const bool editor = document.kind == UiState::ActiveDocument::Kind::Editor;
    switch (id) {
    case kComment:
    case kUncomment:
    case kOutdent:
    case kIndent:
    case kToggleBookmark:
        return editor && !document.looseFile;
    // looseFile is not tested here: a loose Java file can still fold its comments.
    case kCollapseComments:
    case kExpandComments:
        return editor && document.isJava;
    default:
        return false;
    }
}

} // namespace talvor
