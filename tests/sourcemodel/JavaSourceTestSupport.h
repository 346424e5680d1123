#pragma once

// Shared by the source-model tests: fixture text, and the symbol pass run as the driver runs it.

#include "parsers/java/JavaTreeParser.hpp"
#include "parsers/java/TNode.h"
#include "platform/SingleLock.h"
#include "symbols/Delta.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace talvor {

namespace javasourcetest {

// The text of tests/fixtures/java/<name>.
inline std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(TALVOR_FIXTURES_DIR) + "/java/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names of the symbols of one set of a change set.
inline std::set<std::string> symbolNames(const Delta::SymbolSet& set) {
    std::set<std::string> names;
    for (const auto& symbol : set)
        names.insert(symbol->name.toStdString());
    return names;
}

// A node in a tree kept for the process, for tests that graft nodes into parsed trees.
inline NodeRef makeNode(int type, const char* text) {
    static const SyntaxTree::Ref tree = SyntaxTree::create();
    TNode* node = TNode::make(*tree);
    node->initialize(type, text);
    return node;
}

// Runs the symbol pass over a tree as the driver does, under the database's serialize lock and
// write mutex; the symbols keep their nodes with the root's tree.
inline void walk(SourceFileInfo& file, const KeptNode& root) {
    SymbolsLockState& lock = SymbolsLockState::global();
    platform::SingleLock serializing(lock.serializeSemaphore, true);
    platform::SingleLock writing(lock.writeMutex, true);
    JavaTreeParser parser;
    parser.sourceFile = &file;
    file.markMembersStale();
    parser.compilationUnit(root);
    file.removeStaleMembers();
}

} // namespace javasourcetest

} // namespace talvor
