#include "symbols/ClassDef.h"

#include "core/IntCast.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"

namespace {

ArrayBase tableToArray(const SymbolsTable& table) {
    ArrayBase array = ArrayBase::withSize(int_cast(static_cast<std::size_t>(table.count())));
    table.copyToArray(array);
    return array;
}

} // namespace

ClassDef::ClassDef() : superclassName(javaLangObject()) {}

ClassDef::~ClassDef() {
    clearMemberTables();
}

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

const QualifiedName& ClassDef::javaLangObject() {
    static const QualifiedName name(std::vector<std::u16string>{u"java", u"lang", u"Object"});
    return name;
}
