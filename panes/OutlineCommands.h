#pragma once

#include "panes/ClassTreeModel.h"
#include "resources/CommandId.h"
#include "ui/CommandState.h"

#include <vector>

// The class view's and the package pane's commands without widgets: their ids, the context menu
// each kind of item gets, and each command's state for the item selected.
namespace talvor {

class OutlineCommands {
public:
    enum Command : unsigned {
        kNewClass = resources::kCmdCreateNewClass,
        kNewInterface = resources::kCmdCreateNewInterface,
        kGenerateAccessors = resources::kCmdGenerateGettersAndSetters,
        kShowOnlyPublic = resources::kCmdShowOnlyPublicMembers,
        kGoToDefinition = resources::kCmdOutlineGoToDefinition,
        kCollapseDefinition = resources::kCmdCollapseDefinition,
        kExpandDefinition = resources::kCmdExpandDefinition,
        kSwitchToProjectManager = resources::kCmdSwitchToProjectManager,
        kSwitchToOutline = resources::kCmdSwitchToOutline,
        kSwitchToPackageView = resources::kCmdSwitchToPackageView,
        kShowFields = resources::kCmdShowFields,
        kShowStatic = resources::kCmdShowStaticMembers,
        kSortByName = resources::kCmdSortByName,
        kSortBySource = resources::kCmdSortBySource,
        kClassifiedView = resources::kCmdShowClassifiedView,
        kExpandAll = resources::kCmdOutlineExpandAll,
        kCollapseAll = resources::kCmdOutlineCollapseAll,
        kRefreshPackages = resources::kCmdRefreshPackages,
    };

    // One entry of a context menu: command 0 is a separator; label is a string-table id.
    struct MenuEntry {
        unsigned command = 0;
        unsigned label = 0;
        bool isDefault = false;

        bool operator==(const MenuEntry&) const = default;
    };

    enum class ItemKind { None, Class, Method, Field, Other };
    // What the class view's item stands for.
    static ItemKind kindOf(const ClassTreeModel& model, TreePort::Node item);

    // The class view's menu for the item; empty for groups, the placeholder and no item.
    static std::vector<MenuEntry> classViewMenu(ItemKind kind, bool inPackagePane);
    // Checks and radios follow the view's options; Generate Getters and Setters needs a private
    // field with a class above it.
    static CommandState classViewState(unsigned command, const ClassTreeModel& model,
                                       TreePort::Node selected);

    enum class Key { Other, KeypadMultiply, KeypadMinus };
    // The keypad keys of the class view, acted on when released with Num Lock on: * Expand all,
    // - Collapse all; 0 for any other key or with Num Lock off.
    static unsigned keypadCommand(Key key, bool numLock);

    enum class PackageItemKind { Project, PackageWithFolder, Package, Other };
    // The package pane's menu for the item.
    static std::vector<MenuEntry> packagePaneMenu(PackageItemKind kind);
};

} // namespace talvor
