/*
 * Checks which editing commands are allowed for the active document, by asking the rules about
 * hand-built document states, with no window involved. Five text commands share one expected
 * answer and the two comment-fold commands share another, so each row of the table needs two
 * flags.
 */
#include "shell/ChildFrameCommandRules.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

using Rules = ChildFrameCommandRules;
using Kind = UiState::ActiveDocument::Kind;

UiState::ActiveDocument document(Kind kind, bool java, bool loose) {
    UiState::ActiveDocument doc;
    doc.kind = kind;
    doc.isJava = java;
    doc.looseFile = loose;
    return doc;
}

TEST(ChildFrameCommandRulesTest, ALooseFileIsOnlyLookedAtAndCommentFoldsNeedJava) {
    struct Case {
        const char* what;
        UiState::ActiveDocument doc;
        bool editing;      // comment, uncomment, indent, outdent, bookmark
        bool commentFolds; // collapse and expand every comment
    };
    // The two answers are independent: a loose Java file may fold its comments but not be edited,
    // and a project's XML file is the reverse.
    const Case cases[] = {
        {"Java file of a project", document(Kind::Editor, true, false), true, true},
        {"XML file of a project", document(Kind::Editor, false, false), true, false},
        {"loose Java file", document(Kind::Editor, true, true), false, true},
        {"loose text file", document(Kind::Editor, false, true), false, false},
        {"untitled document (no item)", document(Kind::Editor, false, false), true, false},
        {"web page", document(Kind::Browser, false, false), false, false},
        {"nothing open", document(Kind::None, false, false), false, false},
    };
    for (const Case& c : cases) {
        for (unsigned id :
             {Rules::kComment, Rules::kUncomment, Rules::kIndent, Rules::kOutdent, Rules::kToggleBookmark})
            EXPECT_EQ(Rules::allowed(id, c.doc), c.editing) << c.what << " " << id;
        for (unsigned id : {Rules::kCollapseComments, Rules::kExpandComments})
            EXPECT_EQ(Rules::allowed(id, c.doc), c.commentFolds) << c.what << " " << id;
    }
    EXPECT_EQ(Rules::commands().size(), 7u);
    // An id outside the seven is refused even for a project's Java file, the state that allows all
    // of them.
    EXPECT_FALSE(Rules::allowed(57634, document(Kind::Editor, true, false))) << "not a rule of the window";
}

} // namespace
} // namespace talvor
