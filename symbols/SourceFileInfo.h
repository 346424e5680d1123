#pragma once

#include "symbols/ClassInfo.h"
#include "symbols/LSymbol.h"
#include "symbols/ParseError.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolsTable.h"

#include <antlr/AST.hpp>

#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <vector>

// The symbol of one source file: the scope of its classes, the keeper of its diagnostics, of what
// its last parse found (package, imports, types, syntax tree) and of the per-line node maps that
// answer the editors' position queries. The parse itself is driven by the file kind's parser.
class SourceFileInfo : public LSymbol {
public:
    using ClassRef = ClassInfo::ClassRef;

    // One import declaration as written: the name parts ("*" last for an on-demand import).
    struct Import {
        QualifiedName name;
        bool isStatic = false;
        bool onDemand = false;
        int line = 0;
        int column = 0;
    };

    SourceFileInfo();
    ~SourceFileInfo() override;

    SourceFileInfo* getSourceFile() const override;
    bool isStaticScope() const override;
    bool isStatic() const override;
    void markMembersStale() override;
    void removeStaleMembers() override;

    // The full path, also the symbol's name; taken under the database's write mutex.
    void setPath(const String& fullPath);
    String getPath() const;

    // The package named by the declaration of the current parse.
    void setPackageName(const QualifiedName& packageName);
    // The header is done: a file whose parse set no package is in the unnamed package.
    void finishHeader();
    // Registers a type of the file (top-level, member); answers the symbol now held: on a
    // re-parse the top-level class of the previous parse with the new data.
    ClassRef addClass(const ClassRef& cls);

    // Files the node in the per-line maps by its type; `endLine` and `endColumn` are its range end
    // (0 for nodes without one).
    void fileNode(const antlr::RefAST& node, int endLine, int endColumn);
    // In name mode the name-like node whose text covers the column (a this or super call one
    // column before its start too); otherwise the call, cast, creation or assignment that ends
    // exactly there. Null when none. Callers hold the write mutex.
    antlr::RefAST findNodeAt(int line, int column, bool nameMode) const;
    void clearNodeMaps();
    // Empties the model of the last parse. With keepStamps the stamps, the classes and the package
    // stay, so that the next tree parse merges into them. Takes the write mutex itself.
    void clear(bool keepStamps);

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

    String path;
    // Code page of the file's text, used to turn node texts into Strings.
    int codePage = 65001;
    std::uint64_t lastParseStartTick = 0;
    std::uint64_t parseStartTick = 0;
    std::int64_t lastParseStamp = 0;
    std::int64_t parseStamp = 0;
    bool isStandalone = false;
    bool parsedFromEditor = false;

    QualifiedName packageName;
    bool packageSet = false;
    std::vector<Import> importDeclarations;
    // Every published type the file declares; unpublished ones (anonymous and local) apart.
    SymbolsTable classes;
    std::vector<ClassRef> unpublishedClasses;
    // The root of the last syntax tree (one element after a parse; empty after a clear).
    std::vector<antlr::RefAST> syntaxTrees;

    // Syntax errors and the model's findings at declarations and names.
    std::list<ParseError> errors;
    // Findings of the type checks of expressions.
    std::list<ParseError> expressionErrors;

private:
    struct FiledNode {
        antlr::RefAST node;
        int endLine = 0;
        int endColumn = 0;
    };
    using NodeMap = std::map<int, std::vector<FiledNode>>;

    void detachClass(const ClassRef& cls);

    NodeMap nameNodesByLine;
    NodeMap constructNodesByEndLine;
    NodeMap assignmentNodesByLine;

    mutable std::mutex parseMutex;
    std::condition_variable idle;
    int activeParseCount = 0;
    std::int64_t parsedModificationTime = -1;
    std::int64_t parsedSize = -1;
};
