#pragma once

#include "symbols/ClassInfo.h"
#include "symbols/ImportDeclaration.h"
#include "symbols/LSymbol.h"
#include "symbols/MarkupTags.h"
#include "symbols/PackageDeclaration.h"
#include "symbols/ParseError.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolsTable.h"

#include "symbols/KeptNode.h"
#include "symbols/ModelNode.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <istream>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace talvor {

class PackageLayer;

class ThreadStopSync;

// The symbol of one source file: the scope of its classes, the keeper of its diagnostics, of what
// its last parse found (package, imports, types, syntax tree) and of the per-line node maps that
// answer the editors' position queries. The parse itself is driven by the file kind's parser.
class SourceFileInfo : public LSymbol {
public:
    using ClassRef = ClassInfo::ClassRef;

    using ImportRef = ImportDeclaration::Ref;
    // Orders class-file entries by package name, ".", class-file name ("java.util.Map$Entry").
    struct ClassEntryLess {
        bool operator()(const SymbolRef& a, const SymbolRef& b) const;
    };
    struct TextLess {
        bool operator()(const String& a, const String& b) const { return a.compareTo(b) < 0; }
    };
    // Import text -> the class-file entries it may import.
    using ImportCandidates = std::map<String, std::set<SymbolRef, ClassEntryLess>, TextLess>;

    SourceFileInfo();
    ~SourceFileInfo() override;

    SourceFileInfo* getSourceFile() const override;
    bool isStaticScope() const override;
    bool isStatic() const override;
    void markMembersStale() override;
    void removeStaleMembers() override;
    // Reached as the parent of a top-level class: the file's own types, the single imports, the
    // file's package (static from there), the static on-demand imports, the on-demand imports.
    void collectLookupScopes(LookupScopeList& list, int& order, VisitedUnits& visited,
                             bool staticContext) override;
    // The top-level type whose extent holds the position; null outside every type.
    CodeUnit* findInnermostAt(int line, int column, bool withFields) override;
    // This scope only: the file's top-level types, when types are asked. Otherwise what the file's
    // package offers (its types, this file's among them).
    void collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited, int line,
                        int column, unsigned kinds, int flags, bool ownOnly, int insertMode) override;
    // The top-level type of that name, when types are asked; a member type is not named from here.
    // Without `allowMiss` the file's package is asked next. A miss answers empty, never throws.
    SymbolRef lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int argument,
                                             bool allowMiss) override;

    // A source larger than this is not parsed: its model holds no declarations (what a parse keeps
    // is some twenty times the text: a 50 MB file took a gigabyte). The editor keeps the text.
    static constexpr std::size_t kParseLimitBytes = 10U * 1024U * 1024U;
    static bool tooLargeToParse(std::uint64_t bytes) { return bytes > kParseLimitBytes; }

    // Parses the file at the model's path from disk, unless the model was already parsed from a
    // file of the same modification time and size; a file too large to parse leaves the model
    // empty. A stop request before the start returns at once. An unopenable file throws
    // std::runtime_error.
    void parseFile(int tabSize, const talvor::ThreadStopSync* stop, std::int64_t stamp);
    // An editor's re-parse of its text; `tick` is the time of its last change (0 = none). A text
    // too large to parse leaves the model empty.
    void parseEditorText(std::istream& in, int tabSize, const talvor::ThreadStopSync* stop,
                         std::uint64_t tick, std::int64_t stamp);
    // The file kind's parse driver. Answers true when it installed a new model; false when it
    // skipped the parse, or a failure or stop left the file cleared. A file kind without a parser
    // parses nothing. A stream in a failed state throws std::runtime_error.
    virtual bool parseStream(std::istream& in, const std::string& fileName, int tabSize,
                             const talvor::ThreadStopSync* stop, std::int64_t stamp, std::uint64_t tick);
    // The tags of a markup file; null for other kinds.
    virtual talvor::MarkupTags* getTagTree();
    // The package index the file's names resolve against (its project's); null when it has none.
    virtual PackageLayer* packageLayer() const { return nullptr; }

    // The unit that stands for the file at a position: the file itself. A file that embeds code of
    // another language answers the unit of that code there.
    virtual CodeUnit* getUnitAt(int line, int column);
    // The innermost unit whose extent holds the position (type, member, statement block), the file
    // when no type does. Takes the write mutex.
    CodeUnit* findInnermostCodeUnitAt(int line, int column, bool withFields);
    // Adds the classes the file names through its imports without being in its package: those of the
    // single-type imports, of the on-demand imports and of java.lang. Callers hold the write mutex.
    void collectVisibleClasses(SymbolsTable& result);
    // A node text (8-bit, in the file's code page) as a String.
    String decodeText(const std::string& text) const;

    // The full path, also the symbol's name; taken under the database's write mutex.
    void setPath(const String& fullPath);
    String getPath() const;

    // The package named by the declaration of the current parse.
    void setPackageName(const QualifiedName& packageName);
    void setPackageDeclaration(const antlr_improved::RefCount<PackageDeclaration>& declaration);
    // Keeps the import clause of the current parse and records what it makes visible.
    void addImport(const ImportRef& import);
    // Records in the import lists what the import makes visible. Here nothing: a file without a
    // package index has nothing to resolve imports against.
    virtual void resolveImport(const ImportDeclaration& import);
    // Keeps a copy of an import that could not be resolved, for the diagnostics.
    void addUnresolvedImport(const ImportDeclaration& import);
    // Empties the lists of what the imports make visible (not the declarations).
    void clearImportLists();
    // Calls `visit` for every filed identifier-like node, line by line in line order.
    template <typename Visitor>
    void forEachNameNode(Visitor&& visit) const {
        for (const FiledNode& filed : nameNodesByLine)
            visit(filed.node);
    }
    // The header is done: a file whose parse set no package is in the unnamed package.
    virtual void finishHeader();
    // Registers a type of the file (top-level, member); answers the symbol now held: a top-level
    // class is the one its package keeps (read from a class file, or that of the previous parse)
    // with the new data.
    ClassRef addClass(const ClassRef& cls);

    // Files the node in the per-line maps by its type; `endLine` and `endColumn` are its range end
    // (0 for nodes without one).
    void fileNode(const NodeRef& node, int endLine, int endColumn);
    // In name mode the name-like node whose text covers the column (a this or super call one
    // column before its start too); otherwise the call, cast, creation or assignment that ends
    // exactly there. Null when none. Callers hold the write mutex.
    NodeRef findNodeAt(int line, int column, bool nameMode) const;
    void clearNodeMaps();
    // Gives back the filed-node arrays' growth slack once a parse has filed all its nodes.
    void trimNodeMaps();
    // Empties the model of the last parse. With keepStamps the stamps, the classes and the package
    // stay, so that the next tree parse merges into them. Takes the write mutex itself.
    void clear(bool keepStamps);
    // Counts the clears (each parse's install clears first), under the write mutex: a count that
    // changed since a parse of one's own means another parse replaced that tree.
    std::uint64_t treeGeneration() const { return treeGeneration_.load(); }

    // Parse bookkeeping. beginParse answers false when the parse is to be skipped, after waiting
    // until no other parse of the file runs: a stamp (seconds) or tick (ms) not newer than the
    // latest parse's start; 0 means none. Otherwise it counts the parse in and records the start.
    bool beginParse(std::int64_t stamp, std::uint64_t tick);
    // Counts the parse out and makes its start the start of the last finished parse.
    void endParse();
    void waitUntilIdle();
    int activeParses() const;
    // The modification time and size of the file text that the model was last parsed from; a disk
    // parse is needed whenever the file's differ. -1 when unknown.
    void recordParsedFile(std::int64_t modificationTime, std::int64_t size);
    bool parsedFrom(std::int64_t modificationTime, std::int64_t size) const;
    // The file's modification time (seconds since 1970) and size as models record them; false, with
    // -1 for both, when it is no readable regular file.
    static bool readFileState(const std::string& fileName, std::int64_t& modificationTime,
                              std::int64_t& size);
    // Whether a parse that started at or after the tick (process uptime in ms) has finished.
    bool parsedSince(std::uint64_t tick) const;
    // Whether any parse of the file or of a text of it has finished, or one is recorded.
    bool everParsed() const;
    // Its file item let go of it (the file went or was made anew): a parse still queued for it
    // would take over the classes the new item's model declares, and they would go with this model.
    void markDropped() { dropped_.store(true); }
    bool dropped() const { return dropped_.load(); }
    // Whether the model was last parsed from an editor's text rather than from its file, so that
    // the file must be parsed again once the editor lets go. Only the parses change it:
    // parseEditorText sets it and parseFile clears it; leaveEditorText is the one other way out.
    bool parsedFromEditor() const { return parsedFromEditor_.load(); }
    // The editor's text stops standing for the file (its editor closed, or the model now names
    // another file). Answers whether the model was last parsed from that text; whoever gets true
    // has the file parsed again.
    bool leaveEditorText() { return parsedFromEditor_.exchange(false); }

    String path;
    // Code page of the file's text, used to turn node texts into Strings.
    int codePage = 65001;
    std::uint64_t lastParseStartTick = 0;
    std::uint64_t parseStartTick = 0;
    std::int64_t lastParseStamp = 0;
    std::int64_t parseStamp = 0;
    bool isStandalone = false;

    QualifiedName packageName;
    bool packageSet = false;
    antlr_improved::RefCount<PackageDeclaration> packageDeclaration;
    std::vector<ImportRef> importDeclarations;

    // What the imports make visible; the file's lookup scopes are built from these. Packages
    // imported with ".*" (PackageInfo symbols), and source classes so imported for their member types:
    std::vector<SymbolRef> onDemandImports;
    // Packages named by "import static ... .*":
    std::vector<SymbolRef> staticOnDemandImports;
    // Members (and classes) made visible by their own name through their owner by static imports:
    std::vector<SymbolRef> singleNameImports;
    // Class-file entries (ClassFileNameToInfoMap symbols) that single-type imports name, keyed by
    // "package.ClassFileName"; organize imports replaces the map as a whole. An entry's class is
    // read through its package's layer: PackageLayer::findType(package, entry name).
    ImportCandidates importCandidates;
    // Copies of the imports that could not be resolved.
    std::vector<ImportRef> unresolvedImports;
    // Packages named by imports are queued for loading, and outer classes of imported nested
    // classes read first.
    bool loadImports = false;
    // Every published type the file declares; unpublished ones (anonymous and local) apart.
    SymbolsTable classes;
    std::vector<ClassRef> unpublishedClasses;
    // The root of the last syntax tree (one element after a parse; empty after a clear), which
    // keeps the tree's arena and so the filed nodes.
    std::vector<KeptNode> syntaxTrees;

    // Syntax errors and the model's findings at declarations and names.
    std::list<ParseError> errors;
    // How many of them the recogniser reported (the rest are the model's findings): a file with
    // syntax errors has parts its model lacks.
    std::size_t syntaxErrorCount = 0;
    // Findings of the type checks of expressions.
    std::list<ParseError> expressionErrors;

protected:
    // Files a top-level type of the current parse in the file's package, which merges it into the
    // class it already holds under that name; answers the class the package keeps. Empty: the file
    // has no package index, and the file's own table merges.
    virtual ClassRef fileInPackage(const ClassRef& cls);

private:
    // 16 bytes: a parse files over a million. The construct map's key is the node's end line, so
    // its end column is all it adds; the other maps need none. The node is raw: syntaxTrees keeps
    // its tree, and both are cleared together.
    struct FiledNode {
        NodeRef node;
        int line = 0; // the key the node is filed under
        int endColumn = 0;
    };
    // Filed nodes in the order of their keys and, under one key, in the order filed: one array
    // rather than a map node and a list per line, since a parse files over a million of them.
    using NodeMap = std::vector<FiledNode>;

    static void fileUnder(NodeMap& map, FiledNode filed);

    void detachClass(const ClassRef& cls);
    // The classes read for the single-type imports' class-file entries, those that have a package.
    std::vector<SymbolRef> importCandidateClasses() const;

    NodeMap nameNodesByLine;
    NodeMap constructNodesByEndLine;
    NodeMap assignmentNodesByLine;

    mutable std::mutex parseMutex;
    std::condition_variable idle;
    int activeParseCount = 0;
    std::int64_t parsedModificationTime = -1;
    std::int64_t parsedSize = -1;
    std::atomic<std::uint64_t> treeGeneration_{0};
    std::atomic<bool> dropped_{false};
    std::atomic<bool> parsedFromEditor_{false};
};

} // namespace talvor
