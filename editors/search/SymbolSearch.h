#pragma once

#include "classpath/PackageManager.h"
#include "editing/MemoryTextModel.h"
#include "editors/search/ResultBlock.h"
#include "editors/search/SymbolSearchOptions.h"
#include "symbols/ClassInfo.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

// The symbol search of one or more projects: packages, classes, methods and fields whose names
// match, one result line each, in blocks. A class, method or field declared in a file of the
// workspace gets the long line with the file's path, line and column and a record of its position
// there; anything else the short line and a plain record. The JDK's own packages are never listed.
// Holds the symbol database's lock one package at a time; runs on any thread.
namespace talvor {

class SymbolSearch {
public:
    using Deliver = std::function<void(ResultBlock block)>;

    // `workspaceFiles`: the paths of the workspace's files (taken on the UI thread).
    SymbolSearch(const SymbolSearchOptions& options, std::set<std::string> workspaceFiles);

    // Searches the packages of one project's package index, whose sources were parsed with that tab
    // width (declaration columns count tabs so); answers the matches listed so far.
    std::size_t searchPackages(PackageManager& packages, int tabWidth, const std::atomic<bool>& stop,
                               const Deliver& deliver);
    // The matches so far.
    std::size_t hitCount() const { return hits_; }

    // Whether the name matches the pattern (plain text) under the options.
    static bool nameMatches(std::string_view name, std::string_view pattern,
                            const SymbolSearchOptions& options);

private:
    // The class's matches; `shownName` stands before its members' names.
    void searchClass(ClassInfo& cls, const std::string& shownName, const std::atomic<bool>& stop);
    // The long form's " - path(line,column)" and the record, or nothing for a symbol without a file
    // of the workspace.
    bool place(const std::string& path, int line, int column, std::string& text, OutputSearchLine& record);
    void add(const std::string& text, const OutputSearchLine& record);
    void flush();

    SymbolSearchOptions options_;
    std::set<std::string> workspaceFiles_;
    std::map<std::string, std::unique_ptr<MemoryTextModel>> texts_; // files read for positions
    std::size_t hits_ = 0;
    int tabWidth_ = 4;
    ResultBlock block_;
    const Deliver* deliver_ = nullptr;
};

} // namespace talvor
