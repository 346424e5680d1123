/*
 * Answers which context menu an item gets and how each entry looks, without touching a widget. An
 * item is first reduced to a kind by kindOf; the kind then picks the menu, and the command id
 * picks the state, which is read from the model's options. Nothing is kept between calls, so a
 * state is only as fresh as the model and selection passed in.
 */
#include "panes/OutlineCommands.h"

#include "resources/StringTable.h"
#include "symbols/JavaModifiers.h"

namespace talvor {

namespace {

constexpr OutlineCommands::MenuEntry kSeparator{};

// Builds an ordinary entry. Go To Definition is the one default entry, so it is written out in
// classViewMenu instead.
OutlineCommands::MenuEntry entry(unsigned command, unsigned label) {
    return {command, label, false};
}

} // namespace

// Keeps two empty cases apart: no item at all is None, while an item that has no symbol is Other.
// Both get an empty menu.
OutlineCommands::ItemKind OutlineCommands::kindOf(const ClassTreeModel& model, TreePort::Node item) {
    const LSymbol* symbol = item == TreePort::kNone ? nullptr : model.symbolOf(item);
    if (symbol == nullptr)
        return item == TreePort::kNone ? ItemKind::None : ItemKind::Other;
    const unsigned kind = symbol->getKind();
    // The bits are tested from 4 down to 1 and the first match wins, so a kind of 6 gives Class, 3
    // gives Method and 8 gives Other.
    if ((kind & 4U) != 0)
        return ItemKind::Class;
    if ((kind & 2U) != 0)
        return ItemKind::Method;
    if ((kind & 1U) != 0)
        return ItemKind::Field;
    return ItemKind::Other;
}

std::vector<OutlineCommands::MenuEntry> OutlineCommands::classViewMenu(ItemKind kind, bool inPackagePane) {
    std::vector<MenuEntry> menu;
    if (kind != ItemKind::Class && kind != ItemKind::Method && kind != ItemKind::Field)
        return menu;
    menu.push_back({kGoToDefinition, resources::IDS_GO_TO_DEFINITION_33536, true});
    // A class returns from inside this branch because its menu already has the two sort entries;
    // falling through would add them a second time. Its last entry offers the pane the user is not
    // in.
    if (kind == ItemKind::Class) {
        menu.insert(menu.end(),
                    {kSeparator, entry(kShowOnlyPublic, resources::IDS_CONTEXT_SHOW_ONLY_PUBLIC_MEMBERS),
                     entry(kShowStatic, resources::IDS_CONTEXT_SHOW_STATIC_MEMBERS),
                     entry(kShowFields, resources::IDS_CONTEXT_SHOW_FIELDS),
                     entry(kClassifiedView, resources::IDS_CONTEXT_CLASSIFIED_VIEW), kSeparator,
                     entry(kSortByName, resources::IDS_CONTEXT_SORT_BY_NAME),
                     entry(kSortBySource, resources::IDS_CONTEXT_SORT_BY_SOURCE), kSeparator,
                     entry(kSwitchToProjectManager, resources::IDS_CONTEXT_SWITCH_TO_PROJECT_MANAGER)});
        menu.push_back(inPackagePane
                           ? entry(kSwitchToOutline, resources::IDS_CONTEXT_SWITCH_TO_OUTLINE)
                           : entry(kSwitchToPackageView, resources::IDS_SWITCH_TO_PACKAGE_VIEW_33433));
        return menu;
    }
    // Only outside the package pane do members get these extra entries. A field there ends up with
    // six: go to definition, separator, accessors, separator and the two sorts. In the package
    // pane it also gets six, with the switch to the outline in place of the accessors.
    if (!inPackagePane) {
        menu.push_back(kSeparator);
        if (kind == ItemKind::Method)
            menu.insert(menu.end(), {entry(kCollapseDefinition, resources::IDS_CONTEXT_COLLAPSE_DEFINITION),
                                     entry(kExpandDefinition, resources::IDS_CONTEXT_EXPAND_DEFINITION)});
        else
            menu.push_back(entry(kGenerateAccessors, resources::IDS_CONTEXT_GENERATE_GETTERS_AND_SETTERS));
    }
    menu.insert(menu.end(), {kSeparator, entry(kSortByName, resources::IDS_CONTEXT_SORT_BY_NAME),
                             entry(kSortBySource, resources::IDS_CONTEXT_SORT_BY_SOURCE)});
    if (inPackagePane)
        menu.insert(menu.end(),
                    {kSeparator, entry(kSwitchToOutline, resources::IDS_CONTEXT_SWITCH_TO_OUTLINE)});
    return menu;
}

CommandState OutlineCommands::classViewState(unsigned command, const ClassTreeModel& model,
                                             TreePort::Node selected) {
    CommandState state;
    switch (command) {
    case kShowOnlyPublic:
        state.checked = model.showOnlyPublic();
        break;
    case kShowFields:
        state.checked = model.showFields();
        break;
    case kShowStatic:
        state.checked = model.showStatic();
        break;
    case kClassifiedView:
        state.checked = model.classifiedView();
        break;
    // Both sort entries compare the same mode with different values, so at most one of them is
    // checked.
    case kSortByName:
        state.checked = model.sortMode() == ClassTreeModel::kByName;
        break;
    case kSortBySource:
        state.checked = model.sortMode() == ClassTreeModel::kBySource;
        break;
    case kGenerateAccessors: {
        // Also in the classified view: the class is the one above the Fields group.
        const LSymbol* symbol = selected == TreePort::kNone ? nullptr : model.symbolOf(selected);
        // The order of the tests matters: the null test has to come before the modifiers are read.
        // Every other command leaves enabled at its default and sets at most the check mark.
        state.enabled = symbol != nullptr && kindOf(model, selected) == ItemKind::Field &&
                        symbol->getModifiers().test(JavaModifiers::Private) &&
                        model.classOf(selected) != nullptr;
        break;
    }
    default:
        break;
    }
    return state;
}

std::vector<OutlineCommands::MenuEntry> OutlineCommands::packagePaneMenu(PackageItemKind kind) {
    // The shared start ends with a separator, so a menu that copies it can append its next group
    // directly, without adding one first.
    const std::vector<MenuEntry> creating{entry(kNewClass, resources::IDS_NEW_CLASS),
                                          entry(kNewInterface, resources::IDS_NEW_INTERFACE), kSeparator};
    switch (kind) {
    case PackageItemKind::Project: {
        std::vector<MenuEntry> menu = creating;
        menu.insert(menu.end(),
                    {entry(kRefreshPackages, resources::IDS_REFRESH_33426), kSeparator,
                     entry(kSwitchToProjectManager, resources::IDS_CONTEXT_SWITCH_TO_PROJECT_MANAGER)});
        return menu;
    }
    case PackageItemKind::PackageWithFolder: {
        std::vector<MenuEntry> menu = creating;
        menu.push_back(entry(kSwitchToProjectManager, resources::IDS_CONTEXT_SWITCH_TO_PROJECT_MANAGER));
        return menu;
    }
    // A package without a folder isn't offered a new class or interface, only the switch.
    case PackageItemKind::Package:
        return {entry(kSwitchToProjectManager, resources::IDS_CONTEXT_SWITCH_TO_PROJECT_MANAGER)};
    case PackageItemKind::Other:
        break;
    }
    return {};
}

unsigned OutlineCommands::keypadCommand(Key key, bool numLock) {
    // Without Num Lock the result is 0 before the key is even looked at, the same answer as for a
    // key that has no command.
    if (!numLock)
        return 0;
    switch (key) {
    case Key::KeypadMultiply:
        return kExpandAll;
    case Key::KeypadMinus:
        return kCollapseAll;
    default:
        return 0;
    }
}

} // namespace talvor
