#pragma once

#include "core/RefCount.h"
#include "symbols/CodeUnit.h"
#include "symbols/StatementScopeTables.h"

#include "symbols/KeptNode.h"
#include "symbols/ModelNode.h"

#include <memory>
#include <vector>

namespace talvor {

class ClassInfo;
class FieldInfo;
class JavaStatementBlock;
class MethodInfo;

// One statement of a method, constructor or initializer body, as far as code assistance needs it:
// which locals and local classes it declares and how it nests. Plain statements (expressions,
// break, return, ...) declare nothing; the subclasses open a scope and own StatementScopeTables,
// made when first asked for or declared in: most scopes declare nothing.
//
// Ownership runs downwards only: a statement holds its nested statements, locals and local classes
// counted; they point back up (owner, rootBlock) raw, and those links are cleared when the upper
// statement goes. Syntax nodes point at statements raw; the statement holds its node and clears
// the node's link when it goes. Used under the database write mutex; no lock of its own.
class JavaStatement : public CodeUnit {
public:
    using StatementRef = antlr_improved::RefCount<JavaStatement>;
    using ClassRef = antlr_improved::RefCount<ClassInfo>;
    using FieldRef = antlr_improved::RefCount<FieldInfo>;

    // The kinds the statement rules pass to newJavaStatement.
    enum Kind : int {
        Expression = 0,
        Labeled = 1,
        If = 2,
        For = 3,
        ForEach = 4,
        While = 5,
        Do = 6,
        Break = 7,
        Continue = 8,
        Return = 9,
        Switch = 10,
        Unused11 = 11,
        Synchronized = 12,
        Try = 13,
        Catch = 14,
        Unused15 = 15, // makes no object
        Unused16 = 16,
        Empty = 17,
    };
    static constexpr int kKindCount = 18;

    JavaStatement();
    ~JavaStatement() override;

    // The package and class of the owning method; null when there is none.
    LSymbol* getPackage() const override;
    LSymbol* getClass() const override;
    // "statement", then " in " and the owning method's name when there is one.
    String getName() const override;
    // The owning method's answers; false when there is none.
    bool isStaticScope() const override;
    bool isStatic() const override;
    // The local class whose extent holds the position (statements with a class scope); else null.
    CodeUnit* findInnermostAt(int line, int column, bool withFields) override;
    // The variable table (made when none is yet); the shared empty table for a plain statement.
    SymbolsTable& getLocalTable() override;
    bool isStatement() const override;
    // Types (mask bits 4 and up) in the class table first, then variables (bit 1); never methods.
    // A miss answers empty whatever `allowMiss` says.
    SymbolRef lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int argument,
                                             bool allowMiss) override;
    // Once per collection (visited): the locals and local classes declared strictly before
    // (line, column), the nearest first. `flags` and `ownOnly` do not apply to locals.
    void collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited, int line,
                        int column, unsigned kinds, int flags, bool ownOnly, int insertMode) override;

    // The table in which the type names of this scope are found: the class table (made when none
    // is yet); null for a plain statement.
    virtual SymbolsTable* getLookupScopes();
    // Links a nested statement: it takes this statement as owner, this statement's root block,
    // and its variable table is chained to the global table. A plain statement drops the child.
    virtual void addChild(const StatementRef& child);
    // True only for the plain statement.
    virtual bool isPlainStatement() const;
    // Whether position searches look at the local classes: every statement but the plain one.
    virtual bool hasClassScope() const;
    // Whether the statement keeps scope tables: every statement but the plain one.
    virtual bool hasScopeTables() const;
    // Forgets the root block (linking sets it again); the scope tables are made when first needed.
    virtual void initScope();
    // Appends the directly nested statements, in order.
    virtual void collectChildren(std::vector<JavaStatement*>& children) const;
    // The first block holding the position below the nested statements that have no extent of
    // their own (if, loops, labels, synchronized, catch, a try and its holding block): only
    // blocks carry extents, and without this the locals of those blocks are out of reach.
    CodeUnit* findBlockThroughStatements(int line, int column) const;

    // Enters a local variable (declaration order) into the variable table through the merge and
    // answers the symbol now held there; a plain statement ignores it and answers `variable`.
    FieldRef addLocalVariable(const FieldRef& variable);
    // Enters a local class. An anonymous one (unpublished, named "new ...") takes this statement as
    // owner (which must be a block) and joins the anonymous list; a named one, unpublished or not,
    // is merged into the class table and keeps its unpublished mark.
    // Answers the class now held; a plain statement ignores it and answers `cls`.
    ClassRef addLocalClass(const ClassRef& cls);
    // The syntax node the statement was made for (SLIST, "for", "catch", "switch"): held counted,
    // and its statement link points here until the statement goes or another node is set.
    void setDeclaringNode(const KeptNode& node);
    const KeptNode& getDeclaringNode() const { return declaringNode_; }
    // The owner of the root block when that is a method (initializer blocks included); else null.
    MethodInfo* getOwningMethod() const;
    // Null for a plain statement; made when none is yet.
    StatementScopeTables* getScopeTables() const;
    // The locals leave the table the variable table is chained to (the global table), and the
    // chain is cut; the statement keeps them.
    void unchainLocals();
    // The variable table is chained to the global table, now or when it is made.
    void chainLocals();

    // Null until made (getScopeTables, a declaration) and for a plain statement.
    mutable std::unique_ptr<StatementScopeTables> scopeTables;
    // The body block at the root of this statement tree; null until linked.
    JavaStatementBlock* rootBlock = nullptr;

protected:
    // For the scope-opening subclasses: made without scope tables yet.
    explicit JavaStatement(bool opensScope);

    // Owner, root block, unpublished mark and variable-table chain of a child being linked.
    void linkChild(JavaStatement& child);
    // A child about to be dropped loses its owner link when that points here.
    void disown(JavaStatement* child) const;
    // A child being replaced: disowned, and the locals of its subtree leave the global table.
    void letGo(JavaStatement& child) const;
    // Puts every statement of the subtree under `top` (itself included) into `out`.
    static void collectSubtree(JavaStatement& top, std::vector<JavaStatement*>& out);

private:
    void releaseDeclaringNode();
    void releaseScopeTables();

    // The scope tables of a statement that opens a scope; made with the chain it is due.
    StatementScopeTables& tables() const;

    KeptNode declaringNode_;
    bool opensScope_ = false;
    // The variable table is to be chained to the global table: the state the tables take when
    // they are made (once made, the table's own chain is what counts).
    bool localsChained_ = false;
};

// A new statement of the kind's class, its scope prepared; empty for kind 15. The depth is used
// by the two block kinds (10 switch, 13 try). A kind outside 0..17 throws std::out_of_range.
JavaStatement::StatementRef newJavaStatement(int depth, int kind);

} // namespace talvor
