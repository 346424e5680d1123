/*
 * Walks a project's package index and turns the symbols whose names match into result lines with
 * records. searchPackages copies the package table, then takes the symbol lock anew for each
 * package and hands its classes to searchClass, which recurses into nested, local and anonymous
 * classes. Each hit goes through add into one pending block, which flush hands to the caller when
 * it is full and at the end of the call. The hit count and the texts read for positions last from
 * call to call; the members have no lock of their own, so one object serves one thread at a time.
 */
#include "editors/search/SymbolSearch.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/CaseFolding.h"
#include "core/PathUtils.h"
#include "editing/MemoryTextModel.h"
#include "editors/search/FindInFilesScan.h"
#include "editors/search/ViewSearch.h"
#include "platform/Clock.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"

namespace talvor {

namespace {

// "a.b.tools" gives "tools"; a name without a dot comes back whole.
std::string afterLastDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

} // namespace

SymbolSearch::SymbolSearch(const SymbolSearchOptions& options, std::set<std::string> workspaceFiles)
    : options_(options), workspaceFiles_(std::move(workspaceFiles)) {}

// Folds both sides unless case matters, then compares. wholeWord wins over matchPrefix, and an
// empty pattern without wholeWord matches every name.
bool SymbolSearch::nameMatches(std::string_view name, std::string_view pattern,
                               const SymbolSearchOptions& options) {
    const std::string n = options.matchCase ? std::string(name) : CaseFolding::fold(name);
    const std::string p = options.matchCase ? std::string(pattern) : CaseFolding::fold(pattern);
    if (options.wholeWord)
        return n == p;
    const std::size_t at = n.find(p);
    if (at == std::string::npos)
        return false;
    // find gives the first occurrence, so a name that begins with the pattern has `at` 0. "get" is
    // found in "target" at 3: a match, but not under matchPrefix.
    return !options.matchPrefix || at == 0;
}

// Expects text that ends its own line, since nothing is put between entries. The size is checked
// after appending, so a block can pass the limit by its last line.
void SymbolSearch::add(const std::string& text, const OutputSearchLine& record) {
    ++hits_;
    block_.text += text;
    block_.records.push_back(record);
    block_.records.back().timeMs = platform::monotonicMilliseconds();
    if (block_.text.size() > FindInFilesScan::kBlockBytes)
        flush();
}

void SymbolSearch::flush() {
    // When a full block is flushed from add, this runs with the symbol lock held, so the callback
    // must not wait for a thread that needs that lock.
    if (!block_.empty() && deliver_ != nullptr)
        (*deliver_)(std::move(block_));
    // A moved-from block has no defined content; the reset makes the next one start empty.
    block_ = {};
}

// On false neither `text` nor `record` was touched, so callers can prepare the short form first
// and keep it.
bool SymbolSearch::place(const std::string& path, int line, int column, std::string& text,
                         OutputSearchLine& record) {
    if (path.empty() || workspaceFiles_.count(path) == 0)
        return false;
    auto cached = texts_.find(path);
    if (cached == texts_.end()) {
        // A file that cannot be read counts as empty text. Its lines are found once: a common name
        // matches many members of one file.
        cached = texts_
                     .emplace(path, std::make_unique<MemoryTextModel>(
                                        FindInFilesScan::readTextFile(path).value_or(std::string())))
                     .first;
        cached->second->setTabWidth(tabWidth_);
    }
    const MemoryTextModel& model = *cached->second;
    // Declarations count lines and columns from 1, the model from 0: (12,5) is looked up as 11 and
    // 4, and a 0 stays 0. The shown text keeps the declared numbers.
    const int position = ViewSearch::findColumn(model, std::max(line - 1, 0), std::max(column - 1, 0));
    text += " - " + path + "(" + std::to_string(line) + "," + std::to_string(column) + ")";
    record = {OutputSearchLine::kMatch, path, position, 0};
    return true;
}

std::size_t SymbolSearch::searchPackages(PackageManager& packages, int tabWidth,
                                         const std::atomic<bool>& stop, const Deliver& deliver) {
    // Points at the caller's function, so it is good for this call only and is cleared before
    // returning.
    deliver_ = &deliver;
    tabWidth_ = tabWidth;
    PackageManager& core = PackageManager::core();
    std::vector<CodeUnit::SymbolRef> table;
    {
        platform::SingleLock lock(SymbolsLockState::global().writeMutex, true);
        // The loop below walks this copy, because the lock is released between packages and the
        // index may change meanwhile.
        table = packages.getPackages().symbols();
    }
    for (const CodeUnit::SymbolRef& entry : table) {
        // Leaves the loop rather than the method, so that matches already collected are still
        // flushed.
        if (stop.load(std::memory_order_relaxed))
            break;
        auto* package = dynamic_cast<PackageInfo*>(entry.get());
        // The JDK's own packages belong to the database's core index.
        if (package == nullptr || package->getManager() == &core)
            continue;
        // One package at a time under the lock, so parses and class loads go on between packages.
        platform::SingleLock lock(SymbolsLockState::global().writeMutex, true);
        // Packages match by their last part alone: "tools" finds "a.b.tools", "b" as a whole word
        // does not.
        const std::string shortName = afterLastDot(utf8OrEmpty(package->getName()));
        if (options_.includePackage && nameMatches(shortName, options_.pattern, options_)) {
            const std::string root = utf8OrEmpty(package->getRootFolder());
            add(root.empty() ? "Package: \"" + shortName + "\"\n"
                             : "Package: \"" + shortName + "\" - " + root + "\n",
                {OutputSearchLine::kPlain, "", 0, 0});
        }
        for (const CodeUnit::SymbolRef& classEntry : package->getClassTable().symbols()) {
            auto* file = dynamic_cast<ClassFileNameToInfoMap*>(classEntry.get());
            if (file == nullptr || file->getClassName().isNull() || file->getClassName().length() == 0)
                continue;
            const CodeUnit::SymbolRef info = file->getInfo();
            // Classes without info, or whose info names another package, are passed over here.
            if (info.get() == nullptr || info->getPackage() != package)
                continue;
            ClassFileNameToInfoMap::ClassRef& cls = file->getClassInfo();
            if (cls.get() != nullptr)
                searchClass(*cls, utf8OrEmpty(cls->name), stop);
        }
    }
    // Delivers the last, partly filled block; the limit in add may never have been reached.
    flush();
    deliver_ = nullptr;
    return hits_;
}

// Lists the class first, then its methods and fields, then the classes inside it. The pattern is
// tested against the class's own name, so a local class shown as "Zone.Local" matches as "Local".
// Runs under the lock its caller holds.
void SymbolSearch::searchClass(ClassInfo& cls, const std::string& shownName, const std::atomic<bool>& stop) {
    // The plain name: lines show "Box.value", never the type parameters ("Box<T>.value").
    const std::string className = shownName;
    // Without a source file the path stays empty, which place refuses, so the class and its
    // members get short lines.
    const std::string path = cls.getSourceFile() != nullptr ? cls.getSourceFilePath() : std::string();
    // An anonymous class has no name to match.
    if (options_.includeClass && !cls.isAnonymous() &&
        nameMatches(utf8OrEmpty(cls.name), options_.pattern, options_)) {
        std::string text = "Class: \"" + className + "\"";
        OutputSearchLine record{OutputSearchLine::kPlain, "", 0, 0};
        // The result can be ignored: the class text is already the short form, and place only
        // appends to it.
        place(path, cls.getLine(), cls.getColumn(), text, record);
        add(text + "\n", record);
    }
    if (options_.includeMethod && cls.getMethodTable() != nullptr)
        for (const CodeUnit::SymbolRef& entry : cls.getMethodTable()->symbols()) {
            auto* method = dynamic_cast<MethodInfo*>(entry.get());
            if (method == nullptr)
                continue;
            const std::string name = utf8OrEmpty(method->name);
            if (!nameMatches(name, options_.pattern, options_))
                continue;
            std::string text = "Method: " + utf8OrEmpty(method->returnType.toSourceString()) + " \"" +
                               className + "." + name + utf8OrEmpty(method->getParametersText()) + "\"";
            OutputSearchLine record{OutputSearchLine::kPlain, "", 0, 0};
            // The short form is built anew, since the long one already carries the return type,
            // class and parameters.
            if (!place(path, method->getLine(), method->getColumn(), text, record))
                text = "Method: \"" + name + "\"";
            add(text + "\n", record);
        }
    if (options_.includeField && cls.getFieldTable() != nullptr)
        for (const CodeUnit::SymbolRef& entry : cls.getFieldTable()->symbols()) {
            auto* field = dynamic_cast<FieldInfo*>(entry.get());
            if (field == nullptr)
                continue;
            const std::string name = utf8OrEmpty(field->name);
            if (!nameMatches(name, options_.pattern, options_))
                continue;
            std::string text =
                "Field: " + utf8OrEmpty(field->type.toSourceString()) + " \"" + className + "." + name + "\"";
            OutputSearchLine record{OutputSearchLine::kPlain, "", 0, 0};
            // A field in a workspace file reads like Field: int "Box.value" - path(12,9);
            // elsewhere just Field: "value".
            if (!place(path, field->getLine(), field->getColumn(), text, record))
                text = "Field: \"" + name + "\"";
            add(text + "\n", record);
        }
    // Nested classes after the members of their outer class.
    for (const CodeUnit::SymbolRef& entry : cls.nestedClassTable.symbols()) {
        // Every level of the recursion tests the flag before its next class, so a stop unwinds
        // them all.
        if (stop.load(std::memory_order_relaxed))
            return;
        // A nested class starts from its own name, so its members show as "Inner.x", without the
        // outer class.
        if (auto* nested = dynamic_cast<ClassInfo*>(entry.get()))
            searchClass(*nested, utf8OrEmpty(nested->name), stop);
    }
    // Then the local and anonymous classes of its code, named after the class they are declared in
    // ("Zone.Local", "Zone.new Object() {...}").
    for (int i = 0; i < cls.localClasses.size(); ++i) {
        if (stop.load(std::memory_order_relaxed))
            return;
        antlr_improved::RefCount<ClassInfo> local(cls.localClasses.at(i));
        // A class listed among its own local classes would recurse without end.
        if (!local || local.get() == &cls)
            continue;
        const std::string name = utf8OrEmpty(local->name);
        // The shown name is passed on, so prefixes add up: a class B local to "Zone.A" shows as
        // "Zone.A.B".
        searchClass(*local, className + "." + (local->isAnonymous() ? name + " {...}" : name), stop);
    }
}

} // namespace talvor
