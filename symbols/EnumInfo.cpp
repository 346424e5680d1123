/*
 * Sets up the symbol of an enum and supplies the two methods that exist without being declared.
 * isImplicitMethod is the single test for them: addImplicitMembers applies it through
 * hasImplicitMethod to each entry of the method table, and builds a method only when no entry
 * passes. What it adds has this enum as owner and result type.
 */
#include "symbols/EnumInfo.h"

#include "symbols/JavaModifiers.h"

namespace talvor {

namespace {

bool hasImplicitMethod(const SymbolsTable& table, const char16_t* methodName) {
    for (const SymbolsTable::SymbolRef& symbol : table.symbols()) {
        const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
        // isImplicitMethod accepts either method, so the name is compared too; otherwise a present
        // valueOf(String) would pass for a lacking values().
        if (method != nullptr && method->name.value() == methodName && EnumInfo::isImplicitMethod(*method))
            return true;
    }
    return false;
}

} // namespace

EnumInfo::EnumInfo() {
    superclassName = javaLangEnum();
    modifiers.set(JavaModifiers::Enum);
}

LSymbol* EnumInfo::newInstance() const {
    return new EnumInfo();
}

const QualifiedName& EnumInfo::javaLangEnum() {
    static const QualifiedName name(std::vector<std::u16string>{u"java", u"lang", u"Enum"});
    return name;
}

bool EnumInfo::isImplicitMethod(const MethodInfo& method) {
    if (method.name.isNull())
        return false;
    if (method.name == String("values"))
        return method.getParameterCount() == 0;
    // Stays null unless there is exactly one parameter, so valueOf() and valueOf(String, int) fail
    // below, as does valueOf(String[]) by its dimensions.
    const TypeSpec* parameter = method.getParameterCount() == 1 ? method.getParameterType(0) : nullptr;
    if (method.name != String("valueOf") || parameter == nullptr || parameter->dimensions() != 0)
        return false;
    const String type = parameter->toSourceString();
    return type == String("java.lang.String") || type == String("String");
}

void EnumInfo::addImplicitMembers() {
    JavaModifiers publicStatic;
    publicStatic.set(JavaModifiers::Public);
    publicStatic.set(JavaModifiers::Static);
    const TypeSpec enumType = TypeSpec::fromNameParts(QualifiedName(name, false));
    if (!hasImplicitMethod(methodTable, u"values")) {
        antlr_improved::RefCount<MethodInfo> values(new MethodInfo(String("values"), publicStatic));
        values->returnType = enumType;
        // Only this copy becomes an array: for an enum Color, values() returns Color[], while
        // enumType stays Color for valueOf.
        values->returnType.setDimensions(1);
        values->owner = this;
        methodTable.insert(SymbolRef(values), 0);
    }
    if (!hasImplicitMethod(methodTable, u"valueOf")) {
        antlr_improved::RefCount<MethodInfo> valueOf(new MethodInfo(String("valueOf"), publicStatic));
        valueOf->addNewParameter(JavaModifiers(), NullString,
                                 TypeSpec::fromNameParts(QualifiedName(String("java.lang.String"), false)));
        valueOf->returnType = enumType;
        valueOf->owner = this;
        methodTable.insert(SymbolRef(valueOf), 0);
    }
}

} // namespace talvor
