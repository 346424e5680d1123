/*
 * Checks that an edit command goes to the window with the focus. Fake text and tree targets write
 * what they are told into one shared log, and each row of the table compares that log, in order,
 * with what the focus should lead to. isEnabled and run are tested as a pair, because run has to
 * respect the same rules by itself.
 */
#include "shell/EditRouting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

struct RecordingText : EditTarget {
    std::string name;
    std::vector<std::string>* log;
    bool enabled = true;
    RecordingText(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    // The command is logged by its enum number, so the expected strings depend on the values of
    // EditCommand: editor:2 is Paste and active:4 is Select All.
    void runEdit(EditCommand command) override {
        log->push_back(name + ":" + std::to_string(static_cast<int>(command)));
    }
    bool canEdit(EditCommand) const override { return enabled; }
};

struct RecordingTree : TreeClipboardTarget {
    std::vector<std::string>* log;
    explicit RecordingTree(std::vector<std::string>* l) : log(l) {}
    void copyToClipboard() override { log->push_back("tree:copy"); }
    void clearCutFlag() override { log->push_back("tree:clearCut"); }
    void pasteFromClipboard() override { log->push_back("tree:paste"); }
    void cutSelection() override { log->push_back("tree:cut"); }
    void deleteSelection() override { log->push_back("tree:delete"); }
    bool canEdit(EditCommand command) const override { return command != EditCommand::Paste; }
};

TEST(EditRoutingTest, TheFocusedWindowTakesTheCommand) {
    std::vector<std::string> log;
    RecordingText editor("editor", &log);
    RecordingText output("output", &log);
    RecordingText active("active", &log);
    RecordingTree tree(&log);
    using C = EditCommand;
    struct Case {
        EditFocus focus;
        C command;
        bool enabled;
        std::vector<std::string> log;
    };
    // The fourth part of a focus is the active editor, which is used when the tree gets Select
    // All. Copy in the tree takes two calls, copyToClipboard and then clearCutFlag, and the log
    // fixes their order.
    const Case cases[] = {
        {{EditFocusKind::Editor, &editor, nullptr, &active}, C::Paste, true, {"editor:2"}},
        {{EditFocusKind::TextBox, &output, nullptr, &active}, C::SelectAll, true, {"output:4"}},
        {{EditFocusKind::ProjectTree, nullptr, &tree, &active},
         C::Copy,
         true,
         {"tree:copy", "tree:clearCut"}},
        {{EditFocusKind::ProjectTree, nullptr, &tree, &active}, C::Cut, true, {"tree:cut"}},
        {{EditFocusKind::ProjectTree, nullptr, &tree, &active}, C::Delete, true, {"tree:delete"}},
        // The pane's own rule disables it.
        {{EditFocusKind::ProjectTree, nullptr, &tree, &active}, C::Paste, false, {}},
        // Select All in the tree selects the active editor's text, and nothing without one.
        {{EditFocusKind::ProjectTree, nullptr, &tree, &active}, C::SelectAll, true, {"active:4"}},
        {{EditFocusKind::ProjectTree, nullptr, &tree, nullptr}, C::SelectAll, true, {}},
        {{EditFocusKind::None, nullptr, nullptr, &active}, C::Copy, false, {}},
        {{EditFocusKind::None, nullptr, nullptr, &active}, C::SelectAll, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.focus.kind) * 10 + static_cast<int>(c.command));
        log.clear();
        EXPECT_EQ(EditRouting::isEnabled(c.focus, c.command), c.enabled);
        // Run is called for the disabled rows too; their empty log shows that it checks the rule
        // itself and does not rely on the caller.
        EditRouting::run(c.focus, c.command);
        EXPECT_EQ(log, c.log);
    }
    // An editor whose own handler disables the command is not run.
    editor.enabled = false;
    log.clear();
    EXPECT_FALSE(EditRouting::run({EditFocusKind::Editor, &editor, nullptr, nullptr}, C::Cut));
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace talvor
