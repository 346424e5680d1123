#include "editors/assist/StubGenerator.h"

#include "symbols/LSymbol.h"
#include "symbols/SymbolKinds.h"

#include <algorithm>
#include <cctype>

namespace talvor {

namespace {

const char* const kImportPlaceholder = "[$IMPORTCLASS_FOR_REPLACE]";

bool isNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) != 0 || c == '_' || c == '$' || byte >= 0x80;
}

void noteImport(const std::string& qualified, StubGenerator::ImportList* imports) {
    if (imports == nullptr || qualified.find('.') == std::string::npos)
        return;
    if (std::find(imports->begin(), imports->end(), qualified) == imports->end())
        imports->push_back(qualified);
}

// The classes of java.lang and of the stub's own package need no import; those of java.lang's
// sub-packages (java.lang.reflect.Method) do, or the stub would not name them.
bool needsNoImport(const std::string& name, const std::string& ownPackage) {
    const std::size_t dot = name.rfind('.');
    const std::string package = dot == std::string::npos ? std::string() : name.substr(0, dot);
    return package == "java.lang" || package == ownPackage;
}

// Initializer blocks and static initializers have no source form of their own.
bool isWritable(const MethodInfo& method) {
    return method.isConstructor() || method.name.isNull() || !method.name.startsWith(String("<"));
}

std::string modifierText(const CommonInfo& symbol) {
    // The plain modifier words: the subclasses add types and keywords of their own.
    return utf8OrEmpty(symbol.CommonInfo::getModifiersText(LSymbol::kWithoutAbstract));
}

} // namespace

std::string StubGenerator::shortName(const std::string& qualifiedName, ImportList* imports) {
    const std::size_t dot = qualifiedName.rfind('.');
    if (dot == std::string::npos)
        return qualifiedName;
    const std::string simple = qualifiedName.substr(dot + 1);
    // A simple name already imported for another class stays qualified: two imports of one simple
    // name do not compile.
    if (imports != nullptr && std::any_of(imports->begin(), imports->end(), [&](const std::string& name) {
            return name != qualifiedName && name.size() > simple.size() && name.ends_with("." + simple);
        }))
        return qualifiedName;
    noteImport(qualifiedName, imports);
    return simple;
}

std::string StubGenerator::shortTypeText(const TypeSpec& type, ImportList* imports) {
    return mapTypeNames(utf8OrEmpty(type.toSourceString()),
                        [imports](const std::string& name) { return shortName(name, imports); });
}

std::string StubGenerator::mapTypeNames(const std::string& text,
                                        const std::function<std::string(const std::string&)>& name) {
    std::string mapped;
    for (std::size_t i = 0; i < text.size();) {
        if (!isNameChar(text[i])) {
            mapped += text[i++];
            continue;
        }
        // A dotted name: identifiers joined by "." with nothing between.
        std::size_t end = i;
        while (end < text.size() && (isNameChar(text[end]) || (text[end] == '.' && end + 1 < text.size() &&
                                                               isNameChar(text[end + 1]))))
            ++end;
        mapped += name(text.substr(i, end - i));
        i = end;
    }
    return mapped;
}

std::string StubGenerator::generateFieldSource(const FieldInfo& field, ImportList* imports) {
    return "\t" + modifierText(field) + shortTypeText(field.type, imports) + " " + utf8OrEmpty(field.name) +
           ";";
}

std::string StubGenerator::generateParameterList(const MethodInfo& method, ImportList* imports) {
    std::string list;
    const int count = method.getParameterCount();
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            list += ", ";
        const TypeSpec* type = method.getParameterType(i);
        list += (type != nullptr ? shortTypeText(*type, imports) : std::string("Object")) + " a" +
                std::to_string(i + 1);
    }
    return list;
}

std::string StubGenerator::generateMethodSource(const MethodInfo& method, ImportList* imports,
                                                bool declarationOnly) {
    std::string text = "\t" + modifierText(method);
    const bool constructor = method.isConstructor();
    if (!constructor) {
        const std::string type = shortTypeText(method.returnType, imports);
        text += type;
        if (!type.empty())
            text += ' ';
    }
    const LSymbol* owner = dynamic_cast<const LSymbol*>(method.getClass());
    text += constructor && owner != nullptr ? utf8OrEmpty(owner->name) : utf8OrEmpty(method.name);
    text += "(" + generateParameterList(method, imports);
    if (declarationOnly)
        return text + ");";
    const int kind = constructor ? TypeSpec::None : method.returnType.kind();
    return text + ") {\r\n\t\treturn " + utf8OrEmpty(TypeSpec::defaultValueText(kind)) + ";\r\n\t}";
}

std::string StubGenerator::generateSourceStub(ClassInfo& cls) {
    std::string text =
        "/*\r\n * Source file not found\r\n * Prototype file generated by TALVOR\r\n */\r\n\r\n";
    // The package symbol's name, not the qualified name cut at its last ".": a member class's
    // qualified name ends in its outer class.
    const LSymbol* package = cls.getPackage();
    const std::string packageName = package != nullptr ? utf8OrEmpty(package->name) : std::string();
    if (!packageName.empty())
        text += "package " + packageName + ";\r\n\r\n";
    text += kImportPlaceholder;
    ImportList imports;
    const bool isInterface = (cls.getKind() & symbolkind::kInterface) != 0;
    text += (isInterface ? "public interface " : "public class ") + utf8OrEmpty(cls.name);
    if (const LSymbol::SymbolRef super = cls.getSuperClass()) {
        if (const auto* superClass = dynamic_cast<const ClassInfo*>(super.get()))
            text += " extends " + shortName(utf8OrEmpty(superClass->qualifiedName.toString(false)), &imports);
    }
    std::string interfaces;
    for (std::size_t i = 0; i < cls.interfaceNames.size(); ++i) {
        const LSymbol::SymbolRef resolved = cls.getInterface(i);
        if (const auto* face = dynamic_cast<const ClassInfo*>(resolved.get()))
            interfaces += ", " + shortName(utf8OrEmpty(face->qualifiedName.toString(false)), &imports);
    }
    if (!interfaces.empty())
        text += " implements " + interfaces.substr(2);
    text += " {\r\n\r\n";
    const ArrayBase fields = cls.getFieldsArray();
    for (std::int32_t i = 0; i < fields.size(); ++i) {
        if (const auto* field = dynamic_cast<const FieldInfo*>(fields.at(i).get()))
            text += generateFieldSource(*field, &imports) + "\r\n\r\n";
    }
    const ArrayBase methods = cls.getMethodsArray();
    for (std::int32_t i = 0; i < methods.size(); ++i) {
        const auto* method = dynamic_cast<const MethodInfo*>(methods.at(i).get());
        if (method != nullptr && isWritable(*method))
            text += generateMethodSource(*method, &imports, isInterface) + "\r\n\r\n";
    }
    text += "}";
    std::string importLines;
    for (const std::string& name : imports) {
        if (!needsNoImport(name, packageName))
            importLines += "import " + name + ";\r\n";
    }
    if (!importLines.empty())
        importLines += "\r\n";
    text.replace(text.find(kImportPlaceholder), std::string(kImportPlaceholder).size(), importLines);
    return text;
}

} // namespace talvor
