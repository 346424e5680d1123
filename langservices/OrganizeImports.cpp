#include "langservices/OrganizeImports.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClassStub.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "langservices/GenericMembers.h"
#include "langservices/ImportMemberUses.h"
#include "langservices/JavaNameScan.h"
#include "platform/SingleLock.h"
#include "symbols/ClassDef.h"
#include "symbols/ClassInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/JavaModifiers.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/TypeParameterInfo.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <tuple>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;
using EntrySet = std::set<CodeUnit::SymbolRef, SourceFileInfo::ClassEntryLess>;

// Whether an identifier stands where a class name that may need an import is written: a declared
// type, a created type, a thrown type, a supertype, a bound, an array's element type, an
// annotation, or the first part of a dotted name.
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
    // The bounds of type parameters and wildcards name types as well.
    case tt::TYPE_UPPER_BOUNDS:
    case tt::TYPE_LOWER_BOUNDS:
        return true;
    case tt::ARRAY_DECLARATOR: // "Annotation[]": the element type
    case tt::ANNOTATION:       // "@Test": the annotation's type, not the names of its values
        return parent->getFirstChild().get() == node.get();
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
    // A member class of a source file stands for itself: its binary name is its entry's name.
    const auto* cls = dynamic_cast<const ClassInfo*>(&entry);
    const String name = cls != nullptr ? cls->getBinaryName(nullptr) : entry.name;
    for (char16_t unit : name.value())
        text += unit == u'$' ? u'.' : unit;
    return text;
}

// Whether two models are of one compilation unit: a project holds one file of a name in a package,
// so a second model of it (the file as it was on disk, or a copy being edited) is the same file and
// no witness of what the file imports.
bool sameCompilationUnit(const SourceFileInfo& a, const SourceFileInfo& b) {
    if (&a == &b)
        return true;
    const String packageA = a.packageName.toString(false);
    const String packageB = b.packageName.toString(false);
    if (packageA.isNull() != packageB.isNull() ||
        (!packageA.isNull() && packageA.value() != packageB.value()))
        return false;
    const auto fileNameOf = [](const SourceFileInfo& file) {
        const String path = file.getPath();
        if (path.isNull())
            return std::u16string();
        const std::size_t slash = path.value().rfind(u'/');
        return slash == std::u16string::npos ? path.value() : path.value().substr(slash + 1);
    };
    const std::u16string name = fileNameOf(a);
    return !name.empty() && name == fileNameOf(b);
}

// The simple name of the class a member class belongs to (Map for Map$Entry); empty for a top-level class.
std::u16string outerNameOf(const LSymbol& entry) {
    if (const auto* cls = dynamic_cast<const ClassInfo*>(&entry); cls != nullptr) {
        const auto* outer = dynamic_cast<const ClassInfo*>(cls->owner);
        return outer != nullptr && !outer->name.isNull() ? outer->name.value() : std::u16string();
    }
    if (entry.name.isNull())
        return {};
    const std::u16string& name = entry.name.value();
    const std::size_t last = name.rfind(u'$');
    if (last == std::u16string::npos)
        return {};
    const std::size_t before = name.rfind(u'$', last == 0 ? 0 : last - 1);
    const std::size_t start = before == std::u16string::npos || before >= last ? 0 : before + 1;
    return name.substr(start, last - start);
}

std::u16string afterLastDot(const std::u16string& text) {
    const std::size_t dot = text.rfind(u'.');
    return dot == std::u16string::npos ? text : text.substr(dot + 1);
}

std::string afterLastDot(const std::string& text) {
    const std::size_t dot = text.rfind('.');
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

bool startsWith(const std::u16string& text, std::u16string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The packages of the JDK's own workings and its incubating modules: not exported to code outside
// the JDK, or not resolved unless asked for.
bool isInternalPackage(const std::u16string& package) {
    const std::u16string dotted = package + u'.';
    for (std::u16string_view prefix :
         {u"com.sun.", u"sun.", u"jdk.internal.", u"jdk.incubator.", u"org.jcp."}) {
        if (startsWith(dotted, prefix))
            return true;
    }
    return startsWith(dotted, u"jdk.") && dotted.find(u".internal.") != std::u16string::npos;
}

// A package of the JDK's own implementation: none of its modules exports a package with an
// "internal" or "impl" part (javax.xml.crypto's org.jcp.xml.dsig.internal, the XML parsers'
// com.sun.org.apache.xerces.internal.impl).
bool isJdkImplementationPackage(const std::u16string& package) {
    const std::u16string dotted = u'.' + package + u'.';
    return isInternalPackage(package) || dotted.find(u".internal.") != std::u16string::npos ||
           dotted.find(u".impl.") != std::u16string::npos;
}

// "a.b.C" for a line "import a.b.C;" of the text written here; empty for another line (a commented
// alternative).
std::string importedNameOf(std::string_view line) {
    if (!line.starts_with("import "))
        return "";
    const std::size_t semicolon = line.find(';');
    return std::string(line.substr(7, semicolon == std::string_view::npos ? 0 : semicolon - 7));
}

// Calls `visit` with each line of the text, its line end included.
template <typename Visitor>
void forEachLine(const std::string& text, Visitor&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        visit(std::string_view(text).substr(start, end - start));
        start = end;
    }
}

// The class of a candidate: a source's class, or the one an index entry reads.
ClassInfo* classOf(const CodeUnit::SymbolRef& entry) {
    ClassInfo* cls = dynamic_cast<ClassInfo*>(entry.get());
    if (auto* indexed = dynamic_cast<ClassFileNameToInfoMap*>(entry.get()); indexed != nullptr)
        cls = dynamic_cast<ClassInfo*>(indexed->getClassInfo().get());
    return cls;
}

// Whether the source declaration at `declaration` is annotated with `annotation` (its simple name).
bool isAnnotatedWith(const ModelNode* declaration, std::string_view annotation) {
    for (const ModelNode* child = declaration != nullptr ? declaration->getFirstChild().get() : nullptr;
         child != nullptr; child = child->getNextSibling().get()) {
        if (child->getType() != tt::MODIFIERS)
            continue;
        for (const ModelNode* modifier = child->getFirstChild().get(); modifier != nullptr;
             modifier = modifier->getNextSibling().get()) {
            const ModelNode* name =
                modifier->getType() == tt::ANNOTATION ? modifier->getFirstChild().get() : nullptr;
            // "@Deprecated" or "@java.lang.Deprecated": the last part of the name.
            while (name != nullptr && name->getType() == tt::DOT && name->getFirstChild())
                name = name->getFirstChild()->getNextSibling().get();
            if (name != nullptr && String(name->getText()).toStdString() == annotation)
                return true;
        }
    }
    return false;
}

// Whether the candidate's class is deprecated: marked so in its class file, or annotated
// @Deprecated in its source.
bool isDeprecated(const CodeUnit::SymbolRef& entry) {
    ClassInfo* cls = classOf(entry);
    if (cls == nullptr)
        return false;
    return cls->deprecated || isAnnotatedWith(cls->getDeclaringNode().get(), "Deprecated");
}

} // namespace

int OrganizeImports::buildMissingImports(std::string& text) {
    text.clear();
    missingNames_.clear();
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return 0;
    // The model stands still under the write lock: each supertype and class hierarchy is resolved
    // once for the whole pass, not again for every candidate and use.
    const ClassDef::SupertypeSession supertypes;
    struct ForgetClasses {
        ImportMemberUses& uses;
        ~ForgetClasses() { uses.forgetClasses(); }
    } forget{memberUses_};
    std::vector<NodeRef> names;
    std::vector<NodeRef> calls;
    std::vector<NodeRef> receivers;
    genericNames_.clear();
    annotationNames_.clear();
    classLiteralNames_.clear();
    qualifiedNames_.clear();
    unboundMembers_.clear();
    memberUses_.clear();
    file_.forEachNameNode([this, &names, &calls, &receivers](const NodeRef& node) {
        // Other name-like nodes (this, super, literals) are passed over; the line goes on.
        if (!node || node->getType() != tt::IDENT)
            return;
        const ModelNode* above = node->getParentNode();
        const bool first = above != nullptr && above->getFirstChild().get() == node.get();
        // "name(...)": an unqualified call; "a.b": what is reached through a; "new Name(...)".
        if (first && above->getType() == tt::METHOD_CALL)
            calls.push_back(node);
        if (first && above->getType() == tt::DOT)
            receivers.push_back(node);
        if (above != nullptr && above->getType() == tt::LITERAL_new)
            memberUses_.recordCreation(file_, node);
        if (!namesImportableType(node))
            return;
        names.push_back(node);
        const String text(node->getText());
        if (text.isNull())
            return;
        // A simple name's type arguments follow it (a qualified name's belong to its last part).
        const ModelNode* next = node->getNextSibling().get();
        if (next != nullptr && next->getType() == tt::TYPE_ARGUMENTS)
            genericNames_.insert(text.value());
        const ModelNode* parent = node->getParentNode();
        if (parent->getType() == tt::ANNOTATION)
            annotationNames_.insert(text.value());
        if (parent->getType() == tt::DOT && parent->getFirstChild().get() == node.get() && next != nullptr &&
            String(next->getText()).toStdString() == "class")
            classLiteralNames_.insert(text.value());
        // Every qualified name the file writes ("a.b", "a.b.C", ...), read from its first part up.
        std::u16string dotted = text.value();
        std::vector<std::u16string> qualifiedNames;
        const ModelNode* part = node.get();
        const ModelNode* up = part->getParentNode();
        for (; up != nullptr && up->getType() == tt::DOT && up->getFirstChild().get() == part;
             part = up, up = up->getParentNode()) {
            const ModelNode* right = part->getNextSibling().get();
            const String rightText =
                right != nullptr && right->getType() == tt::IDENT ? String(right->getText()) : String();
            if (rightText.isNull())
                break;
            dotted += u'.' + rightText.value();
            qualifiedNames.push_back(dotted);
        }
        // Those of the package clause and the imports name no class of the code.
        for (; up != nullptr; up = up->getParentNode()) {
            if (up->getType() == tt::IMPORT || up->getType() == tt::STATIC_IMPORT ||
                up->getType() == tt::PACKAGE_DEF)
                return;
        }
        qualifiedNames_.insert(qualifiedNames.begin(), qualifiedNames.end());
    });
    // "LONDON.getID()": the first part of a dotted name is a variable when one of that name is in
    // scope there (a field, also inherited or statically imported, a local, a parameter); only
    // otherwise a type.
    std::erase_if(names, [this](const NodeRef& node) { return namesVariableInScope(node); });
    for (const NodeRef& node : receivers)
        memberUses_.record(file_, node);
    int result = 0;
    for (const NodeRef& node : calls) {
        if (!ImportMemberUses::callBindsNothing(file_, node))
            continue;
        std::string name = String(node->getText()).toStdString();
        if (std::find(unboundMembers_.begin(), unboundMembers_.end(), name) == unboundMembers_.end())
            unboundMembers_.push_back(std::move(name));
        result |= kMemberUnbound;
    }
    if (names.empty())
        return result;
    usedNames_.clear();
    for (const NodeRef& node : names) {
        if (const String name(node->getText()); !name.isNull())
            usedNames_.insert(name.value());
    }
    SourceFileInfo::ImportCandidates candidates;
    for (const NodeRef& node : names) {
        const String name(node->getText());
        if (!name.isNull() && name.length() != 0 && declaredInScope(node, name)) {
            result |= kNoImportNeeded;
        } else {
            overridden_ = overriddenThrough(node);
            result |= addImportCandidates(name, candidates);
            overridden_.clear();
        }
    }
    return result | buildImportText(candidates, text);
}

int OrganizeImports::organize(const std::string& sourceText, std::string& text) {
    keptImports_.clear();
    int result = buildMissingImports(text);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return result;
    // The recogniser's errors, not the model's findings about names: a part it skipped may use
    // any import.
    syntaxLine_ = 0;
    syntaxText_.clear();
    if (file_.syntaxErrorCount != 0) {
        result |= kSyntaxErrors;
        std::size_t index = 0;
        for (const ParseError& error : file_.errors) {
            if (index++ >= file_.syntaxErrorCount)
                break;
            if (error.getLine() > 0 && (syntaxLine_ == 0 || error.getLine() < syntaxLine_))
                syntaxLine_ = error.getLine();
        }
        int line = 1;
        std::size_t start = 0;
        for (; line < syntaxLine_ && start != std::string::npos; ++line) {
            start = sourceText.find('\n', start);
            start = start == std::string::npos ? start : start + 1;
        }
        if (syntaxLine_ > 0 && start != std::string::npos) {
            const std::size_t end = sourceText.find_first_of("\r\n", start);
            syntaxText_ =
                sourceText.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::size_t text = syntaxText_.find_first_not_of(" \t");
            syntaxText_ = text == std::string::npos ? std::string() : syntaxText_.substr(text);
        }
    }
    const JavaNameScan scan(sourceText);
    std::set<std::string> written;
    std::set<std::string> writtenSimple;
    forEachLine(text, [&](std::string_view line) {
        if (std::string name = importedNameOf(line); !name.empty()) {
            writtenSimple.insert(afterLastDot(name));
            written.insert(std::move(name));
        }
    });

    std::set<std::string> keptSimple;
    for (const SourceFileInfo::ImportRef& import : file_.importDeclarations) {
        if (!import || import->isStatic())
            continue;
        const std::string name = utf8OrEmpty(import->getName());
        if (name.empty() || written.count(name) != 0)
            continue;
        bool keep = (result & kSyntaxErrors) != 0;
        if (!import->isOnDemand()) {
            const std::string simple = afterLastDot(name);
            keep = keep || scan.mentions(simple);
            if (keep)
                keptSimple.insert(simple);
        } else if (!keep) {
            // An on-demand import goes only when every name of its package the text mentions is
            // imported by its own statement now. While names are missing it may still supply them.
            keep = (result & kNameMissing) != 0;
            const String packageName(name.substr(0, name.size() - 2));
            PackageManager::PackageRef package = manager_.findPackage(packageName);
            if (!package) {
                keep = true; // a class's member types, or a package the index lacks
            } else {
                for (const std::string& used : scan.codeNames()) {
                    if (keep)
                        break;
                    ClassFileNameToInfoMap* entry = package->findEntry(String(used));
                    keep = entry != nullptr && writtenSimple.count(used) == 0;
                }
                for (const std::string& used : scan.docNames()) {
                    if (keep)
                        break;
                    keep = package->findEntry(String(used)) != nullptr && writtenSimple.count(used) == 0;
                }
            }
        }
        if (keep)
            keptImports_.push_back(name);
    }
    // A name an import already written supplies keeps that import: a second one for the same
    // simple name would not compile.
    if (!keptSimple.empty()) {
        std::string filtered;
        bool skippingAlternatives = false;
        forEachLine(text, [&](std::string_view line) {
            if (const std::string name = importedNameOf(line); !name.empty())
                skippingAlternatives = keptSimple.count(afterLastDot(name)) != 0;
            if (!skippingAlternatives)
                filtered += line;
        });
        text = filtered;
        std::erase_if(duplicatedNames_, [&](const std::string& name) { return keptSimple.count(name) != 0; });
    }
    return result;
}

namespace {

// Whether a declaration around the node (a class or method whose header or body holds it) declares
// a type parameter of that name: a header names its own type parameters before its body begins,
// where no scope of the model holds them.
bool namesTypeParameterAround(const ModelNode& node, const String& name) {
    for (const ModelNode* up = node.getParentNode(); up != nullptr; up = up->getParentNode()) {
        const auto* declared = dynamic_cast<const CommonInfo*>(up->getDeclaringSymbol());
        if (declared == nullptr)
            continue;
        for (std::int32_t i = 0; i < declared->typeParameterCount(); ++i) {
            const auto* parameter =
                dynamic_cast<const TypeParameterInfo*>(declared->typeParameters().at(i).get());
            if (parameter != nullptr && !parameter->name.isNull() && parameter->name.value() == name.value())
                return true;
        }
    }
    return false;
}

} // namespace

bool OrganizeImports::declaredInScope(const NodeRef& node, const String& name) {
    const ModelNode* modelNode = node.get();
    if (modelNode == nullptr)
        return false;
    if (namesTypeParameterAround(*modelNode, name))
        return true;
    CodeUnit* unit = file_.findInnermostCodeUnitAt(modelNode->getLine(), modelNode->getColumn(), true);
    if (unit == nullptr || unit == &file_)
        return false;
    const CodeUnit::SymbolRef here = lookupIdentifier(symbolkind::kType, unit, modelNode->getLine(),
                                                      modelNode->getColumn(), 0, true, name);
    if (!here)
        return false;
    if ((here->getKind() & symbolkind::kTypeParameter) != 0)
        return true;
    auto* cls = dynamic_cast<ClassInfo*>(here.get());
    if (cls == nullptr || cls->owner == nullptr || cls->owner == cls->package)
        return false;
    // A member class the file's imports give is found from the file itself as well.
    const CodeUnit::SymbolRef atFile = lookupIdentifier(symbolkind::kType, &file_, 0, 0, 0, true, name);
    return atFile.get() != here.get();
}

bool OrganizeImports::namesVariableInScope(const NodeRef& node) {
    const ModelNode* modelNode = node.get();
    const ModelNode* parent = modelNode->getParentNode();
    if (parent == nullptr || parent->getType() != tt::DOT)
        return false;
    return static_cast<bool>(ImportMemberUses::lookupAt(file_, node, symbolkind::kVariable));
}

std::set<std::u16string> OrganizeImports::overriddenThrough(const NodeRef& node) const {
    std::set<std::u16string> names;
    const ModelNode* clause = node->getParentNode();
    if (clause == nullptr ||
        (clause->getType() != tt::EXTENDS_CLAUSE && clause->getType() != tt::IMPLEMENTS_CLAUSE))
        return names;
    const ModelNode* declaration = clause->getParentNode();
    auto* cls =
        declaration != nullptr ? dynamic_cast<ClassInfo*>(declaration->getDeclaringSymbol()) : nullptr;
    if (cls == nullptr || cls->getMethodTable() == nullptr)
        return names;
    // Only where the class names this one supertype: with several, each overrides some of them.
    int supertypes = 0;
    for (const ModelNode* child = declaration->getFirstChild().get(); child != nullptr;
         child = child->getNextSibling().get()) {
        if (child->getType() != tt::EXTENDS_CLAUSE && child->getType() != tt::IMPLEMENTS_CLAUSE)
            continue;
        for (const ModelNode* type = child->getFirstChild().get(); type != nullptr;
             type = type->getNextSibling().get())
            supertypes += type->getType() != tt::TYPE_ARGUMENTS ? 1 : 0;
    }
    if (supertypes != 1)
        return names;
    for (const CodeUnit::SymbolRef& symbol : cls->getMethodTable()->symbols()) {
        auto* method = dynamic_cast<CommonInfo*>(symbol.get());
        if (method != nullptr && !method->name.isNull() &&
            isAnnotatedWith(method->getDeclaringNode().get(), "Override"))
            names.insert(method->name.value());
    }
    return names;
}

bool OrganizeImports::lacksOverridden(const CodeUnit::SymbolRef& candidate) const {
    if (overridden_.empty())
        return false;
    ClassInfo* cls = classOf(candidate);
    if (cls == nullptr)
        return false;
    for (const std::u16string& method : overridden_) {
        if (!lookupIdentifier(symbolkind::kMethod, cls, 0, 0, lookupflag::kOwnClassOnly, true,
                              String(method)))
            return true;
    }
    return false;
}

bool OrganizeImports::fitsUses(const CodeUnit::SymbolRef& candidate, const String& name) const {
    return memberUses_.fits(classOf(candidate), name.value());
}

void OrganizeImports::keepCandidatesThatFit(const String& name, EntrySet& entries) const {
    if (!memberUses_.uses(name.value()))
        return;
    EntrySet fitting;
    for (const CodeUnit::SymbolRef& entry : entries)
        if (fitsUses(entry, name))
            fitting.insert(entry);
    if (!fitting.empty())
        entries = std::move(fitting);
    // Of several that have the members, those whose methods take the arguments the calls pass.
    if (entries.size() > 1) {
        EntrySet taking;
        for (const CodeUnit::SymbolRef& entry : entries)
            if (memberUses_.takesArguments(classOf(entry), name.value()))
                taking.insert(entry);
        if (!taking.empty())
            entries = std::move(taking);
    }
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
    // A class of the file's own package needs no import, unless the file's class extends it and
    // overrides what it lacks: then an import hides it (a deprecated class of the package beside
    // the library's of its name).
    CodeUnit::SymbolRef own = package ? lookupIdentifier(symbolkind::kAny, package.get(), 0, 0, 0, true, name)
                                      : CodeUnit::SymbolRef();
    // Nor when it has the members the file uses on the name; else a class of another package that
    // has them is imported (a subpackage's class of the name).
    // Where overrides name the class meant, it is one of those.
    std::set<std::u16string> witnessed;
    for (ClassInfo* witness : overrideWitnesses_.of(name.value()))
        witnessed.insert(importTextOf(*witness));
    const auto isWitnessed = [&witnessed](const CodeUnit::SymbolRef& entry) {
        return witnessed.empty() || witnessed.count(importTextOf(*entry)) != 0;
    };
    const bool ownWitnessed = own && isWitnessed(own);
    if (own && ownWitnessed && !lacksOverridden(own) && fitsUses(own, name))
        return kNoImportNeeded;

    const CodeUnit::SymbolRef found = lookupIdentifier(symbolkind::kAny, &file_, 0, 0, 0, true, name);
    // A field or method of that name does not make the class name known.
    auto* cls = own ? nullptr : dynamic_cast<ClassInfo*>(found.get());
    EntrySet entries;
    if (cls != nullptr)
        candidatesFromImports(*cls, name, entries);
    else
        candidatesFromIndex(name, entries);
    if (cls == nullptr)
        candidatesFromSources(name, entries);
    if (own) {
        const LSymbol* ownPackage = own->getPackage();
        const bool ownLacks = lacksOverridden(own);
        std::erase_if(entries, [&](const CodeUnit::SymbolRef& entry) {
            return entry->getPackage() == ownPackage || lacksOverridden(entry) ||
                   (ownWitnessed && !ownLacks && !fitsUses(entry, name));
        });
        if (entries.empty())
            return kNoImportNeeded;
    }
    if (entries.size() > 1 && !witnessed.empty()) {
        EntrySet kept;
        std::copy_if(entries.begin(), entries.end(), std::inserter(kept, kept.end()), isWitnessed);
        if (!kept.empty())
            entries = std::move(kept);
    }
    if (!entries.empty()) {
        if (entries.size() > 1 && genericNames_.count(name.value()) != 0)
            keepGenericCandidates(entries);
        // The members the file uses decide before a qualified name elsewhere does: a file may write both
        // classes of a name qualified somewhere and still mean one by the simple name.
        if (entries.size() > 1)
            keepCandidatesThatFit(name, entries);
        if (entries.size() > 1)
            keepCandidatesOfItsUses(name, entries);
        candidates[String(importTextOf(*ranked(entries).front()))] = entries;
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
    std::vector<ClassFileNameToInfoMap*> found;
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
        found.push_back(entry);
    }
    // Reading a candidate's class may change the stub table: judged after the walk.
    for (ClassFileNameToInfoMap* entry : found) {
        if (isAccessible(*entry))
            entries.insert(CodeUnit::SymbolRef(entry));
    }
}

void OrganizeImports::candidatesFromSources(const String& name, EntrySet& entries) {
    const String filePackage = file_.packageName.toString(false);
    for (const auto& [package, files] : manager_.getSourceFileLists()) {
        if (package.empty() || isInternalPackage(package))
            continue;
        const bool ownPackage = !filePackage.isNull() && filePackage.value() == package;
        for (const SourceFileInfo* source : files) {
            for (const CodeUnit::SymbolRef& symbol : source->classes.symbols()) {
                auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
                if (cls == nullptr || cls->name.isNull() || cls->name.value() != name.value() ||
                    cls->isAnonymous())
                    continue;
                // A member class, public as every class around it (a member of an interface or an
                // annotation type is so without saying), or in the file's own package not private; a local
                // or anonymous one has no name outside its block.
                bool reachable = true;
                const ClassInfo* level = cls;
                for (; level != nullptr && reachable; level = dynamic_cast<const ClassInfo*>(level->owner)) {
                    const auto* outer = dynamic_cast<const ClassInfo*>(level->owner);
                    const bool inInterface =
                        outer != nullptr && (outer->getModifiers().test(JavaModifiers::Interface) ||
                                             outer->getModifiers().test(JavaModifiers::Annotation));
                    reachable = !level->unpublished &&
                                (level->getModifiers().test(JavaModifiers::Public) || inInterface ||
                                 (ownPackage && !level->getModifiers().test(JavaModifiers::Private)));
                }
                if (reachable && cls->owner != nullptr &&
                    dynamic_cast<const ClassInfo*>(cls->owner) != nullptr)
                    entries.insert(symbol);
            }
        }
    }
}

bool OrganizeImports::isAccessible(ClassFileNameToInfoMap& entry) {
    auto* package = dynamic_cast<PackageInfo*>(entry.getPackage());
    if (package == nullptr || package->name.isNull() || package->name.length() == 0 ||
        isInternalPackage(package->name.value()))
        return false;
    if (PackageManager::core().ownsPackage(*package) && isJdkImplementationPackage(package->name.value()))
        return false;
    // Outer$Inner$Deep: each of Outer, Outer$Inner and Outer$Inner$Deep must be public.
    const std::u16string& full = entry.name.value();
    for (std::size_t end = full.find(u'$'); true; end = full.find(u'$', end + 1)) {
        const std::u16string level = end == std::u16string::npos ? full : full.substr(0, end);
        ClassFileNameToInfoMap* levelEntry = level == full ? &entry : package->findEntry(String(level));
        if (levelEntry == nullptr)
            return false;
        const CodeUnit::SymbolRef info = levelEntry->getInfo() && !levelEntry->getInfo()->isPlaceholder()
                                             ? levelEntry->getInfo()
                                             : CodeUnit::SymbolRef(levelEntry->getClassInfo().get());
        // A class that cannot be read is not held against the name: it may still be the one meant.
        if (info && !info->getModifiers().test(JavaModifiers::Public))
            return false;
        if (end == std::u16string::npos)
            return true;
    }
}

void OrganizeImports::keepCandidatesOfItsUses(const String& name, EntrySet& entries) const {
    // A name written "@Name" names an annotation type wherever it is written; code reaches an
    // annotation's values through its class literal (getAnnotation(Name.class)), so a name never
    // written either way names another type.
    const bool annotation = annotationNames_.count(name.value()) != 0;
    const bool notAnnotation = !annotation && classLiteralNames_.count(name.value()) == 0;
    EntrySet kept;
    for (const CodeUnit::SymbolRef& entry : entries) {
        // A class the file writes qualified elsewhere is not the one its simple name means.
        if (qualifiedNames_.count(importTextOf(*entry)) != 0)
            continue;
        ClassInfo* cls = dynamic_cast<ClassInfo*>(entry.get());
        if (auto* indexed = dynamic_cast<ClassFileNameToInfoMap*>(entry.get()); indexed != nullptr)
            cls = dynamic_cast<ClassInfo*>(indexed->getClassInfo().get());
        // A class that cannot be read is not held against the name.
        const bool isAnnotation = cls != nullptr && cls->getModifiers().test(JavaModifiers::Annotation);
        if (cls == nullptr || (annotation && isAnnotation) || (notAnnotation && !isAnnotation) ||
            (!annotation && !notAnnotation))
            kept.insert(entry);
    }
    if (!kept.empty())
        entries = std::move(kept);
}

void OrganizeImports::keepGenericCandidates(EntrySet& entries) {
    EntrySet generic;
    for (const CodeUnit::SymbolRef& entry : entries) {
        ClassInfo* cls = dynamic_cast<ClassInfo*>(entry.get());
        if (auto* indexed = dynamic_cast<ClassFileNameToInfoMap*>(entry.get()); indexed != nullptr)
            cls = dynamic_cast<ClassInfo*>(indexed->getClassInfo().get());
        // A class that cannot be read is not held against the name.
        if (cls == nullptr || !typeParameterNames(*cls).empty())
            generic.insert(entry);
    }
    if (!generic.empty())
        entries = std::move(generic);
}

int OrganizeImports::rankOf(const CodeUnit::SymbolRef& entry) const {
    const LSymbol* package = entry ? entry->getPackage() : nullptr;
    const std::u16string name = package != nullptr && !package->name.isNull() ? package->name.value() : u"";
    if (startsWith(name + u'.', u"java.")) {
        // The base module's classes before those of the desktop's (java.util.List, not java.awt.List),
        // and java.lang's and java.util's first among them (java.util.Map.Entry, not KeyStore.Entry);
        // from one archive (rt.jar), java.lang and java.util first.
        const bool langOrUtil =
            startsWith(name + u'.', u"java.lang.") || startsWith(name + u'.', u"java.util.");
        const auto* info = dynamic_cast<const PackageInfo*>(package);
        const String path = info != nullptr ? info->getPath() : String();
        if (!path.isNull() && path.value().find(u"java.base") != std::u16string::npos)
            return langOrUtil ? kRankLangOrUtil : 1;
        return langOrUtil ? kRankLangOrUtil : 2;
    }
    if (startsWith(name + u'.', u"javax."))
        return 3;
    const CodeUnit::SymbolRef info = dynamic_cast<ClassFileNameToInfoMap*>(entry.get()) != nullptr
                                         ? static_cast<ClassFileNameToInfoMap*>(entry.get())->getInfo()
                                         : CodeUnit::SymbolRef();
    if ((info && info->getSourceFile() != nullptr) || entry->getSourceFile() != nullptr)
        return kRankProjectSource;
    if (package != nullptr && !PackageManager::core().ownsPackage(*package))
        return 5;
    return 6;
}

namespace {

// How many leading name parts two dotted package names share.
int sharedParts(const std::u16string& a, const std::u16string& b) {
    int parts = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t endA = a.find(u'.', at);
        const std::size_t endB = b.find(u'.', at);
        const std::u16string_view partA =
            std::u16string_view(a).substr(at, endA == std::u16string::npos ? a.npos : endA - at);
        const std::u16string_view partB =
            std::u16string_view(b).substr(at, endB == std::u16string::npos ? b.npos : endB - at);
        if (partA.empty() || partA != partB)
            return parts;
        ++parts;
        if (endA == std::u16string::npos || endB == std::u16string::npos)
            return parts;
        at = endA + 1;
    }
}

} // namespace

int OrganizeImports::nearness(const LSymbol& entry, const std::map<const LSymbol*, int>& packageUse) const {
    const LSymbol* package = entry.getPackage();
    // The JDK's packages lie near one another by name only (java.util.regex beside java.util).
    if (package == nullptr || package->name.isNull() || PackageManager::core().ownsPackage(*package))
        return 0;
    const String own = file_.packageName.toString(false);
    int near = own.isNull() ? 0 : sharedParts(package->name.value(), own.value());
    for (const auto& [used, count] : packageUse) {
        if (used != nullptr && !used->name.isNull())
            near = std::max(near, sharedParts(package->name.value(), used->name.value()));
    }
    return near;
}

int OrganizeImports::originOf(const CodeUnit::SymbolRef& entry, int rank) {
    const LSymbol* package = entry ? entry->getPackage() : nullptr;
    if (rank == kRankProjectSource)
        return 0;
    return package != nullptr && PackageManager::core().ownsPackage(*package) ? 1 : 2;
}

int OrganizeImports::tierOf(const CodeUnit::SymbolRef& entry, int rank) {
    const LSymbol* package = entry ? entry->getPackage() : nullptr;
    if (rank == kRankProjectSource || (package != nullptr && !PackageManager::core().ownsPackage(*package)))
        return 0;
    // A member class of the JDK (java.util.ServiceLoader.Provider) is rarely what a bare name means.
    const auto* indexed = dynamic_cast<const ClassFileNameToInfoMap*>(entry.get());
    if (indexed != nullptr && !indexed->name.isNull() &&
        indexed->name.value().find(u'$') != std::u16string::npos)
        return 1;
    // java.util's own classes only: java.util.concurrent's or java.lang.management's are no more common
    // than the project's own of their names.
    const std::u16string name = package != nullptr && !package->name.isNull() ? package->name.value() : u"";
    return name == u"java.util" ? 0 : 1;
}

const std::unordered_map<std::u16string, OrganizeImports::ImportUse>&
OrganizeImports::projectImports() const {
    if (projectImports_)
        return *projectImports_;
    projectImports_.emplace();
    const String ownPackage = file_.packageName.toString(false);
    std::set<const SourceFileInfo*> counted{&file_};
    for (const CodeUnit::SymbolRef& symbol : manager_.getPackages().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr || PackageManager::core().ownsPackage(*package))
            continue;
        for (const CodeUnit::SymbolRef& cls : package->getClassTable().symbols()) {
            const SourceFileInfo* source = cls ? cls->getSourceFile() : nullptr;
            if (auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(cls.get());
                source == nullptr && entry != nullptr)
                source = entry->getInfo() ? entry->getInfo()->getSourceFile() : nullptr;
            if (source == nullptr || !counted.insert(source).second || sameCompilationUnit(*source, file_))
                continue;
            const String package = source->packageName.toString(false);
            const bool neighbour = package.isNull() == ownPackage.isNull() &&
                                   (package.isNull() || package.value() == ownPackage.value());
            // The declarations as written: an import of a member class of the sources has no entry
            // among the file's candidates.
            for (const SourceFileInfo::ImportRef& import : source->importDeclarations) {
                if (!import || import->isStatic() || import->isOnDemand())
                    continue;
                const String name = import->getName();
                if (name.isNull())
                    continue;
                ImportUse& use = (*projectImports_)[name.value()];
                ++use.project;
                use.samePackage += neighbour ? 1 : 0;
            }
        }
    }
    return *projectImports_;
}

std::vector<CodeUnit::SymbolRef>
OrganizeImports::ranked(const EntrySet& entries, const std::map<const LSymbol*, int>* packageUse) const {
    std::vector<std::pair<CodeUnit::SymbolRef, std::tuple<int, int, int, int, int, int, int, int, int, int>>>
        keyed;
    // Where the file uses members on the name and several classes have them: the project's own, then
    // the JDK's, before a class path's.
    const bool fitted = !entries.empty() && *entries.begin() &&
                        memberUses_.uses(afterLastDot(importTextOf(**entries.begin()))) &&
                        fitsUses(*entries.begin(), String(afterLastDot(importTextOf(**entries.begin()))));
    const auto* imports = entries.size() > 1 ? &projectImports() : nullptr;
    for (const CodeUnit::SymbolRef& entry : entries) {
        ImportUse use;
        int fileUse = 0;
        if (imports != nullptr && entry) {
            const auto found = imports->find(importTextOf(*entry));
            use = found != imports->end() ? found->second : use;
            if (packageUse != nullptr) {
                const auto package = packageUse->find(entry->getPackage());
                fileUse = package != packageUse->end() ? package->second : 0;
            }
        }
        const int rank = rankOf(entry);
        // A member class of a class the file names (Map.Entry beside Map, MutableDateTime.Property
        // beside MutableDateTime) is the one meant.
        const std::u16string outer = entry ? outerNameOf(*entry) : std::u16string();
        const int outerNamed = !outer.empty() && usedNames_.count(outer) != 0 ? 1 : 0;
        const int near = packageUse != nullptr && entry ? nearness(*entry, *packageUse) : 0;
        keyed.push_back({entry,
                         // A deprecated class is the one meant only when no other bears the name.
                         {entries.size() > 1 && isDeprecated(entry) ? 1 : 0,
                          fitted ? originOf(entry, rank) : 0, fileUse > 0 ? 0 : 1, tierOf(entry, rank),
                          -fileUse, -near, -outerNamed, -use.samePackage, -use.project, rank}});
    }
    // Stable: within one rank the set's own order (by qualified name).
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<CodeUnit::SymbolRef> order;
    order.reserve(keyed.size());
    for (auto& [entry, key] : keyed)
        order.push_back(std::move(entry));
    return order;
}

int OrganizeImports::buildImportText(const SourceFileInfo::ImportCandidates& candidates,
                                     std::string& text) const {
    // The packages that alone supply some name of the file: among several candidates for another
    // name, one of those packages is the one meant (junit.framework's Test beside its TestSuite).
    std::map<const LSymbol*, int> packageUse;
    for (const auto& [importText, entries] : candidates) {
        if (entries.size() == 1 && *entries.begin())
            ++packageUse[(*entries.begin())->getPackage()];
    }
    // Written in the order of the texts chosen.
    std::map<std::string, std::vector<CodeUnit::SymbolRef>> chosen;
    for (const auto& [importText, entries] : candidates) {
        std::vector<CodeUnit::SymbolRef> order = ranked(entries, &packageUse);
        std::erase_if(order, [](const CodeUnit::SymbolRef& entry) { return !entry; });
        if (!order.empty())
            chosen[String(importTextOf(*order.front())).toStdString()] = std::move(order);
    }
    int result = 0;
    duplicatedNames_.clear();
    for (const auto& [first, order] : chosen) {
        if (order.size() > 1)
            duplicatedNames_.push_back(afterLastDot(first));
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Two imports of one simple name would not compile: the alternatives stay comments.
            if (i > 0) {
                text += "  // ";
                result |= kCandidatesDuplicated;
            }
            text += "import " + String(importTextOf(*order[i])).toStdString() + ";\r\n";
        }
    }
    return result;
}

} // namespace talvor
