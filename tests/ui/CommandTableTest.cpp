/*
 * Checks the static command table against the rules that menus, toolbars and key handling rely on.
 * The rows form trees through their parent ids, and most tests walk all rows and collect them in
 * maps to find duplicates or gaps. Labels are resolved through the string resources, key texts
 * through KeyChord, and command ids through the mapping to window ids. The fixed lists pin down
 * chosen rows, so a deliberate change to the table has to be made here too.
 */
#include "resources/CommandTable.h"
#include "core/ResourceStrings.h"
#include "ui/CommandIds.h"
#include "ui/KeyChord.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace talvor {

namespace {

// Menu and DropDown rows are the kinds whose id may serve as the parent of other rows.
bool isContainer(const CommandRow& row) {
    return row.kind == CommandKind::Menu || row.kind == CommandKind::DropDown;
}

} // namespace

// Every row hangs under a root, a command shows once per root, and the ids of submenus and
// drop-downs name one container each.
TEST(CommandTableTest, RowsFormTreesUnderTheirRoots) {
    // Uniqueness is per root: the same command may stand in a menu and on a toolbar, but not twice
    // in either.
    std::map<unsigned, std::set<unsigned>> commandsPerRoot;
    std::map<unsigned, int> containers;
    for (const CommandRow& row : commandRows()) {
        unsigned root = rootOf(row);
        EXPECT_NE(root, 0u) << "row " << row.id << " under " << row.parent << " reaches no root";
        // Containers are counted before the skip below, which would otherwise leave the submenus
        // out.
        if (isContainer(row))
            ++containers[row.id];
        // Rows with id 0 name no command and may repeat; a submenu's id is a container id, not a
        // command.
        if (row.id == 0 || row.kind == CommandKind::Menu)
            continue;
        // Command ids have to fit in 16 bits.
        EXPECT_LT(row.id, 0x10000u) << row.id;
        EXPECT_TRUE(commandsPerRoot[root].insert(row.id).second)
            << "command " << row.id << " twice in root " << root;
    }
    for (const auto& [id, count] : containers)
        EXPECT_EQ(count, 1) << "container " << id;
    // This direction needs a second look at the rows: the first loop proves that rows reach a
    // root, not that a submenu has children.
    for (const CommandRow& row : commandRows()) {
        if (row.kind == CommandKind::Menu) {
            EXPECT_FALSE(childRows(row.id).empty()) << "empty submenu " << row.id;
        }
    }
}

TEST(CommandTableTest, EveryLabelResolves) {
    for (const CommandRow& row : commandRows()) {
        // Without a label, a row must be of a kind that can do without text; an Item or a Check
        // lacking one fails here.
        if (row.labelId == 0) {
            EXPECT_TRUE(row.kind == CommandKind::Separator || row.kind == CommandKind::Control ||
                        row.kind == CommandKind::Key)
                << "row " << row.id << " has no text";
            continue;
        }
        EXPECT_NE(loadResourceString(row.labelId), "???") << "row " << row.id << " label " << row.labelId;
    }
}

// Keys parse, and no key of the main window's table runs two commands.
TEST(CommandTableTest, AcceleratorsParseAndNeverCollide) {
    // One map serves all roots, since the keys of the main menu, the tab menu and the key list act
    // in the same window.
    std::map<KeyChord, unsigned> owners;
    for (const CommandRow& row : commandRows()) {
        // The accelerator is read without a null check: a row with no key must hold an empty
        // string, not a null pointer.
        if (*row.accelerator == '\0')
            continue;
        auto chord = KeyChord::parse(row.accelerator);
        ASSERT_TRUE(chord.has_value()) << row.id << ": " << row.accelerator;
        unsigned root = rootOf(row);
        EXPECT_TRUE(root == kMenuMain || root == kMenuTab || root == kKeysMain)
            << "key on a toolbar row " << row.id;
        // When the chord is already there, emplace leaves the first owner in place and returns it.
        // The same command may repeat its key under another root; a different command may not.
        auto [it, added] = owners.emplace(*chord, row.id);
        EXPECT_TRUE(added || it->second == row.id)
            << chord->toString() << " runs " << it->second << " and " << row.id;
    }
    EXPECT_EQ(owners.at(*KeyChord::parse("Ctrl+Shift+N")), 32982u);
    EXPECT_EQ(owners.at(*KeyChord::parse("F7")), 32850u);
}

TEST(CommandTableTest, MenusAndToolbarsHoldTheirCommands) {
    struct Case {
        unsigned root;
        unsigned id;
        CommandKind kind;
    };
    const Case cases[] = {
        {kMenuMain, 32982, CommandKind::Item},         {kMenuMain, 33082, CommandKind::Check},
        {kMenuMain, 33291, CommandKind::Item},         {kMenuTab, 33087, CommandKind::Item},
        {kMenuPathList, 33305, CommandKind::Item},     {kMenuOutput, 33064, CommandKind::Item},
        {kToolbarFile, 33247, CommandKind::DropDown},  {kToolbarFile, 33302, CommandKind::Item},
        {kToolbarDebug, 33028, CommandKind::DropDown}, {kToolbarBuild, 33198, CommandKind::Button},
        {kKeysMain, 33287, CommandKind::Key},
    };
    // The kind is compared along with the presence, because the same number could be found as a
    // plain item where a drop-down is meant.
    for (const Case& c : cases) {
        const CommandRow* row = findCommandRow(c.root, c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->kind, c.kind) << c.id;
    }
    // The search stays within the given root: 32982 exists in the main menu, yet is not found from
    // the build toolbar.
    EXPECT_EQ(findCommandRow(kToolbarBuild, 32982), nullptr);
    // Top-level menus in the recorded order; Debug is not among them.
    std::vector<std::string> names;
    for (const CommandRow* row : childRows(kMenuMain))
        names.push_back(loadResourceString(row->labelId));
    EXPECT_EQ(names, (std::vector<std::string>{"&File", "&Edit", "&View", "&Search", "&Build", "&Run",
                                               "&Tools", "&Window", "&Help"}));
    // Equality of vectors also fixes the order of the buttons, not just their set.
    std::vector<unsigned> build;
    for (const CommandRow* row : childRows(kToolbarBuild))
        build.push_back(row->id);
    EXPECT_EQ(build, (std::vector<unsigned>{32850, 33198, 33291}));
}

TEST(KeyChordTest, ParsesTheTableForms) {
    struct Case {
        const char* text;
        unsigned modifiers;
        int key;
        const char* canonical;
    };
    // Input ignores case and modifier order, while toString writes one form with Ctrl, Alt, Shift
    // in that order: "Shift+Alt+Del" comes back as "Alt+Shift+Del". In "Ctrl++" the first plus
    // separates and the second is the key. Function keys count from kF1, so F7 is kF1 + 6.
    const Case cases[] = {
        {"Ctrl+Shift+N", KeyChord::kCtrl | KeyChord::kShift, 'N', "Ctrl+Shift+N"},
        {"ctrl+n", KeyChord::kCtrl, 'N', "Ctrl+N"},
        {"F7", 0, KeyChord::kF1 + 6, "F7"},
        {"Shift+F24", KeyChord::kShift, KeyChord::kF1 + 23, "Shift+F24"},
        {"Alt+,", KeyChord::kAlt, ',', "Alt+,"},
        {"Ctrl++", KeyChord::kCtrl, '+', "Ctrl++"},
        {"Ctrl+PgDn", KeyChord::kCtrl, KeyChord::kPageDown, "Ctrl+PgDn"},
        {"Shift+Alt+Del", KeyChord::kShift | KeyChord::kAlt, KeyChord::kDelete, "Alt+Shift+Del"},
    };
    for (const Case& c : cases) {
        auto chord = KeyChord::parse(c.text);
        ASSERT_TRUE(chord.has_value()) << c.text;
        EXPECT_EQ(chord->modifiers, c.modifiers) << c.text;
        EXPECT_EQ(chord->key, c.key) << c.text;
        EXPECT_EQ(chord->toString(), c.canonical) << c.text;
    }
    // Refused are a missing key, an unknown modifier, function keys outside F1 to F24, and
    // modifiers alone.
    for (const char* bad : {"", "Ctrl+", "Hyper+A", "F0", "F25", "Ctrl+Fx", "Ctrl+Shift"})
        EXPECT_FALSE(KeyChord::parse(bad).has_value()) << bad;
}

// Every command of the table has a window id of its own, and the id leads back to the command.
TEST(CommandIdsTest, EveryCommandHasItsOwnWindowId) {
    std::map<int, unsigned> owners;
    for (const CommandRow& row : commandRows()) {
        if (row.id == 0 || row.kind == CommandKind::Menu)
            continue;
        // Window ids must lie between 1 and 32766, so larger command ids are moved down into that
        // range and have to be moved back without loss.
        int windowId = windowIdOfCommand(row.id);
        ASSERT_GT(windowId, 0) << row.id;
        EXPECT_LT(windowId, 32767) << row.id;
        EXPECT_EQ(commandOfWindowId(windowId), row.id);
        auto [it, added] = owners.emplace(windowId, row.id);
        EXPECT_TRUE(added || it->second == row.id) << row.id << " and " << it->second;
    }
    // Low ids stay as they are. The block from 32768 moves down by 4096, so 36862 becomes 32766,
    // the last allowed value; 36863 would give 32767 and is refused below. From 57344 on, ids are
    // counted from 27000, so 57643 becomes 27299.
    EXPECT_EQ(windowIdOfCommand(101), 101);
    EXPECT_EQ(windowIdOfCommand(28416), 28416);
    EXPECT_EQ(windowIdOfCommand(57643), 27000 + 57643 - 57344);
    EXPECT_EQ(windowIdOfCommand(32768), 28672);
    EXPECT_EQ(windowIdOfCommand(36862), 32766);
    for (unsigned none : {0u, 27500u, 36863u, 61448u, 70000u})
        EXPECT_EQ(windowIdOfCommand(none), -1) << none;
    // Here 0 means no command, whereas the other direction reports failure as -1, since 0 is
    // itself no usable window id.
    for (int none : {0, -5, 32767, 40000})
        EXPECT_EQ(commandOfWindowId(none), 0u) << none;
}

} // namespace talvor
