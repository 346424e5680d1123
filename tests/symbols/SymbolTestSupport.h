#pragma once

#include "symbols/CommonInfo.h"
#include "symbols/KeptNode.h"
#include "symbols/LSymbol.h"
#include "symbols/ModelNode.h"
#include "symbols/SymbolsTable.h"
#include "symbols/SyntaxTree.h"

#include <antlr/Token.hpp>

#include <initializer_list>
#include <new>
#include <string>

namespace talvor {

// Small hand-built stand-ins for what later layers provide: syntax-tree nodes with positions, a
// package, and a class scope with a field table chained to the global table.
namespace symboltest {

// The tree of the nodes the tests make, kept for the process.
inline const SyntaxTree::Ref& testTree() {
    static const SyntaxTree::Ref tree = SyntaxTree::create();
    return tree;
}

// A node of the tests' tree; ranged, so that it answers the range queries too.
class TestNode : public ModelNode {
public:
    static TestNode* make() { return new (allocate(*testTree(), Form::ranged)) TestNode(); }

private:
    TestNode() : ModelNode(Form::ranged) {}
};

// A node of `type` and `text` with the given children, in order.
inline NodeRef node(int type, const std::string& text, std::initializer_list<NodeRef> children = {}) {
    TestNode* made = TestNode::make();
    made->setType(type);
    made->setText(text);
    for (const NodeRef& child : children)
        made->addChild(child);
    return made;
}

inline ModelNode* testNode(const NodeRef& ast) {
    return ast.get();
}

// The node kept with the tests' tree, as symbols keep their declaring nodes.
inline KeptNode kept(const NodeRef& ast) {
    return KeptNode(ast);
}

class TestPackage : public LSymbol {
public:
    explicit TestPackage(const char* packageName) { name = String(packageName); }
    LSymbol* getPackage() const override { return const_cast<TestPackage*>(this); }
};

// A class: kind 4, its own class, a field table chained to `chainTo`, re-read through the merge.
class TestClass : public CommonInfo {
public:
    explicit TestClass(const char* className, SymbolsTable* chainTo = nullptr) {
        name = String(className);
        fields.setChained(chainTo);
    }
    ~TestClass() override { fields.clear(); }

    unsigned getKind() const override { return 4; }
    bool isStaticScope() const override { return false; }
    LSymbol* getClass() const override { return const_cast<TestClass*>(this); }
    SourceFileInfo* getSourceFile() const override { return sourceFile; }
    void markMembersStale() override { CodeUnit::markMembersStale(fields); }
    void removeStaleMembers() override { CodeUnit::removeStaleMembers(fields, &removedMembers); }

    SymbolsTable fields;
    SourceFileInfo* sourceFile = nullptr;
    std::vector<SymbolRef> removedMembers;
};

// A method scope (kind 2) for qualifier texts and parameter ownership.
class TestMethod : public CommonInfo {
public:
    explicit TestMethod(const char* methodName, const char* displayName) : display_(displayName) {
        name = String(methodName);
    }
    unsigned getKind() const override { return 2; }
    String getDisplayName() const override { return display_; }

private:
    String display_;
};

} // namespace symboltest

} // namespace talvor
