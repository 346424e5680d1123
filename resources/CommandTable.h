#pragma once

#include <span>
#include <vector>

// The menus, toolbars and accelerators as data (rows in CommandTable.inc): the wx layer builds the
// bars from them and tests enumerate them.
namespace talvor {

// The roots of the table and its submenus. Roots and submenus are keys above the range of command
// ids (which stay below 0x10000), so that menu 127 and toolbar 127 do not meet.
enum CommandContainer : unsigned {
    kMenuMain = 0x10000 + 127,
    kMenuTab = 0x10000 + 169,
    kMenuOutput = 0x10000 + 171,
    kMenuPathList = 0x10000 + 235,
    kToolbarFile = 0x20000 + 127,
    kToolbarDebug = 0x20000 + 218,
    kToolbarBuild = 0x20000 + 124,
    kToolbarEditor = 0x20000 + 196,
    kToolbarClassView = 0x20000 + 61452,
    kKeysMain = 0x30000 + 127,

    kSubmenuFile = 0x40001,
    kSubmenuFileNew,
    kSubmenuRecentFiles,
    kSubmenuRecentProjects,
    kSubmenuEdit,
    kSubmenuEditSelect,
    kSubmenuEditDuplicate,
    kSubmenuEditFormat,
    kSubmenuEditFolding,
    kSubmenuView,
    kSubmenuViewOther,
    kSubmenuSearch,
    kSubmenuSearchGoto,
    kSubmenuBuild,
    kSubmenuRun,
    kSubmenuTools,
    kSubmenuToolsLanguage,
    kSubmenuWindow,
    kSubmenuHelp,
    kSubmenuRunExecuteAs,
};

enum class CommandKind { Menu, Item, Check, Separator, Button, DropDown, Label, Control, Key };

struct CommandRow {
    unsigned id;      // command id; a container key for Menu rows; 0 for separators and labels
    unsigned parent;  // a root or the id of a Menu or DropDown row
    unsigned labelId; // string-table id of the text or tooltip; 0 for none
    const char* accelerator;
    CommandKind kind;
};

// Every row, in table order.
std::span<const CommandRow> commandRows();
// The rows whose parent is the container (a root, a Menu or a DropDown row's id), in order.
std::vector<const CommandRow*> childRows(unsigned parent);
// The first row of the command under the root (searching its submenus and drop-downs); nullptr
// when the root does not hold it.
const CommandRow* findCommandRow(unsigned root, unsigned id);
// The root that the row's parent chain ends in.
unsigned rootOf(const CommandRow& row);
bool isCommandRoot(unsigned container);

} // namespace talvor
