#pragma once

#include "symbols/CommonInfo.h"
#include "symbols/LSymbol.h"
#include "symbols/ModelNode.h"
#include "symbols/SymbolsTable.h"

#include <antlr/Token.hpp>

#include <initializer_list>
#include <string>

// Small hand-built stand-ins for what later layers provide: syntax-tree nodes with positions, a
// package, and a class scope with a field table chained to the global table.
namespace symboltest {

class TestNode : public ModelNode {
public:
    // The library's common node: a type and a text.
    const char* typeName() const override { return "TestNode"; }
    antlr::RefAST clone() const override { return antlr::RefAST(new TestNode(*this)); }
    std::string getText() const override { return text; }
    int getType() const override { return type; }
    void initialize(int newType, const std::string& newText) override {
        type = newType;
        text = newText;
    }
    void initialize(antlr::RefAST other) override { initialize(other->getType(), other->getText()); }
    void initialize(antlr::RefToken token) override { initialize(token->getType(), token->getText()); }
    void setText(const std::string& newText) override { text = newText; }
    void setType(int newType) override { type = newType; }

    int getLine() const override { return line; }
    int getColumn() const override { return column; }
    int getStartLine() const override { return rangeLine; }
    int getStartColumn() const override { return rangeColumn; }
    LSymbol* getDeclaringSymbol() const override { return declaringSymbol; }
    void setDeclaringSymbol(LSymbol* symbol) override { declaringSymbol = symbol; }

    int line = 0;
    int column = 0;
    int rangeLine = 0;
    int rangeColumn = 0;
    LSymbol* declaringSymbol = nullptr;
    int type = 0;
    std::string text;
};

// A node of `type` and `text` with the given children, in order.
inline antlr::RefAST node(int type, const std::string& text,
                          std::initializer_list<antlr::RefAST> children = {}) {
    antlr::RefAST made(new TestNode());
    made->initialize(type, text);
    for (const antlr::RefAST& child : children)
        made->addChild(child);
    return made;
}

inline TestNode* testNode(const antlr::RefAST& ast) {
    return dynamic_cast<TestNode*>(ast.get());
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
