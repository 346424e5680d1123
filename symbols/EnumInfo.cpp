#include "symbols/EnumInfo.h"

#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"

namespace talvor {

namespace {

bool hasMethod(const SymbolsTable& table, const char16_t* methodName, int parameterCount) {
    for (const SymbolsTable::SymbolRef& symbol : table.symbols()) {
        const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
        if (method != nullptr && method->name.value() == methodName &&
            method->getParameterCount() == parameterCount)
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

void EnumInfo::addImplicitMembers() {
    JavaModifiers publicStatic;
    publicStatic.set(JavaModifiers::Public);
    publicStatic.set(JavaModifiers::Static);
    const TypeSpec enumType = TypeSpec::fromNameParts(QualifiedName(name, false));
    if (!hasMethod(methodTable, u"values", 0)) {
        antlr_improved::RefCount<MethodInfo> values(new MethodInfo(String("values"), publicStatic));
        values->returnType = enumType;
        values->returnType.setDimensions(1);
        values->owner = this;
        methodTable.insert(SymbolRef(values), 0);
    }
    if (!hasMethod(methodTable, u"valueOf", 1)) {
        antlr_improved::RefCount<MethodInfo> valueOf(new MethodInfo(String("valueOf"), publicStatic));
        valueOf->addNewParameter(JavaModifiers(), NullString,
                                 TypeSpec::fromNameParts(QualifiedName(String("java.lang.String"), false)));
        valueOf->returnType = enumType;
        valueOf->owner = this;
        methodTable.insert(SymbolRef(valueOf), 0);
    }
}

} // namespace talvor
