/*
 * Builds one constant flat table from CommandTable.inc, in which each row names its container by
 * id, and answers queries about the tree this forms. Walking up the parent ids leads to a root,
 * which isCommandRoot recognises without needing a row for it. Returned pointers and the span
 * refer to the static table, so they stay valid and callers free nothing.
 */
#include "resources/CommandTable.h"

#include "resources/CommandId.h"
#include "resources/StringTable.h"

namespace talvor {

namespace {

using namespace resources;

constexpr CommandRow kRows[] = {
#define TALVOR_COMMAND(id, parent, labelId, accelerator, kind)                                               \
    {id, parent, labelId, accelerator, CommandKind::kind},
#include "resources/CommandTable.inc"
#undef TALVOR_COMMAND
};

const CommandRow* containerRow(unsigned id) {
    for (const CommandRow& row : kRows) {
        if (row.id == id && (row.kind == CommandKind::Menu || row.kind == CommandKind::DropDown))
            return &row;
    }
    return nullptr;
}

} // namespace

std::span<const CommandRow> commandRows() {
    return kRows;
}

// Direct children only, in table order; empty when no row names this parent.
std::vector<const CommandRow*> childRows(unsigned parent) {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& row : kRows) {
        if (row.parent == parent)
            rows.push_back(&row);
    }
    return rows;
}

bool isCommandRoot(unsigned container) {
    switch (container) {
    case kMenuMain:
    case kMenuTab:
    case kMenuOutput:
    case kMenuPathList:
    case kToolbarFile:
    case kToolbarDebug:
    case kToolbarBuild:
    case kToolbarEditor:
    case kToolbarClassView:
    case kKeysMain:
        return true;
    default:
        return false;
    }
}

// Gives 0 when the chain meets an id with no Menu or DropDown row, or loops without reaching a
// root.
unsigned rootOf(const CommandRow& row) {
    unsigned parent = row.parent;
    // Bounded: a parent chain longer than the table is a loop.
    for (std::size_t steps = 0; steps <= std::size(kRows) && !isCommandRoot(parent); ++steps) {
        const CommandRow* up = containerRow(parent);
        if (up == nullptr)
            return 0;
        parent = up->parent;
    }
    return isCommandRoot(parent) ? parent : 0;
}

const CommandRow* findCommandRow(unsigned root, unsigned id) {
    for (const CommandRow& row : kRows) {
        // A DropDown passes, being a command as well as a container.
        if (row.id == id && row.kind != CommandKind::Menu && row.kind != CommandKind::Separator &&
            rootOf(row) == root)
            return &row;
    }
    return nullptr;
}

} // namespace talvor
