#pragma once

#include "core/ArrayBase.h"
#include "symbols/JavaStatement.h"

#include <vector>

namespace talvor {

// A braced block, and the holding blocks of switch (all case groups in one block) and try (body,
// handlers, finally). The root block of a statement tree is the body of a method or initializer.
// Only blocks carry a source extent, so position searches find blocks (and local classes) only.
class JavaStatementBlock : public JavaStatement {
public:
    using BlockRef = antlr_improved::RefCount<JavaStatementBlock>;

    // No owner, no extent yet, empty statements; scope tables made (see newStatementBlock).
    explicit JavaStatementBlock(int blockDepth);
    ~JavaStatementBlock() override;

    // The block dump: "{ // <address>", one line per local class, local variable and nested
    // statement (nested blocks dumped the same way), "} // <address>", indented two blanks per depth.
    String toString() const override;
    // "{}-block <address>", " in " and the owning method's name when there is one, " with depth=" depth.
    String getName() const override;
    const Extent* getExtent() const override;
    // The nested statement whose extent holds the position, else the local class that does.
    CodeUnit* findInnermostAt(int line, int column, bool withFields) override;
    bool isStatementBlock() const override;
    // Appends the child to `statements`, then links it.
    void addChild(const StatementRef& child) override;
    void collectChildren(std::vector<JavaStatement*>& children) const override;

    void setExtent(int startLine, int startColumn, int endLine, int endColumn);
    // Prepares the block as the body of a method or initializer: it becomes the root block of
    // every statement under it, loses its owner (the method sets itself next) and its variable
    // table is chained to the global table.
    void makeRootScope();
    // The body was replaced: the locals of the whole tree leave the global table and the tables
    // are unchained, so the old tree can be kept (and later freed) without touching shared tables.
    void detachRootScope();

    // All zero until set.
    Extent extent;
    // The statements directly inside the block, in source order (counted JavaStatements).
    ArrayBase statements;
    // Nesting depth given at creation; shown by the two text forms only.
    int depth = 0;
};

// A new block of that depth with its scope prepared.
JavaStatementBlock::BlockRef newStatementBlock(int depth);

} // namespace talvor
