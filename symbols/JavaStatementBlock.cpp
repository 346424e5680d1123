/*
 * Implements the block statement, which keeps an ordered list of nested statements, an extent in
 * the source and a nesting depth. A block can also be the root of a statement tree: makeRootScope
 * points the whole subtree at it, and other statements then find their method through its owner.
 * The destructor and detachRootScope take the locals of the tree out of the global table again.
 */
#include "symbols/JavaStatementBlock.h"

#include "symbols/LSymbol.h"
#include "symbols/MethodInfo.h"
#include "symbols/ScopeQueries.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace talvor {

namespace {

String hexAddress(const void* address) {
    // Two hex digits for each byte and the terminator: 17 characters for an 8-byte address.
    char digits[2 * sizeof(std::uintptr_t) + 1];
    std::snprintf(digits, sizeof digits, "%" PRIXPTR, reinterpret_cast<std::uintptr_t>(address));
    return String(digits);
}

String symbolText(const SymbolsTable::SymbolRef& symbol) {
    return symbol ? symbol->toString() : String("");
}

} // namespace

JavaStatementBlock::JavaStatementBlock(int blockDepth)
    : JavaStatement(true), statements(ArrayBase::withSize(0)), depth(blockDepth) {}

JavaStatementBlock::~JavaStatementBlock() {
    // The tree goes with its root: statements held elsewhere must not keep pointing at this
    // block, nor keep their locals in the global table.
    if (rootBlock == this) {
        // The subtree has to be collected while the statement list is still intact, because the
        // walk reads it.
        std::vector<JavaStatement*> subtree;
        collectSubtree(*this, subtree);
        for (JavaStatement* statement : subtree) {
            if (statement->rootBlock == this)
                statement->rootBlock = nullptr;
            statement->unchainLocals();
        }
    }
    for (std::int32_t i = 0; i < statements.size(); ++i)
        disown(dynamic_cast<JavaStatement*>(statements.at(i).get()));
    statements = ArrayBase();
}

String JavaStatementBlock::toString() const {
    // Two blanks for each level, so depth 2 gives four; the test keeps a negative depth from
    // becoming a huge unsigned count.
    const String indent(std::string(depth > 0 ? 2 * static_cast<std::size_t>(depth) : 0, ' '));
    const String address = hexAddress(this);
    const String lineEnd("\n");
    String text = indent + String("{ // ") + address + lineEnd;
    // Printing reads only tables that exist, so it does not change the block.
    if (scopeTables) {
        for (const SymbolsTable::SymbolRef& cls : scopeTables->classTable.symbols())
            text += indent + symbolText(cls) + lineEnd;
        for (const SymbolsTable::SymbolRef& variable : scopeTables->variableTable.symbols())
            text += indent + symbolText(variable) + lineEnd;
    }
    for (std::int32_t i = 0; i < statements.size(); ++i) {
        const ArrayBase::Element statement = statements.at(i);
        text += indent + (statement ? statement->toString() : String("")) + lineEnd;
    }
    text += indent + String("} // ") + address + lineEnd;
    return text;
}

String JavaStatementBlock::getName() const {
    String text = String("{}-block <") + hexAddress(this) + String(">");
    if (const MethodInfo* method = getOwningMethod())
        text += String(" in ") + method->getName();
    text += String(" with depth=") + String(std::to_string(depth));
    return text;
}

const Extent* JavaStatementBlock::getExtent() const {
    // Points into the block, so it is never null but is valid only while the block lives.
    return &extent;
}

CodeUnit* JavaStatementBlock::findInnermostAt(int line, int column, bool withFields) {
    // Direct children come first; the base method then tries the local classes and the blocks
    // below children without an extent.
    if (CodeUnit* found = findInnermostInBlocks(statements, line, column, withFields))
        return found;
    return JavaStatement::findInnermostAt(line, column, withFields);
}

bool JavaStatementBlock::isStatementBlock() const {
    return true;
}

void JavaStatementBlock::addChild(const StatementRef& child) {
    if (!child)
        return;
    statements.add(ArrayBase::Element(child));
    linkChild(*child);
}

void JavaStatementBlock::collectChildren(std::vector<JavaStatement*>& children) const {
    for (std::int32_t i = 0; i < statements.size(); ++i) {
        // Empty entries fail the cast and are left out, so callers can use the pointers unchecked.
        if (auto* statement = dynamic_cast<JavaStatement*>(statements.at(i).get()))
            children.push_back(statement);
    }
}

void JavaStatementBlock::setExtent(int startLine, int startColumn, int endLine, int endColumn) {
    extent = Extent{startLine, startColumn, endLine, endColumn};
}

void JavaStatementBlock::makeRootScope() {
    std::vector<JavaStatement*> subtree;
    collectSubtree(*this, subtree);
    for (JavaStatement* statement : subtree)
        statement->rootBlock = this;
    // Clears any earlier owner, so the method has to be set as owner after this call, or
    // getOwningMethod answers null for the whole tree.
    owner = nullptr;
    // linkChild chains nested statements, but a root has no parent to do so and chains itself.
    chainLocals();
}

void JavaStatementBlock::detachRootScope() {
    std::vector<JavaStatement*> subtree;
    collectSubtree(*this, subtree);
    // Root block links stay as they are; only the locals leave the global table.
    for (JavaStatement* statement : subtree)
        statement->unchainLocals();
}

JavaStatementBlock::BlockRef newStatementBlock(int depth) {
    JavaStatementBlock::BlockRef block(new JavaStatementBlock(depth));
    block->initScope();
    return block;
}

} // namespace talvor
