/*
 * Keeps a class's field and method tables and turns its supertype names into symbols. Members go
 * in through the merge and come back as whatever symbol the table then holds. getSuperClass() and
 * getInterface() share one resolver, which leans on three thread-local variables: a stack of the
 * classes being resolved, a count of resolutions cut short by a cycle, and a result map that
 * exists while a SupertypeSession is open. Results are therefore kept per thread and dropped when
 * the outermost session ends.
 */
#include "symbols/ClassDef.h"

#include "core/IntCast.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsDatabase.h"

#include <algorithm>
#include <map>
#include <utility>

namespace talvor {

namespace {

ArrayBase tableToArray(const SymbolsTable& table) {
    ArrayBase array = ArrayBase::withSize(int_cast(static_cast<std::size_t>(table.count())));
    table.copyToArray(array);
    return array;
}

// The classes whose supertypes this thread is resolving: a resolution that comes back to one of
// them (class A extends B, class B extends A) answers empty instead of recursing for ever.
thread_local std::vector<const ClassDef*> resolvingSupertypes;
// Counts the resolutions cut short that way; a result computed while one was cut is not kept.
thread_local unsigned cutResolutions = 0;

// The supertypes resolved during the outermost SupertypeSession of the thread, by (class, index of
// the interface, or kSuperclass).
constexpr std::size_t kSuperclass = static_cast<std::size_t>(-1);
using SupertypeKey = std::pair<const ClassDef*, std::size_t>;
// Null outside a session, and then no result is kept. The keys are raw addresses, so a class must
// not be destroyed while a session that has resolved its supertypes is still open.
thread_local std::map<SupertypeKey, SymbolsTable::SymbolRef>* resolvedSupertypes = nullptr;

SymbolsTable::SymbolRef resolveSupertype(const ClassDef& cls, const QualifiedName& name, std::size_t index) {
    if (name.empty() || name.parts().back().empty())
        return SymbolsTable::SymbolRef();
    if (resolvedSupertypes != nullptr) {
        const auto known = resolvedSupertypes->find(SupertypeKey{&cls, index});
        if (known != resolvedSupertypes->end())
            return known->second;
    }
    // The stack holds classes, not single supertypes: while the superclass of A is being resolved,
    // asking for an interface of A is cut as well, unless the session already knows it.
    if (std::find(resolvingSupertypes.begin(), resolvingSupertypes.end(), &cls) !=
        resolvingSupertypes.end()) {
        ++cutResolutions;
        return SymbolsTable::SymbolRef();
    }
    // With A extends B and B extends A, resolving A may come back to A. The count then differs
    // from this value, and the result is returned but not stored, so that a later call made
    // outside the cycle can still get the full answer.
    const unsigned cutBefore = cutResolutions;
    resolvingSupertypes.push_back(&cls);
    // Takes the class off the stack on return and also when the lookup throws; a leftover entry
    // would make later resolutions for it on this thread answer empty.
    struct Pop {
        ~Pop() { resolvingSupertypes.pop_back(); }
    } pop;
    CodeUnit* context = cls.getParent();
    if (context == nullptr)
        context = const_cast<ClassDef*>(&cls);
    SymbolsTable::SymbolRef resolved(resolveQualifiedTypeName(context, name, nullptr));
    if (resolvedSupertypes != nullptr && cutResolutions == cutBefore)
        resolvedSupertypes->emplace(SupertypeKey{&cls, index}, resolved);
    return resolved;
}

} // namespace

ClassDef::ClassDef() : superclassName(javaLangObject()) {}

ClassDef::~ClassDef() {
    clearMemberTables();
}

// Must run while the table still lists its members. The owner test leaves alone those that belong
// to another unit.
void ClassDef::disown(SymbolsTable& table, const CodeUnit* owner) {
    for (const SymbolsTable::SymbolRef& member : table.symbols()) {
        if (member && member->owner == owner)
            member->owner = nullptr;
    }
}

void ClassDef::clearMemberTables() {
    // The chained table finds a member by its owner: let go of the owner only after the clear.
    const std::vector<SymbolsTable::SymbolRef> fields = fieldTable.symbols();
    const std::vector<SymbolsTable::SymbolRef> methods = methodTable.symbols();
    fieldTable.clear();
    methodTable.clear();
    // The copies taken above still list the members now that the tables are empty.
    for (const auto* members : {&fields, &methods}) {
        for (const SymbolsTable::SymbolRef& member : *members) {
            if (member && member->owner == this)
                member->owner = nullptr;
        }
    }
}

SymbolsTable* ClassDef::getFieldTable() {
    return &fieldTable;
}

SymbolsTable* ClassDef::getMethodTable() {
    return &methodTable;
}

LSymbol* ClassDef::insertField(const SymbolRef& field) {
    return addSymbolToTable(field, fieldTable);
}

LSymbol* ClassDef::insertMethod(const SymbolRef& method) {
    return addSymbolToTable(method, methodTable);
}

// Empty when the symbol the table answers with is not a field.
antlr_improved::RefCount<FieldInfo> ClassDef::addField(const antlr_improved::RefCount<FieldInfo>& field) {
    return antlr_improved::RefCount<FieldInfo>(dynamic_cast<FieldInfo*>(insertField(SymbolRef(field))));
}

antlr_improved::RefCount<MethodInfo> ClassDef::addMethod(const antlr_improved::RefCount<MethodInfo>& method) {
    return antlr_improved::RefCount<MethodInfo>(dynamic_cast<MethodInfo*>(insertMethod(SymbolRef(method))));
}

ArrayBase ClassDef::getFieldsArray() const {
    return tableToArray(fieldTable);
}

ArrayBase ClassDef::getMethodsArray() const {
    return tableToArray(methodTable);
}

ClassDef::SupertypeSession::SupertypeSession() : outermost_(resolvedSupertypes == nullptr) {
    if (outermost_)
        resolvedSupertypes = new std::map<SupertypeKey, SymbolsTable::SymbolRef>();
}

ClassDef::SupertypeSession::~SupertypeSession() {
    if (!outermost_)
        return;
    delete resolvedSupertypes;
    resolvedSupertypes = nullptr;
}

SymbolsTable::SymbolRef ClassDef::getSuperClass() const {
    return resolveSupertype(*this, superclassName, kSuperclass);
}

SymbolsTable::SymbolRef ClassDef::getInterface(std::size_t index) const {
    if (index >= interfaceNames.size())
        return SymbolRef();
    return resolveSupertype(*this, interfaceNames[index], index);
}

const QualifiedName& ClassDef::javaLangObject() {
    static const QualifiedName name(std::vector<std::u16string>{u"java", u"lang", u"Object"});
    return name;
}

} // namespace talvor
