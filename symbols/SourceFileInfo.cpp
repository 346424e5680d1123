/*
 * Holds the model of one source file: its classes, imports, package and the syntax nodes filed by
 * line, with the state that tells whether the file must be parsed again. parseFile and
 * parseEditorText both go through parseStream; addClass and fileNode fill the tables that the
 * lookups read. Path access, clear and the innermost-unit search take the global write lock, while
 * stamps, ticks and the count of running parses are guarded by parseMutex. A beginParse that
 * answers true needs its endParse, because waiters sleep until that count is zero.
 */
#include "symbols/SourceFileInfo.h"

#include "core/FileUtils.h"
#include "core/ThreadStopSync.h"
#include "core/TimeHelpers.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/PackageLayer.h"
#include "symbols/ScopeQueries.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/VisitedUnits.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

namespace talvor {

namespace {

// Nodes of these types are filed under their start line and found by findNodeAt in name mode.
bool isNameNode(int type) {
    return type == ModelTokenTypes::SUPER_CTOR_CALL || type == ModelTokenTypes::CTOR_CALL ||
           type == ModelTokenTypes::IDENT || type == ModelTokenTypes::LITERAL_super ||
           type == ModelTokenTypes::LITERAL_class || type == ModelTokenTypes::LITERAL_this ||
           type == ModelTokenTypes::STRING_LITERAL;
}

bool isAssignmentNode(int type) {
    return type == ModelTokenTypes::ASSIGN || type == ModelTokenTypes::PLUS_ASSIGN;
}

// Assignments belong here as well, so one assignment node can be filed twice: under its start line
// and under its end line.
bool isConstructNode(int type) {
    return type == ModelTokenTypes::TYPECAST || type == ModelTokenTypes::METHOD_CALL ||
           type == ModelTokenTypes::LITERAL_new || isAssignmentNode(type);
}

// A member or local type has a class or a statement as enclosing unit; a top-level one has none.
bool isTopLevel(const LSymbol& cls) {
    return cls.getEnclosingUnit() == nullptr;
}

} // namespace

SourceFileInfo::SourceFileInfo() = default;

SourceFileInfo::~SourceFileInfo() {
    // A class may be held elsewhere and outlive the file; the full clear resets its link back to
    // this object.
    clear(false);
}

SourceFileInfo* SourceFileInfo::getSourceFile() const {
    return const_cast<SourceFileInfo*>(this);
}

bool SourceFileInfo::isStaticScope() const {
    return true;
}

bool SourceFileInfo::isStatic() const {
    return true;
}

void SourceFileInfo::markMembersStale() {
    CodeUnit::markMembersStale(classes);
}

// Second half of a pair with markMembersStale: what a parse did not renew in between is dropped.
// The removed classes are collected so that their link to this file can be cut, as others may
// still hold them.
void SourceFileInfo::removeStaleMembers() {
    std::vector<SymbolRef> removed;
    CodeUnit::removeStaleMembers(classes, &removed);
    for (const SymbolRef& symbol : removed) {
        if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
            detachClass(ClassRef(cls));
    }
}

void SourceFileInfo::setPath(const String& fullPath) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    name = fullPath;
    path = fullPath;
}

// Answers a String made while the lock is held, so a setPath on another thread cannot change it
// halfway through the copy.
String SourceFileInfo::getPath() const {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    return path;
}

// packageSet tells a package that was decided, even an empty one, from one not yet met;
// finishHeader relies on the difference.
void SourceFileInfo::setPackageName(const QualifiedName& newPackage) {
    packageName = newPackage;
    packageSet = true;
}

// A null declaration still counts as deciding the package: the name becomes empty and packageSet
// true.
void SourceFileInfo::setPackageDeclaration(const antlr_improved::RefCount<PackageDeclaration>& declaration) {
    packageDeclaration = declaration;
    setPackageName(declaration ? QualifiedName(declaration->getName(), false) : QualifiedName());
}

void SourceFileInfo::addImport(const ImportRef& import) {
    if (!import)
        return;
    importDeclarations.push_back(import);
    resolveImport(*import);
}

void SourceFileInfo::resolveImport(const ImportDeclaration& import) {
    (void)import;
}

void SourceFileInfo::addUnresolvedImport(const ImportDeclaration& import) {
    unresolvedImports.push_back(import.copy());
}

// importDeclarations is not touched here; clear() empties it separately.
void SourceFileInfo::clearImportLists() {
    onDemandImports.clear();
    staticOnDemandImports.clear();
    singleNameImports.clear();
    importCandidates.clear();
    unresolvedImports.clear();
}

bool SourceFileInfo::ClassEntryLess::operator()(const SymbolRef& a, const SymbolRef& b) const {
    // "package.ClassFileName", compared by unsigned code units; a proper prefix comes first.
    const auto key = [](const SymbolRef& entry) {
        // Package `a.b` with class `C` gives "a.b.C", and a class without a package gives ".C". A
        // null entry gives the empty text, which sorts before every real entry, since those hold
        // at least the dot.
        std::u16string text;
        if (!entry)
            return text;
        if (const LSymbol* package = entry->getPackage(); package != nullptr && !package->name.isNull())
            text = package->name.value();
        text += u'.';
        // A member class of a source file is its own symbol: named by its binary name, as its entry would be.
        const auto* cls = dynamic_cast<const ClassInfo*>(entry.get());
        if (cls != nullptr)
            text += cls->getBinaryName(nullptr).value();
        else if (!entry->name.isNull())
            text += entry->name.value();
        return text;
    };
    return key(a) < key(b);
}

// clear(true) leaves the previous package name in place but resets packageSet. If no declaration
// has come by the end of the header, the old name is replaced here by the empty one.
void SourceFileInfo::finishHeader() {
    if (!packageSet)
        setPackageName(QualifiedName());
}

// Files a class by its state: an unpublished one is set aside, a new one goes to the package and
// the file's table, and an already merged one to the table alone. The answer may be another object
// than `cls`, so callers must go on with the returned one. `cls` must not be null.
SourceFileInfo::ClassRef SourceFileInfo::addClass(const ClassRef& cls) {
    // Also before the package merges it, so that a class read from a class file becomes a source one.
    cls->fromClassFile = false;
    ClassRef stored = cls;
    if (cls->unpublished) {
        unpublishedClasses.push_back(cls);
    } else if (cls->mergeState == LSymbol::New) {
        // A top-level type. The slot is taken first: it holds the previous parse's class while that
        // is still stale.
        SymbolRef* slot = SymbolsTable::slotFor(nullptr, cls->name, classes, cls.get());
        // The package reports a second type of the same name through the type's file: a new
        // type needs its file before it is filed, or the first parse would not say so.
        const bool attached = cls->sourceFile == nullptr;
        if (attached)
            cls->setSourceFile(this);
        // An empty answer means no package took the class; another object than `cls` means the
        // package kept that one instead.
        stored = fileInPackage(cls);
        // Undoes the link made above, so that the object the package passed over does not claim
        // this file. A class that came with a file keeps it.
        if (attached && stored && stored != cls)
            cls->setSourceFile(nullptr);
        // No package holds the type, so it is merged into the file's own slot. Should the merge
        // answer something other than a ClassInfo, the cast gives null and the method answers
        // empty.
        if (!stored) {
            stored = ClassRef(dynamic_cast<ClassInfo*>(CodeUnit::mergeSymbol(cls.get(), slot, nullptr)));
        } else if (slot->get() != stored.get()) {
            // The package kept another object: the file holds that one, and the one it held goes.
            const SymbolRef replaced = *slot;
            *slot = SymbolRef(stored);
            // `replaced` is a counted reference, so the old class is still alive here even if the
            // slot held the last one.
            if (auto* old = dynamic_cast<ClassInfo*>(replaced.get()))
                detachClass(ClassRef(old));
        }
    } else {
        // A member type, already merged into its outer class.
        classes.insert(SymbolRef(cls), 0);
    }
    if (!stored)
        return stored;
    // Repeated because the stored object may differ from `cls` and may itself have come from a
    // class file.
    stored->fromClassFile = false;
    stored->setSourceFile(this);
    if (!path.isNull()) {
        // For "/src/a/Foo.java" the last slash is at index 6, and the text from index 7 gives
        // "Foo.java".
        const std::int32_t slash = path.lastIndexOf(u'/');
        stored->sourceFileName = path.substring(slash + 1);
    }
    return stored;
}

// Answering empty sends addClass to its other path, where the class is merged into the file's own
// table.
SourceFileInfo::ClassRef SourceFileInfo::fileInPackage(const ClassRef& cls) {
    (void)cls;
    return ClassRef();
}

void SourceFileInfo::detachClass(const ClassRef& cls) {
    // The link is cut only while it points here: a class that has since been given to another file
    // must keep that file.
    if (cls && cls->sourceFile == this)
        cls->setSourceFile(nullptr);
}

void SourceFileInfo::fileNode(const NodeRef& node, int endLine, int endColumn) {
    if (!node)
        return;
    const auto* modelNode = node.get();
    if (modelNode == nullptr)
        return;
    const int type = node->getType();
    // The end column of 0 is a filler: the name search reads the column from the node itself.
    if (isNameNode(type))
        fileUnder(nameNodesByLine, {node, modelNode->getLine(), 0});
    if (isAssignmentNode(type))
        fileUnder(assignmentNodesByLine, {node, modelNode->getLine(), 0});
    if (isConstructNode(type) && endLine != 0)
        fileUnder(constructNodesByEndLine, {node, endLine, endColumn});
}

void SourceFileInfo::fileUnder(NodeMap& map, FiledNode filed) {
    // The walk files nodes mostly in line order: nearly every node goes to the end.
    if (map.empty() || map.back().line <= filed.line) {
        map.push_back(std::move(filed));
        return;
    }
    const auto after = std::upper_bound(map.begin(), map.end(), filed.line,
                                        [](int line, const FiledNode& entry) { return line < entry.line; });
    map.insert(after, std::move(filed));
}

// Name mode looks for a node whose text covers the column; the other mode wants a construct that
// ends exactly at the position. Both depend on the maps being sorted by line, which fileUnder
// maintains.
NodeRef SourceFileInfo::findNodeAt(int line, int column, bool nameMode) const {
    const NodeMap& map = nameMode ? nameNodesByLine : constructNodesByEndLine;
    // Finds the first entry of the line. When the line has none, this is a later line's entry or
    // the end, so the loop does not run and the answer is empty.
    const auto first = std::lower_bound(map.begin(), map.end(), line,
                                        [](const FiledNode& entry, int key) { return entry.line < key; });
    NodeRef constructorCall;
    for (auto at = first; at != map.end() && at->line == line; ++at) {
        const FiledNode& filed = *at;
        if (!nameMode) {
            // Filed under its end line, which the loop holds to `line`.
            if (filed.endColumn == column)
                return filed.node;
            continue;
        }
        const auto* modelNode = filed.node.get();
        if (modelNode == nullptr || modelNode->getLine() != line)
            continue;
        const int start = modelNode->getColumn();
        const int type = filed.node->getType();
        const bool call = type == ModelTokenTypes::SUPER_CTOR_CALL || type == ModelTokenTypes::CTOR_CALL;
        // The node's text is bytes in the file's code page. Decoding it first keeps a letter of
        // several bytes from stretching the span by its byte count.
        const int length = decodeText(filed.node->getText()).length();
        // A three-unit name at column 10 matches columns 10 to 13; a constructor call starting
        // there also matches column 9.
        if ((start <= column || (call && start <= column + 1)) && column <= start + length) {
            // The "(" of super( or this( reaches one column past it, where the first argument's name
            // may start: that name is what the place means.
            if (!call)
                return filed.node;
            // Kept as a fallback while the search goes on, so a plain name later in the line's
            // entries wins over the call.
            if (!constructorCall)
                constructorCall = filed.node;
        }
    }
    return constructorCall;
}

// Meant for when filing is over: it asks the vectors to give up spare capacity, and a node filed
// afterwards may make them grow again.
void SourceFileInfo::trimNodeMaps() {
    nameNodesByLine.shrink_to_fit();
    constructNodesByEndLine.shrink_to_fit();
    assignmentNodesByLine.shrink_to_fit();
}

void SourceFileInfo::clearNodeMaps() {
    // Swapping with an empty temporary frees the memory, whereas vector::clear() would keep the
    // capacity.
    NodeMap().swap(nameNodesByLine);
    NodeMap().swap(constructNodesByEndLine);
    NodeMap().swap(assignmentNodesByLine);
    syntaxTrees.clear();
}

// With `keepStamps` the parse history, the class table and the package name survive, so a new
// parse can merge into the classes already there. Without it the file returns to the unparsed
// state. Nothing is changed when the write lock is not obtained.
void SourceFileInfo::clear(bool keepStamps) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return;
    ++treeGeneration_;
    if (!keepStamps) {
        // parseMutex is taken while the write lock is held. Code that holds parseMutex must
        // therefore not ask for the write lock, or two threads could block each other.
        std::lock_guard<std::mutex> guard(parseMutex);
        lastParseStartTick = 0;
        parseStartTick = 0;
        lastParseStamp = 0;
        parseStamp = 0;
        // A negative time makes parsedFrom answer false for whatever state it is asked about.
        parsedModificationTime = -1;
        parsedSize = -1;
    }
    clearNodeMaps();
    if (!keepStamps) {
        for (const SymbolRef& symbol : classes.symbols()) {
            if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
                detachClass(ClassRef(cls));
        }
        classes.clear();
    }
    // These go in both modes: addClass appends them without looking for an earlier one, so keeping
    // them would pile up copies with each parse.
    for (const ClassRef& cls : unpublishedClasses)
        detachClass(cls);
    unpublishedClasses.clear();
    importDeclarations.clear();
    clearImportLists();
    packageDeclaration = antlr_improved::RefCount<PackageDeclaration>();
    if (!keepStamps)
        packageName.clear();
    packageSet = false;
    errors.clear();
    syntaxErrorCount = 0;
    expressionErrors.clear();
}

// Decides whether a parse is needed and, if so, registers it. On false a parse recent enough had
// already begun, and the call returns once no parse is running, so the caller finds its result.
bool SourceFileInfo::beginParse(std::int64_t stamp, std::uint64_t tick) {
    std::unique_lock<std::mutex> guard(parseMutex);
    // With a parse started at tick 500, a request for tick 400 is skipped and one for tick 600
    // goes on. A zero on either side switches that comparison off, and either comparison alone is
    // enough to skip.
    const bool skip = (stamp != 0 && parseStamp != 0 && parseStamp >= stamp) ||
                      (tick != 0 && parseStartTick != 0 && parseStartTick >= tick);
    if (skip) {
        // The wait releases parseMutex while it sleeps; endParse needs the mutex to bring the
        // count down.
        idle.wait(guard, [this] { return activeParseCount == 0; });
        return false;
    }
    ++activeParseCount;
    // 0 stands for "none": a parse in the program's first millisecond still records a start.
    parseStartTick = std::max<std::uint64_t>(talvor::getProcessUptimeMs(), 1);
    // Stores the time of the start, not the request's `stamp`, so this parse also covers requests
    // stamped before it began that arrive later.
    parseStamp = static_cast<std::int64_t>(talvor::getLocalDateTime());
    return true;
}

void SourceFileInfo::endParse() {
    std::lock_guard<std::mutex> guard(parseMutex);
    --activeParseCount;
    // parsedSince reads this copy and not parseStartTick, so it answers false until some parse has
    // ended.
    lastParseStartTick = parseStartTick;
    lastParseStamp = parseStamp;
    // Several threads may wait in beginParse and waitUntilIdle at once, and the last parse to end
    // wakes them all.
    if (activeParseCount == 0)
        idle.notify_all();
}

// Returns at once when nothing runs. A thread between its own beginParse and endParse must not
// call this: it would wait for itself.
void SourceFileInfo::waitUntilIdle() {
    std::unique_lock<std::mutex> guard(parseMutex);
    idle.wait(guard, [this] { return activeParseCount == 0; });
}

int SourceFileInfo::activeParses() const {
    std::lock_guard<std::mutex> guard(parseMutex);
    return activeParseCount;
}

void SourceFileInfo::recordParsedFile(std::int64_t modificationTime, std::int64_t size) {
    std::lock_guard<std::mutex> guard(parseMutex);
    parsedModificationTime = modificationTime;
    parsedSize = size;
}

bool SourceFileInfo::parsedFrom(std::int64_t modificationTime, std::int64_t size) const {
    std::lock_guard<std::mutex> guard(parseMutex);
    // The sign check matters because an unreadable file is described by -1 and -1, the same values
    // that a full clear or an editor parse leaves behind. Without it such a file would pass as up
    // to date.
    return parsedModificationTime == modificationTime && parsedSize == size && modificationTime >= 0;
}

bool SourceFileInfo::everParsed() const {
    std::lock_guard<std::mutex> guard(parseMutex);
    // Either trace is enough: a parse from the editor records -1 as file time, so after it the
    // tick alone can tell.
    return lastParseStartTick != 0 || parsedModificationTime >= 0;
}

bool SourceFileInfo::parsedSince(std::uint64_t tick) const {
    std::lock_guard<std::mutex> guard(parseMutex);
    return lastParseStartTick != 0 && lastParseStartTick >= tick;
}

// Adds the scopes in which a name used in this file may be found, nearest first: own types,
// single-name imports, the package, then on-demand imports. This follows Java, where a named
// import shadows a type of the package and that one shadows an on-demand import. `order` rises by
// one per entry added here.
void SourceFileInfo::collectLookupScopes(LookupScopeList& list, int& order, VisitedUnits& visited,
                                         bool staticContext) {
    const auto append = [&](CodeUnit* scope, bool isStaticEntry, bool typesOnly, std::vector<String> names) {
        list.push_back(LookupScope{scope, order++, static_cast<std::uint8_t>(isStaticEntry),
                                   static_cast<std::uint8_t>(typesOnly), std::move(names)});
    };
    // The file's own types, also while the file is in no package index.
    if (visited.enter(this))
        append(this, staticContext, true, {});
    // The scope is the owner, narrowed to the one imported name. `visited` records the member and
    // not its owner, so two names imported from one class give two entries.
    for (const SymbolRef& imported : singleNameImports) {
        if (imported && imported->owner != nullptr && visited.enter(imported.get()))
            append(imported->owner, true, false, {imported->name});
    }
    for (const SymbolRef& cls : importCandidateClasses()) {
        if (cls->owner != nullptr)
            append(cls->owner, false, true, {cls->name});
    }
    LSymbol* package = getPackage();
    // A file that knows no package of its own borrows that of its first class that has one; the
    // assignment inside the condition ends the loop.
    if (package == nullptr) {
        for (const SymbolRef& cls : classes.symbols()) {
            if (cls && (package = cls->getPackage()) != nullptr)
                break;
        }
    }
    if (package != nullptr)
        package->collectLookupScopes(list, order, visited, true);
    for (const SymbolRef& imported : staticOnDemandImports) {
        if (imported && visited.enter(imported.get()))
            append(imported.get(), true, false, {});
    }
    // The flags are the reverse of the static case above: a plain on-demand import brings types
    // into view, a static one the static members.
    for (const SymbolRef& imported : onDemandImports) {
        if (imported && visited.enter(imported.get()))
            append(imported.get(), false, true, {});
    }
}

// Looks the candidates up again on each call. Only a candidate's package and name are used; the
// class comes from the layer owning that package, so a replaced candidate object does no harm.
// Candidates without a package, a layer, a found type or a packaged real symbol are dropped.
std::vector<SourceFileInfo::SymbolRef> SourceFileInfo::importCandidateClasses() const {
    std::vector<SymbolRef> found;
    SymbolsDatabase& database = SymbolsDatabase::global();
    for (const auto& [text, candidates] : importCandidates) {
        for (const SymbolRef& candidate : candidates) {
            LSymbol* package = candidate ? candidate->getPackage() : nullptr;
            PackageLayer* layer = package != nullptr ? database.layerOwning(*package) : nullptr;
            const SymbolRef cls = layer != nullptr ? layer->findType(*package, candidate->name) : SymbolRef();
            const SymbolRef real = cls ? cls->getRealSymbol() : SymbolRef();
            if (real && real->getPackage() != nullptr)
                found.push_back(real);
        }
    }
    return found;
}

CodeUnit* SourceFileInfo::findInnermostAt(int line, int column, bool) {
    // Member and local types are reached by descending from their top-level type.
    for (const SymbolRef& symbol : classes.symbols()) {
        if (symbol && isTopLevel(*symbol) && isInsideExtent(*symbol, line, column))
            return symbol.get();
    }
    return nullptr;
}

// The file answers for every position, so the descent in findInnermostCodeUnitAt has a starting
// unit even outside all classes.
CodeUnit* SourceFileInfo::getUnitAt(int, int) {
    return this;
}

CodeUnit* SourceFileInfo::findInnermostCodeUnitAt(int line, int column, bool withFields) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    CodeUnit* unit = getUnitAt(line, column);
    // Descending would read the model without the lock, so the caller gets the starting unit as a
    // coarse answer.
    if (!writing.isLocked())
        return unit;
    // Each step goes one level deeper; the bound only stops a corrupt model that answers itself.
    constexpr int kMaxDepth = 4096;
    for (int depth = 0; unit != nullptr && depth < kMaxDepth; ++depth) {
        // Each unit searches its own level: the file may answer a class, the class a method, and
        // the method a block. The last unit with nothing deeper is the result.
        CodeUnit* inner = unit->findInnermostAt(line, column, withFields);
        if (inner == nullptr || inner == unit)
            break;
        unit = inner;
    }
    return unit;
}

void SourceFileInfo::collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited,
                                    int line, int column, unsigned kinds, int flags, bool ownOnly,
                                    int insertMode) {
    LSymbol* package = getPackage();
    // With `ownOnly` the package is passed over, and the file's table is used even when a package
    // exists.
    if (!ownOnly && package != nullptr) {
        package->collectMembers(result, signatures, visited, line, column, kinds, flags, false, insertMode);
        return;
    }
    // A file in no package index offers its own types in place of its package's.
    if (!visited.enter(this) || (kinds & symbolkind::kTypeBits) == 0)
        return;
    // addClass puts member types into this table as well, so they have to be filtered out here.
    for (const SymbolRef& symbol : classes.symbols()) {
        if (symbol && isTopLevel(*symbol))
            result.insert(symbol, insertMode);
    }
}

CodeUnit::SymbolRef SourceFileInfo::lookupIdentifierInTheSameScope(const String& name, unsigned kinds,
                                                                   int argument, bool allowMiss) {
    if ((kinds & symbolkind::kBeyondMembers) == 0)
        return SymbolRef();
    const SymbolsTable::Range range = classes.equalRange(name);
    // nextSymbol also moves the iterator on, which is why the loop has no step of its own. All
    // entries of the name are tried, since a member type may share it with a top-level one.
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        const SymbolRef symbol = SymbolsTable::nextSymbol(it);
        if (symbol && isTopLevel(*symbol))
            return symbol;
    }
    LSymbol* package = getPackage();
    // With `allowMiss` a miss in the file's own table is final; otherwise the package is asked,
    // with `allowMiss` set for that call.
    if (allowMiss || package == nullptr)
        return SymbolRef();
    return package->lookupIdentifierInTheSameScope(name, kinds, argument, true);
}

// Gathers classes nameable through imports: first the single-name candidates, then the on-demand
// imports, then java.lang, which Java imports implicitly.
void SourceFileInfo::collectVisibleClasses(SymbolsTable& result) {
    for (const SymbolRef& cls : importCandidateClasses())
        result.insert(cls, 0);
    VisitedUnits visited;
    // The own package is entered before anything is collected, because a unit already in `visited`
    // counts as done. The same set and `signatures` serve all the packages that follow.
    if (LSymbol* own = getPackage())
        visited.enter(own);
    SignatureSet signatures;
    const auto addPackage = [&](LSymbol* package) {
        // A class imported on demand gives its member types, not its fields and methods.
        const unsigned kinds =
            dynamic_cast<ClassInfo*>(package) != nullptr ? symbolkind::kType : symbolkind::kAny;
        if (package != nullptr)
            package->collectMembers(result, signatures, visited, 0, 0, kinds, 0, false, 0);
    };
    for (const SymbolRef& imported : onDemandImports)
        addPackage(imported.get());
    addPackage(SymbolsDatabase::global().getJavaLangPackage().get());
}

String SourceFileInfo::decodeText(const std::string& text) const {
    return String(text, static_cast<unsigned>(codePage));
}

bool SourceFileInfo::readFileState(const std::string& fileName, std::int64_t& time, std::int64_t& size) {
    // One stat: a background walk asks this of every file of a project.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted. On failure both values
    // become -1, which parsedFrom does not accept as a match.
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        time = -1;
        size = -1;
        return false;
    }
    // Kept in whole seconds; the size helps to tell apart two saves within one second.
    time = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    size = static_cast<std::int64_t>(info.st_size);
    return true;
}

void SourceFileInfo::parseFile(int tabSize, const talvor::ThreadStopSync* stop, std::int64_t stamp) {
    if (stop != nullptr && stop->stopRequested())
        return;
    const std::string fileName = getPath().toStdString();
    std::int64_t time = -1;
    std::int64_t size = -1;
    // Read before the content on purpose: if the file is saved during the parse, the older time is
    // what gets recorded, and the next call sees a difference and parses again.
    readFileState(fileName, time, size);
    // The model is current when it was parsed from this very state of the file; a comparison of
    // the file's time with the clock at the parse start would miss saves within that second and
    // files restored with an older time.
    if (parsedFrom(time, size)) {
        // Another thread's parse may still be running, and the caller expects a finished model on
        // return.
        waitUntilIdle();
        return;
    }
    // A folder, a device or an unreadable file is an error, not an empty source.
    std::string text;
    // A file that is too large is not read: the stream stays empty, and a successful parse still
    // records its state, so later calls do not try it again until it changes. With size -1 the
    // read below is attempted and its failure throws.
    const bool tooLarge = size >= 0 && tooLargeToParse(static_cast<std::uint64_t>(size));
    if (!tooLarge && !talvor::readRegularFile(fileName, text))
        throw std::runtime_error("Parser: Failed to open the file `" + fileName + "'");
    std::istringstream in(std::move(text));
    (void)stamp;
    // beginParse takes a zero stamp and tick as no condition, and the file's state has already
    // settled the question above. A false answer records nothing, so the next call tries again.
    if (parseStream(in, fileName, tabSize, stop, 0, 0)) {
        recordParsedFile(time, size);
        parsedFromEditor_ = false;
    }
}

void SourceFileInfo::parseEditorText(std::istream& in, int tabSize, const talvor::ThreadStopSync* stop,
                                     std::uint64_t tick, std::int64_t stamp) {
    const std::string fileName = getPath().toStdString();
    std::streambuf* buffer = in.rdbuf();
    // in_avail may answer 0 or a negative number, so it is checked before the cast to an unsigned
    // size.
    if (buffer != nullptr && buffer->in_avail() > 0 &&
        tooLargeToParse(static_cast<std::uint64_t>(buffer->in_avail()))) {
        std::istringstream empty;
        // Text over the limit is replaced by an empty source. On success the model counts as the
        // editor's, just as with a full parse.
        if (parseStream(empty, fileName, tabSize, stop, stamp, tick)) {
            recordParsedFile(-1, -1);
            parsedFromEditor_ = true;
        }
        return;
    }
    // The recorded -1 makes parsedFrom fail, so the next parseFile reads the disk again instead of
    // keeping the editor's model.
    if (parseStream(in, fileName, tabSize, stop, stamp, tick)) {
        recordParsedFile(-1, -1); // the model no longer follows the file on disk
        parsedFromEditor_ = true;
    }
}

// Throws on a stream that is not ready for reading. Otherwise false tells the callers that no
// model was made, and they leave the recorded file state as it was.
bool SourceFileInfo::parseStream(std::istream& in, const std::string&, int, const talvor::ThreadStopSync*,
                                 std::int64_t, std::uint64_t) {
    if (!in.good())
        throw std::runtime_error("Parser: Failed to open the input channel");
    return false;
}

// Callers have to accept null, which stands here for a file without a tag tree.
talvor::MarkupTags* SourceFileInfo::getTagTree() {
    return nullptr;
}

} // namespace talvor
