/*
 * Answers where a position falls among declarations and how symbols nest. Positions are (line,
 * column) pairs compared line first, so a column matters between equal lines alone. The nesting
 * questions climb the owner chain. The table and block searches stop at the first hit on one level
 * and leave going deeper to the caller.
 */
#include "symbols/ScopeQueries.h"

#include "symbols/CommonInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/SymbolsTable.h"

#include <utility>

namespace talvor {

namespace {

using Position = std::pair<int, int>;

// start < position <= end, on the unit's extent (the zero extent when it has none).
bool strictlyInsideExtent(const CodeUnit& unit, const Position& position) {
    // A zero extent starts and ends at the same pair, so no position can be both after its start
    // and not after its end.
    const Extent* extent = unit.getExtent();
    const Extent span = extent != nullptr ? *extent : Extent{};
    return Position{span.startLine, span.startColumn} < position &&
           position <= Position{span.endLine, span.endColumn};
}

} // namespace

bool isInsideExtent(const CodeUnit& unit, int line, int column) {
    return unit.getExtent() != nullptr && strictlyInsideExtent(unit, Position{line, column});
}

bool isSameOrInside(const CodeUnitBase* a, const CodeUnitBase* b) {
    // The climb starts at `a` itself. A null `a` answers false even for a null `b`, since the loop
    // ends before comparing.
    for (const CodeUnitBase* unit = a; unit != nullptr; unit = unit->owner) {
        if (unit == b)
            return true;
    }
    return false;
}

bool isInsideStatement(const CodeUnitBase& symbol) {
    // Starts at the owner, so a statement that has no statement above it answers false for itself.
    for (const CodeUnit* unit = symbol.owner; unit != nullptr; unit = unit->owner) {
        if (unit->isStatement())
            return true;
    }
    return false;
}

antlr_improved::RefCount<LSymbol> extentContains(int line, int column,
                                                 const antlr_improved::RefCount<LSymbol>& symbol) {
    const auto* declaration = dynamic_cast<const CommonInfo*>(symbol.get());
    if (declaration == nullptr)
        return {};
    const Position position{line, column};
    Position start{declaration->getLine(), declaration->getColumn()};
    Position end;
    if (dynamic_cast<const FieldInfo*>(declaration) != nullptr) {
        const int nameLength = declaration->name.isNull() ? 0 : declaration->name.length();
        end = Position{start.first, start.second + nameLength};
    } else {
        // Lines count from 1: line 0 is a declaration without a name's place (an initializer
        // block), whose extent starts at its body, not at the start of the file.
        if (start.first < 1 || start.second < 0) {
            const Extent* extent = declaration->getExtent();
            start = extent != nullptr ? Position{extent->startLine, extent->startColumn} : Position{0, 0};
        }
        declaration->getExtentEnd(end.first, end.second);
    }
    if (start <= position && position <= end)
        return symbol;
    return {};
}

LSymbol* findInnermostInTable(SymbolsTable& table, int line, int column, bool withFields) {
    const Position position{line, column};
    for (const SymbolsTable::SymbolRef& symbol : table.symbols()) {
        if (!symbol)
            continue;
        // Asked before the strict test because it accepts the start position too, which the strict
        // test leaves out.
        if (withFields && extentContains(line, column, symbol))
            return symbol.get();
        if (strictlyInsideExtent(*symbol, position))
            return symbol.get();
    }
    return nullptr;
}

CodeUnit* findInnermostInBlocks(const ArrayBase& blocks, int line, int column, bool withFields) {
    if (blocks.isNull())
        return nullptr;
    const Position position{line, column};
    for (int i = 0; i < blocks.size(); ++i) {
        // This reference ends with the loop body: the raw pointer returned stays valid while the
        // array or another holder keeps the block.
        antlr_improved::RefCount<CodeUnit> unit(blocks.at(i));
        if (!unit)
            continue;
        if (withFields && extentContains(line, column, antlr_improved::RefCount<LSymbol>(unit)))
            return unit.get();
        if (strictlyInsideExtent(*unit, position))
            return unit.get();
    }
    return nullptr;
}

} // namespace talvor
