#include "symbols/SourceFileInfo.h"

#include "core/TimeHelpers.h"
#include "platform/SingleLock.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace {

bool isNameNode(int type) {
    return type == ModelTokenTypes::SUPER_CTOR_CALL || type == ModelTokenTypes::CTOR_CALL ||
           type == ModelTokenTypes::IDENT || type == ModelTokenTypes::LITERAL_super ||
           type == ModelTokenTypes::LITERAL_class || type == ModelTokenTypes::LITERAL_this ||
           type == ModelTokenTypes::STRING_LITERAL;
}

bool isAssignmentNode(int type) {
    return type == ModelTokenTypes::ASSIGN || type == ModelTokenTypes::PLUS_ASSIGN;
}

bool isConstructNode(int type) {
    return type == ModelTokenTypes::TYPECAST || type == ModelTokenTypes::METHOD_CALL ||
           type == ModelTokenTypes::LITERAL_new || isAssignmentNode(type);
}

} // namespace

SourceFileInfo::SourceFileInfo() = default;

SourceFileInfo::~SourceFileInfo() {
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

String SourceFileInfo::getPath() const {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    return path;
}

void SourceFileInfo::setPackageName(const QualifiedName& newPackage) {
    packageName = newPackage;
    packageSet = true;
}

void SourceFileInfo::finishHeader() {
    if (!packageSet)
        setPackageName(QualifiedName());
}

SourceFileInfo::ClassRef SourceFileInfo::addClass(const ClassRef& cls) {
    ClassRef stored = cls;
    if (cls->unpublished) {
        unpublishedClasses.push_back(cls);
    } else if (cls->mergeState == LSymbol::New) {
        // A top-level type: merged into the one of the previous parse, when there is one.
        SymbolRef* slot = SymbolsTable::slotFor(nullptr, cls->name, classes, cls.get());
        stored = ClassRef(dynamic_cast<ClassInfo*>(CodeUnit::mergeSymbol(cls.get(), slot, nullptr)));
    } else {
        // A member type, already merged into its outer class.
        classes.insert(SymbolRef(cls), 0);
    }
    if (!stored)
        return stored;
    stored->setSourceFile(this);
    if (!path.isNull()) {
        const std::int32_t slash = path.lastIndexOf(u'/');
        stored->sourceFileName = path.substring(slash + 1);
    }
    return stored;
}

void SourceFileInfo::detachClass(const ClassRef& cls) {
    if (cls && cls->sourceFile == this)
        cls->setSourceFile(nullptr);
}

void SourceFileInfo::fileNode(const antlr::RefAST& node, int endLine, int endColumn) {
    if (!node)
        return;
    const auto* modelNode = dynamic_cast<const ModelNode*>(node.get());
    if (modelNode == nullptr)
        return;
    const int type = node->getType();
    if (isNameNode(type))
        nameNodesByLine[modelNode->getLine()].push_back({node, endLine, endColumn});
    if (isAssignmentNode(type))
        assignmentNodesByLine[modelNode->getLine()].push_back({node, endLine, endColumn});
    if (isConstructNode(type) && endLine != 0)
        constructNodesByEndLine[endLine].push_back({node, endLine, endColumn});
}

antlr::RefAST SourceFileInfo::findNodeAt(int line, int column, bool nameMode) const {
    const NodeMap& map = nameMode ? nameNodesByLine : constructNodesByEndLine;
    const auto found = map.find(line);
    if (found == map.end())
        return antlr::RefAST();
    for (const FiledNode& filed : found->second) {
        if (!nameMode) {
            if (filed.endLine == line && filed.endColumn == column)
                return filed.node;
            continue;
        }
        const auto* modelNode = dynamic_cast<const ModelNode*>(filed.node.get());
        if (modelNode == nullptr || modelNode->getLine() != line)
            continue;
        const int start = modelNode->getColumn();
        const int type = filed.node->getType();
        const bool call = type == ModelTokenTypes::SUPER_CTOR_CALL || type == ModelTokenTypes::CTOR_CALL;
        const int length = String(filed.node->getText(), static_cast<unsigned>(codePage)).length();
        if ((start <= column || (call && start <= column + 1)) && column <= start + length)
            return filed.node;
    }
    return antlr::RefAST();
}

void SourceFileInfo::clearNodeMaps() {
    nameNodesByLine.clear();
    constructNodesByEndLine.clear();
    assignmentNodesByLine.clear();
    syntaxTrees.clear();
}

void SourceFileInfo::clear(bool keepStamps) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return;
    if (!keepStamps) {
        std::lock_guard<std::mutex> guard(parseMutex);
        lastParseStartTick = 0;
        parseStartTick = 0;
        lastParseStamp = 0;
        parseStamp = 0;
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
    for (const ClassRef& cls : unpublishedClasses)
        detachClass(cls);
    unpublishedClasses.clear();
    importDeclarations.clear();
    if (!keepStamps)
        packageName.clear();
    packageSet = false;
    errors.clear();
    expressionErrors.clear();
}

bool SourceFileInfo::beginParse(std::int64_t stamp, std::uint64_t tick) {
    std::unique_lock<std::mutex> guard(parseMutex);
    const bool skip = (stamp != 0 && parseStamp != 0 && parseStamp >= stamp) ||
                      (tick != 0 && parseStartTick != 0 && parseStartTick >= tick);
    if (skip) {
        idle.wait(guard, [this] { return activeParseCount == 0; });
        return false;
    }
    ++activeParseCount;
    // 0 stands for "none": a parse in the program's first millisecond still records a start.
    parseStartTick = std::max<std::uint64_t>(talvor::getProcessUptimeMs(), 1);
    parseStamp = static_cast<std::int64_t>(talvor::getLocalDateTime());
    return true;
}

void SourceFileInfo::endParse() {
    std::lock_guard<std::mutex> guard(parseMutex);
    --activeParseCount;
    lastParseStartTick = parseStartTick;
    lastParseStamp = parseStamp;
    if (activeParseCount == 0)
        idle.notify_all();
}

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
    return parsedModificationTime == modificationTime && parsedSize == size && modificationTime >= 0;
}
