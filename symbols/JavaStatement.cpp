/*
 * Builds the tree of statements in a body and answers which locals and local classes are visible
 * at a position. newJavaStatement picks the class for a kind, linkChild ties a nested statement to
 * its owner and root block, and declarations then go into scope tables that are made on first
 * need. Each table of locals can be chained to the global symbol table, and that link has to be
 * cut when a subtree is dropped. Questions about the method, class or package go through the root
 * block's owner, so they have no answer until the tree is linked and its root has a method as
 * owner.
 */
#include "symbols/JavaStatement.h"

#include "symbols/ClassInfo.h"
#include "symbols/CommonInfo.h"
#include "symbols/Degree1ExJavaStatement.h"
#include "symbols/Degree1JavaStatement.h"
#include "symbols/Degree2JavaStatement.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelNode.h"
#include "symbols/ScopeQueries.h"
#include "symbols/SymbolKinds.h"
#include "symbols/VisitedUnits.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace talvor {

namespace {

// The class each statement kind is made as.
enum class Shape : std::uint8_t { None, Plain, Degree1, Degree1Ex, Degree2, Block };

// Indexed by the statement kind, so the order must follow JavaStatement::Kind; a new kind needs an
// entry here and a larger kKindCount.
constexpr std::array<Shape, JavaStatement::kKindCount> kShapeOfKind = {
    Shape::Plain,     // 0 expression
    Shape::Degree1,   // 1 labeled
    Shape::Degree2,   // 2 if
    Shape::Degree1Ex, // 3 for
    Shape::Degree1Ex, // 4 enhanced for
    Shape::Degree1,   // 5 while
    Shape::Degree1,   // 6 do
    Shape::Plain,     // 7 break
    Shape::Plain,     // 8 continue
    Shape::Plain,     // 9 return
    Shape::Block,     // 10 switch
    Shape::Plain,     // 11
    Shape::Degree1,   // 12 synchronized
    Shape::Block,     // 13 try
    Shape::Degree1Ex, // 14 catch
    Shape::None,      // 15
    Shape::Plain,     // 16
    Shape::Plain,     // 17 empty
};

// Lower bound of `probe` in a declaration-ordered array: the first entry not declared before it.
std::int32_t firstNotDeclaredBefore(const ArrayBase& entries, const LSymbol& probe) {
    // Binary search: entries before first are declared before the probe, those from first + count
    // on are not. With five entries, three of them earlier, first and count go 0/5, 3/2, 3/1, 3/0
    // and the answer is 3. An empty entry counts as not earlier. The result is meaningful only if
    // the array is in declaration order.
    std::int32_t first = 0;
    std::int32_t count = entries.size();
    while (count > 0) {
        const std::int32_t half = count / 2;
        const antlr_improved::RefCount<LSymbol> entry(entries.at(first + half));
        if (entry && declaredBefore(*entry, probe)) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

// The entries declared before the probe, nearest first, into `result`.
void insertDeclaredBefore(const ArrayBase& entries, const LSymbol& probe, SymbolsTable& result,
                          int insertMode) {
    // The bound itself is not declared before the probe, so the walk starts one below it; a bound
    // of 0 starts at -1 and inserts nothing.
    for (std::int32_t i = firstNotDeclaredBefore(entries, probe) - 1; i >= 0; --i) {
        antlr_improved::RefCount<LSymbol> entry(entries.at(i));
        if (entry)
            result.insert(std::move(entry), insertMode);
    }
}

} // namespace

JavaStatement::JavaStatement() = default;

JavaStatement::JavaStatement(bool opensScope) : opensScope_(opensScope) {}

// Both the syntax node and the declarations point here with raw pointers, so these links must be
// cleared before the object is gone.
JavaStatement::~JavaStatement() {
    releaseDeclaringNode();
    releaseScopeTables();
}

void JavaStatement::releaseDeclaringNode() {
    if (ModelNode* node = modelNodeOf(declaringNode_)) {
        // The node may have been given to another statement since; that newer link must survive.
        if (node->getStatementUnit() == this)
            node->setStatementUnit(nullptr);
    }
    declaringNode_.reset();
}

void JavaStatement::releaseScopeTables() {
    if (!scopeTables)
        return;
    // Keep the declarations alive past the tables, so that those held elsewhere can be told their
    // scope is gone; the tables first leave the global table under their owner keys.
    std::vector<ArrayBase::Element> declarations;
    // Copying the elements takes a count on each, which is what keeps them valid after the reset
    // below.
    for (const ArrayBase* list : {&scopeTables->variables(), &scopeTables->classes()}) {
        for (std::int32_t i = 0; i < list->size(); ++i)
            declarations.push_back(list->at(i));
    }
    scopeTables.reset();
    for (const ArrayBase::Element& element : declarations) {
        auto* unit = dynamic_cast<CodeUnit*>(element.get());
        // A declaration that has been given another owner in the meantime keeps it.
        if (unit != nullptr && unit->owner == this)
            unit->owner = nullptr;
    }
}

MethodInfo* JavaStatement::getOwningMethod() const {
    if (rootBlock == nullptr)
        return nullptr;
    // An unlinked statement has no root block, and a root block may have no owner or one that is
    // not a method; all three cases end in null, which the callers test for.
    return dynamic_cast<MethodInfo*>(rootBlock->owner);
}

LSymbol* JavaStatement::getPackage() const {
    const MethodInfo* method = getOwningMethod();
    return method != nullptr ? method->getPackage() : nullptr;
}

LSymbol* JavaStatement::getClass() const {
    const MethodInfo* method = getOwningMethod();
    return method != nullptr ? dynamic_cast<LSymbol*>(method->owner) : nullptr;
}

String JavaStatement::getName() const {
    String text("statement");
    if (const MethodInfo* method = getOwningMethod())
        text += String(" in ") + method->getName();
    return text;
}

bool JavaStatement::isStaticScope() const {
    const MethodInfo* method = getOwningMethod();
    return method != nullptr && method->isStaticScope();
}

bool JavaStatement::isStatic() const {
    const MethodInfo* method = getOwningMethod();
    return method != nullptr && method->isStatic();
}

CodeUnit* JavaStatement::findInnermostAt(int line, int column, bool withFields) {
    // Tests scopeTables directly instead of calling tables(), so that a search by position does
    // not create tables.
    if (hasClassScope() && scopeTables) {
        if (CodeUnit* found = findInnermostInBlocks(scopeTables->classes(), line, column, withFields))
            return found;
    }
    return findBlockThroughStatements(line, column);
}

CodeUnit* JavaStatement::findBlockThroughStatements(int line, int column) const {
    std::vector<JavaStatement*> children;
    collectChildren(children);
    for (JavaStatement* child : children) {
        const Extent* extent = child->getExtent();
        // A child with an extent is settled here: it is the answer or its whole subtree is
        // skipped. A child without one, such as an if, cannot be tested itself, so the search goes
        // down into its children.
        if (extent != nullptr && extent->startLine > 0) {
            if (isInsideExtent(*child, line, column))
                return child;
        } else if (CodeUnit* found = child->findBlockThroughStatements(line, column)) {
            return found;
        }
    }
    return nullptr;
}

SymbolsTable& JavaStatement::getLocalTable() {
    return opensScope_ ? tables().variableTable : CodeUnit::getLocalTable();
}

StatementScopeTables* JavaStatement::getScopeTables() const {
    return opensScope_ ? &tables() : nullptr;
}

// Callers check opensScope_ first, as this makes tables for whatever statement it is called on.
// The chain may have been asked for before the tables existed, so the remembered state is applied
// when they are made.
StatementScopeTables& JavaStatement::tables() const {
    if (!scopeTables) {
        scopeTables = std::make_unique<StatementScopeTables>();
        if (localsChained_)
            scopeTables->variableTable.setChained(&SymbolsTable::global());
    }
    return *scopeTables;
}

bool JavaStatement::isStatement() const {
    return true;
}

CodeUnit::SymbolRef JavaStatement::lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int,
                                                                  bool) {
    if (!scopeTables || name.isNull())
        return {};
    // A class hides a variable of the same name when the mask asks for both.
    if ((kinds & symbolkind::kBeyondMembers) != 0) {
        if (SymbolRef found = scopeTables->classTable.firstOfName(name))
            return found;
    }
    if ((kinds & symbolkind::kVariable) != 0)
        return scopeTables->variableTable.firstOfName(name);
    return {};
}

void JavaStatement::collectMembers(SymbolsTable& result, SignatureSet&, VisitedUnits& visited, int line,
                                   int column, unsigned kinds, int, bool, int insertMode) {
    // The visit is recorded before the tables are checked, so a statement without tables also
    // counts as visited.
    if (!visited.enter(this) || !scopeTables)
        return;
    // Serves only as a position for declaredBefore and is never entered in a table.
    CommonInfo probe;
    probe.line = line;
    probe.column = column;
    if ((kinds & symbolkind::kVariable) != 0)
        insertDeclaredBefore(scopeTables->variables(), probe, result, insertMode);
    if ((kinds & symbolkind::kBeyondMembers) != 0)
        insertDeclaredBefore(scopeTables->classes(), probe, result, insertMode);
}

SymbolsTable* JavaStatement::getLookupScopes() {
    return opensScope_ ? &tables().classTable : nullptr;
}

void JavaStatement::addChild(const StatementRef&) {}

bool JavaStatement::isPlainStatement() const {
    return !opensScope_;
}

bool JavaStatement::hasClassScope() const {
    return opensScope_;
}

bool JavaStatement::hasScopeTables() const {
    return opensScope_;
}

void JavaStatement::initScope() {
    rootBlock = nullptr;
}

void JavaStatement::collectChildren(std::vector<JavaStatement*>&) const {}

JavaStatement::FieldRef JavaStatement::addLocalVariable(const FieldRef& variable) {
    if (!opensScope_ || !variable)
        return variable;
    StatementScopeTables& scope = tables();
    // The merge may answer a symbol other than the one passed in. The ordered list must hold that
    // same symbol, or lookup by name and collection by position would disagree; callers should go
    // on with the returned one.
    FieldRef stored(dynamic_cast<FieldInfo*>(addSymbolToTable(SymbolRef(variable), scope.variableTable)));
    if (!stored)
        return variable;
    scope.addVariable(ArrayBase::Element(stored));
    return stored;
}

JavaStatement::ClassRef JavaStatement::addLocalClass(const ClassRef& cls) {
    if (!opensScope_ || !cls)
        return cls;
    // Makes sure scopeTables is set, since the code below uses it directly.
    tables();
    ClassRef stored = cls;
    // Named local classes may be unpublished too (kept out of change sets); they still belong in
    // the class table, where their name is found.
    if (cls->unpublished && cls->isAnonymous()) {
        // This path bypasses addSymbolToTable, so the owner is set by hand.
        cls->setOwner(this);
        scopeTables->addAnonymousClass(ArrayBase::Element(cls));
    } else {
        // Read before the merge, because the class held afterwards may be a different object or
        // carry a different mark.
        const bool keepUnpublished = cls->unpublished;
        stored =
            ClassRef(dynamic_cast<ClassInfo*>(addSymbolToTable(SymbolRef(cls), scopeTables->classTable)));
        if (!stored)
            return cls;
        if (keepUnpublished)
            stored->unpublished = true;
    }
    // Anonymous and named classes both join the ordered list, which position searches and
    // collectMembers read.
    scopeTables->addClass(ArrayBase::Element(stored));
    return stored;
}

void JavaStatement::setDeclaringNode(const KeptNode& node) {
    // Also protects against being passed the reference from getDeclaringNode: releasing first
    // would empty the argument before it is copied.
    if (node == declaringNode_)
        return;
    releaseDeclaringNode();
    declaringNode_ = node;
    if (ModelNode* modelNode = modelNodeOf(declaringNode_))
        modelNode->setStatementUnit(this);
}

void JavaStatement::unchainLocals() {
    // Cleared even when there are no tables yet, so that tables made later start unchained.
    localsChained_ = false;
    if (!scopeTables)
        return;
    SymbolsTable& table = scopeTables->variableTable;
    SymbolsTable* chained = table.chained();
    if (chained == nullptr)
        return;
    // The symbols must be taken out while the chained table is still known; after the chain is
    // cut, a second call returns early above.
    if (!chained->empty()) {
        for (const SymbolsTable::SymbolRef& symbol : table.symbols()) {
            if (symbol)
                chained->remove(symbol);
        }
    }
    table.setChained(nullptr);
}

void JavaStatement::linkChild(JavaStatement& child) {
    child.owner = this;
    if (unpublished)
        child.unpublished = true;
    // Kept by the thread: every statement a walk makes is linked, nearly always alone.
    thread_local std::vector<JavaStatement*> subtree;
    // The child may already have nested statements, linked while it had no root block itself, so
    // the root is passed to its whole subtree. It can still be null here; makeRootScope sets it
    // for the finished tree.
    subtree.clear();
    collectSubtree(child, subtree);
    for (JavaStatement* statement : subtree)
        statement->rootBlock = rootBlock;
    child.chainLocals();
}

void JavaStatement::chainLocals() {
    localsChained_ = true;
    if (scopeTables)
        scopeTables->variableTable.setChained(&SymbolsTable::global());
}

void JavaStatement::disown(JavaStatement* child) const {
    // A child that has since been linked under another statement keeps that owner.
    if (child != nullptr && child->owner == this)
        child->owner = nullptr;
}

void JavaStatement::letGo(JavaStatement& child) const {
    disown(&child);
    std::vector<JavaStatement*> subtree;
    collectSubtree(child, subtree);
    for (JavaStatement* statement : subtree)
        statement->unchainLocals();
}

void JavaStatement::collectSubtree(JavaStatement& top, std::vector<JavaStatement*>& out) {
    // The vector doubles as the work queue: for A holding B and C, with D in B, it becomes A, B,
    // C, D. Starting at the old size leaves earlier entries alone, and an index stays valid when
    // appending moves the storage.
    std::size_t next = out.size();
    out.push_back(&top);
    while (next < out.size()) {
        const JavaStatement* statement = out[next++];
        statement->collectChildren(out);
    }
}

JavaStatement::StatementRef newJavaStatement(int depth, int kind) {
    // Must precede the table access below, which has no bounds check of its own.
    if (kind < 0 || kind >= JavaStatement::kKindCount)
        throw std::out_of_range("newJavaStatement: no statement kind " + std::to_string(kind));
    JavaStatement::StatementRef made;
    switch (kShapeOfKind[static_cast<std::size_t>(kind)]) {
    case Shape::None:
        // Returns before initScope, which would otherwise be called through an empty reference.
        return made;
    case Shape::Plain:
        made = new JavaStatement();
        break;
    case Shape::Degree1:
        made = new Degree1JavaStatement();
        break;
    case Shape::Degree1Ex:
        made = new Degree1ExJavaStatement();
        break;
    case Shape::Degree2:
        made = new Degree2JavaStatement();
        break;
    case Shape::Block:
        made = newStatementBlock(depth);
        break;
    }
    made->initScope();
    return made;
}

} // namespace talvor
