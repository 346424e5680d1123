#pragma once

// Shared by the source-model tests: fixture text, and the symbol pass run as the driver runs it.

#include "parsers/java/JavaTreeParser.hpp"
#include "platform/SingleLock.h"
#include "symbols/Delta.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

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

// Runs the symbol pass over a tree as the driver does, under the database's serialize lock and
// write mutex.
inline void walk(SourceFileInfo& file, const antlr::RefAST& root) {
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
