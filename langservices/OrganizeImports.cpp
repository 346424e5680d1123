#include "langservices/OrganizeImports.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClassStub.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;
using EntrySet = std::set<CodeUnit::SymbolRef, SourceFileInfo::ClassEntryLess>;

// Whether an identifier stands where a class name that may need an import is written: a declared
// type, a created type, a thrown type, a supertype, or the first part of a dotted name.
bool namesImportableType(const NodeRef& node) {
    const auto* modelNode = node.get();
    const ModelNode* parent = modelNode != nullptr ? modelNode->getParentNode() : nullptr;
    if (parent == nullptr)
        return false;
    switch (parent->getType()) {
    case tt::TYPE:
    case tt::LITERAL_new:
    case tt::LITERAL_throws:
    case tt::EXTENDS_CLAUSE:
    case tt::IMPLEMENTS_CLAUSE:
        return true;
    case tt::DOT:
        return parent->getFirstChild().get() == node.get() && node->getText() != "sym";
    default:
        return false;
    }
}

// "p.Outer.Inner" for the entry Outer$Inner of package p.
std::u16string importTextOf(const LSymbol& entry) {
    const LSymbol* package = entry.getPackage();
    std::u16string text =
        package != nullptr && !package->name.isNull() ? package->name.value() : std::u16string();
    text += u'.';
    for (char16_t unit : entry.name.value())
        text += unit == u'$' ? u'.' : unit;
    return text;
}

std::u16string afterLastDot(const std::u16string& text) {
    const std::size_t dot = text.rfind(u'.');
    return dot == std::u16string::npos ? text : text.substr(dot + 1);
}

} // namespace

int OrganizeImports::buildMissingImports(std::string& text) {
    text.clear();
    missingNames_.clear();
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return 0;
    std::vector<NodeRef> names;
    file_.forEachNameNode([&names](const NodeRef& node) {
        // Other name-like nodes (this, super, literals) are passed over; the line goes on.
        if (node && node->getType() == tt::IDENT && namesImportableType(node))
            names.push_back(node);
    });
    if (names.empty())
        return 0;
    SourceFileInfo::ImportCandidates candidates;
    int result = 0;
    for (const NodeRef& node : names)
        result |= addImportCandidates(String(node->getText()), candidates);
    return result | buildImportText(candidates, text);
}

int OrganizeImports::addImportCandidates(const String& name, SourceFileInfo::ImportCandidates& candidates) {
    if (name.isNull() || name.length() == 0 || name.charAt(0) >= 128 || name.charAt(0) < u'A' ||
        name.charAt(0) > u'Z')
        return kNameNotConsidered;
    for (const auto& [importText, entries] : candidates) {
        if (afterLastDot(importText.value()) == name.value())
            return 0;
    }
    if (file_.classes.find(SymbolsTable::Key{name, nullptr, 0}))
        return kNoImportNeeded;
    const String packageName = file_.packageName.toString(false);
    PackageManager::PackageRef package =
        manager_.findPackage(packageName.isNull() ? makeEmptyString() : packageName);
    if (package && lookupIdentifier(symbolkind::kAny, package.get(), 0, 0, 0, true, name))
        return kNoImportNeeded;

    const CodeUnit::SymbolRef found = lookupIdentifier(symbolkind::kAny, &file_, 0, 0, 0, true, name);
    // A field or method of that name does not make the class name known.
    auto* cls = dynamic_cast<ClassInfo*>(found.get());
    EntrySet entries;
    if (cls != nullptr)
        candidatesFromImports(*cls, name, entries);
    else
        candidatesFromIndex(name, entries);
    if (!entries.empty()) {
        candidates[String(importTextOf(**entries.begin()))] = entries;
        return 0;
    }
    if (cls != nullptr)
        return 0;
    TLOG_INFO(talvor::logcat::ProjectMaintenance, "MISSING: " << name.toStdString());
    std::string missing = name.toStdString();
    if (std::find(missingNames_.begin(), missingNames_.end(), missing) == missingNames_.end())
        missingNames_.push_back(std::move(missing));
    return kNameMissing;
}

void OrganizeImports::candidatesFromImports(const ClassInfo& cls, const String& name, EntrySet& entries) {
    const String binaryName = cls.getCachedBinaryName();
    if (!binaryName.isNull() && binaryName.length() != 0) {
        for (const auto& [key, imported] : file_.importCandidates) {
            if (imported.empty())
                continue;
            const LSymbol* package = (*imported.begin())->getPackage();
            const std::int32_t skip =
                package != nullptr && !package->name.isNull() ? package->name.length() + 1 : 1;
            if (key.substring(skip).value() == binaryName.value())
                entries.insert(*imported.begin());
        }
    }
    if (!entries.empty())
        return;
    for (const CodeUnit::SymbolRef& symbol : file_.onDemandImports) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        ClassFileNameToInfoMap* entry = package != nullptr ? package->findEntry(name) : nullptr;
        // Only a top-level class: its stub belongs to the package.
        if (entry != nullptr && entry->getStub()->owner == package)
            entries.insert(CodeUnit::SymbolRef(entry));
    }
}

void OrganizeImports::candidatesFromIndex(const String& name, EntrySet& entries) {
    SymbolsTable::Range range = PackageManager::stubTable().equalRange(name);
    for (SymbolsTable::Iterator position = range.first; !(position == range.last);) {
        const CodeUnit::SymbolRef symbol = SymbolsTable::nextSymbol(position);
        auto* stub = dynamic_cast<ClassStub*>(symbol.get());
        ClassFileNameToInfoMap* entry = stub != nullptr ? stub->getEntry() : nullptr;
        if (entry == nullptr || entry->isCleared())
            continue;
        // The stub table serves every project: only packages of this file's class path count.
        auto* package = dynamic_cast<PackageInfo*>(entry->getPackage());
        if (package == nullptr || manager_.findPackage(package->name).get() != package)
            continue;
        entries.insert(CodeUnit::SymbolRef(entry));
    }
}

int OrganizeImports::buildImportText(const SourceFileInfo::ImportCandidates& candidates, std::string& text) {
    int result = 0;
    for (const auto& [importText, entries] : candidates) {
        bool first = true;
        for (const CodeUnit::SymbolRef& entry : entries) {
            if (!entry)
                continue;
            // Two imports of one simple name would not compile: the alternatives stay comments.
            if (!first) {
                text += "  // ";
                result |= kCandidatesDuplicated;
            }
            text += "import " + String(importTextOf(*entry)).toStdString() + ";\r\n";
            first = false;
        }
    }
    return result;
}

} // namespace talvor
