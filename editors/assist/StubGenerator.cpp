#include "editors/assist/StubGenerator.h"

#include "classpath/InnerClassInfo.h"
#include "classpath/PrimitiveTypeValue.h"
#include "classpath/SignatureSourceText.h"
#include "langservices/GenericMembers.h"
#include "symbols/EnumInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace talvor {

namespace {

// A float or double constant as a Java literal with `suffix`; what has no literal as a quotient.
template <typename Number>
std::string numberLiteral(Number value, int digits, const char* suffix) {
    if (std::isnan(value))
        return std::string("0.0") + suffix + " / 0.0" + suffix;
    if (std::isinf(value))
        return std::string(value < 0 ? "-1.0" : "1.0") + suffix + " / 0.0" + suffix;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(digits) << value;
    return text.str() + suffix;
}

std::string quotedText(const std::string& utf8) {
    std::string text = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

// The value of a class file's constant (its ConstantValue attribute) as a Java literal of the
// field's type; empty when the field holds none.
std::string constantLiteral(const FieldInfo& field) {
    const auto* value = dynamic_cast<const PrimitiveTypeValue*>(field.initialValue.get());
    if (value == nullptr || field.type.dimensions() != 0)
        return {};
    const std::string number = std::to_string(value->getInt());
    switch (value->getKind()) {
    case PrimitiveTypeValue::kText:
        return field.type.kind() == TypeSpec::Reference ? quotedText(value->getText()) : std::string();
    case PrimitiveTypeValue::kInt:
        switch (field.type.kind()) {
        case TypeSpec::Boolean:
            return value->getInt() != 0 ? "true" : "false";
        case TypeSpec::Char:
            return "(char) " + number;
        case TypeSpec::Byte:
            return "(byte) " + number;
        case TypeSpec::Short:
            return "(short) " + number;
        case TypeSpec::Int:
            return number;
        default:
            return {};
        }
    case PrimitiveTypeValue::kLong:
        return field.type.kind() == TypeSpec::Long ? std::to_string(value->getLong()) + "L" : std::string();
    case PrimitiveTypeValue::kFloat:
        return field.type.kind() == TypeSpec::Float ? numberLiteral(value->getFloat(), 9, "f")
                                                    : std::string();
    case PrimitiveTypeValue::kDouble:
        return field.type.kind() == TypeSpec::Double ? numberLiteral(value->getDouble(), 17, "d")
                                                     : std::string();
    default:
        return {};
    }
}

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

// An enum as source declares it: a class file's enum extends java.lang.Enum (the classes of its
// constants' bodies carry the enum flag too, and extend the enum).
bool isEnumClass(const ClassInfo& cls) {
    return (cls.getKind() & symbolkind::kEnum) != 0 &&
           cls.superclassName.toString(false) == String("java.lang.Enum");
}

// Initializer blocks and static initializers have no source form of their own.
bool isWritable(const MethodInfo& method) {
    return method.isConstructor() || method.name.isNull() || !method.name.startsWith(String("<"));
}

std::string modifierText(const CommonInfo& symbol) {
    // The plain modifier words (the subclasses add types and keywords of their own); a stub's body
    // stands for the native code.
    JavaModifiers shown = symbol.getModifiers();
    shown.clear(JavaModifiers::Native);
    return utf8OrEmpty(CommonInfo::modifierWordsText(shown, LSymbol::kWithoutAbstract));
}

// The Signature attribute of a symbol read from a class file, UTF-8; empty for none.
std::string signatureOf(const LSymbol& symbol) {
    return utf8OrEmpty(classFileSignature(const_cast<LSymbol&>(symbol)));
}

// A signature's type text, each qualified name in it shortened.
std::string shortText(const std::string& text, StubGenerator::ImportList* imports) {
    return StubGenerator::mapTypeNames(
        text, [imports](const std::string& name) { return StubGenerator::shortName(name, imports); });
}

// "<T extends Comparable<T>>" as a source declares it; empty for none.
std::string sourceTypeParameters(const CommonInfo& symbol) {
    String text;
    symbol.appendTypeParametersText(text, false);
    return utf8OrEmpty(text);
}

// An internal class name of the Exceptions attribute as source writes it.
std::string dottedName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    std::replace(name.begin(), name.end(), '$', '.');
    return name;
}

// A method's declared types, qualified: from its generic signature, else from its descriptor (or its
// source declaration) and its Exceptions attribute.
SignatureSourceText::Method declaredTypes(const MethodInfo& method) {
    const int count = method.getParameterCount();
    std::optional<SignatureSourceText::Method> generic;
    if (const std::string signature = signatureOf(method); !signature.empty())
        generic = SignatureSourceText::method(signature);
    // The descriptor of an inner class's or an enum's constructor has parameters the compiler adds
    // (the outer instance, the constant's name and ordinal), its signature only those declared; any
    // other difference makes the signature no description of the method.
    const auto parameterCount = static_cast<std::size_t>(count);
    if (generic && (generic->parameters.size() > parameterCount ||
                    (generic->parameters.size() != parameterCount && !method.isConstructor())))
        generic.reset();
    SignatureSourceText::Method types;
    if (generic) {
        types = std::move(*generic);
    } else {
        types.typeParameters = sourceTypeParameters(method);
        // An enum's constructor read from a class file without a signature: its descriptor starts
        // with the constant's name and ordinal.
        const auto* owner = dynamic_cast<const ClassInfo*>(method.getClass());
        const int first = method.isConstructor() && owner != nullptr && owner->getSourceFile() == nullptr &&
                                  isEnumClass(*owner) && count >= 2
                              ? 2
                              : 0;
        for (int i = first; i < count; ++i) {
            const TypeSpec* type = method.getParameterType(i);
            types.parameters.push_back(type != nullptr ? utf8OrEmpty(type->toSourceString())
                                                       : std::string("java.lang.Object"));
        }
        types.result = utf8OrEmpty(method.returnType.toSourceString());
    }
    if (types.thrown.empty())
        for (const std::string& name : method.thrownExceptions())
            types.thrown.push_back(dottedName(name));
    // The last parameter of a variable-arity method is written with "...".
    if (method.isVariableArity() && !types.parameters.empty() && types.parameters.back().ends_with("[]"))
        types.parameters.back().replace(types.parameters.back().size() - 2, 2, "...");
    return types;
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
    std::optional<std::string> generic;
    if (const std::string signature = signatureOf(field); !signature.empty())
        generic = SignatureSourceText::fieldType(signature);
    const std::string type = generic ? shortText(*generic, imports) : shortTypeText(field.type, imports);
    return "\t" + modifierText(field) + type + " " + utf8OrEmpty(field.name) + ";";
}

std::string StubGenerator::generateParameterList(const MethodInfo& method, ImportList* imports) {
    return parameterList(declaredTypes(method), imports);
}

std::string StubGenerator::parameterList(const SignatureSourceText::Method& types, ImportList* imports) {
    std::string list;
    for (std::size_t i = 0; i < types.parameters.size(); ++i)
        list += (i > 0 ? ", " : "") + shortText(types.parameters[i], imports) + " a" + std::to_string(i + 1);
    return list;
}

std::string StubGenerator::generateMethodSource(const MethodInfo& method, ImportList* imports,
                                                bool declarationOnly) {
    const SignatureSourceText::Method types = declaredTypes(method);
    std::string text = "\t" + modifierText(method);
    if (!types.typeParameters.empty())
        text += shortText(types.typeParameters, imports) + " ";
    const bool constructor = method.isConstructor();
    if (!constructor && !types.result.empty())
        text += shortText(types.result, imports) + " ";
    const LSymbol* owner = dynamic_cast<const LSymbol*>(method.getClass());
    text += constructor && owner != nullptr ? utf8OrEmpty(owner->name) : utf8OrEmpty(method.name);
    text += "(" + parameterList(types, imports) + ")";
    for (std::size_t i = 0; i < types.thrown.size(); ++i)
        text += (i == 0 ? " throws " : ", ") + shortText(types.thrown[i], imports);
    if (declarationOnly)
        return text + ";";
    const std::string value = constructor ? std::string() : defaultValue(method.returnType);
    return text + " {\r\n\t\treturn" + (value.empty() ? std::string() : " " + value) + ";\r\n\t}";
}

std::string StubGenerator::defaultValue(const TypeSpec& type) {
    // An array is an object, whatever its element type.
    return type.dimensions() > 0 ? std::string("null") : utf8OrEmpty(TypeSpec::defaultValueText(type.kind()));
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
    text += typeDeclaration(cls, imports, std::string());
    // The stub's own member types are named in it without an import (a private one could not be
    // imported).
    const std::string own = utf8OrEmpty(cls.qualifiedName.toString(false)) + ".";
    std::string importLines;
    for (const std::string& name : imports) {
        if (!needsNoImport(name, packageName) && !name.starts_with(own))
            importLines += "import " + name + ";\r\n";
    }
    if (!importLines.empty())
        importLines += "\r\n";
    text.replace(text.find(kImportPlaceholder), std::string(kImportPlaceholder).size(), importLines);
    return text;
}

std::string StubGenerator::typeDeclaration(ClassInfo& cls, ImportList& imports,
                                           const std::string& memberName) {
    const bool isInterface = (cls.getKind() & symbolkind::kInterface) != 0;
    const bool isEnum = !isInterface && isEnumClass(cls);
    // An abstract class stays abstract: the abstract methods of its supertypes are not in its stub.
    // An enum is never declared abstract or final: its class file is so by its constants' bodies.
    const bool isAbstract = !isInterface && !isEnum && cls.getModifiers().test(JavaModifiers::Abstract);
    const char* const keyword = isInterface ? "interface " : isEnum ? "enum " : "class ";
    std::string text;
    if (memberName.empty()) {
        text = std::string(isAbstract ? "public abstract " : "public ") + keyword + utf8OrEmpty(cls.name);
    } else {
        // A member type with its own modifiers (a member interface is static and abstract anyway, a
        // member enum static and final).
        JavaModifiers shown = cls.getModifiers();
        if (isInterface || isEnum) {
            shown.clear(JavaModifiers::Abstract);
            shown.clear(JavaModifiers::Static);
            shown.clear(JavaModifiers::Final);
        }
        text = utf8OrEmpty(CommonInfo::modifierWordsText(shown, 0)) + keyword + memberName;
    }
    std::optional<SignatureSourceText::ClassHead> generic;
    if (const std::string signature = signatureOf(cls); !signature.empty())
        generic = SignatureSourceText::classHead(signature);
    text += shortText(generic ? generic->typeParameters : sourceTypeParameters(cls), &imports);
    // The signature's supertypes stand for the class file's own, one for one.
    if (generic && generic->interfaces.size() != cls.interfaceNames.size())
        generic.reset();
    // An interface has no superclass of its own (a class file names Object there).
    const ClassInfo* superClass = nullptr;
    if (const LSymbol::SymbolRef super = isInterface || isEnum ? LSymbol::SymbolRef() : cls.getSuperClass()) {
        superClass = dynamic_cast<const ClassInfo*>(super->getRealSymbol().get());
        if (superClass != nullptr)
            text += " extends " +
                    (generic ? shortText(generic->superclass, &imports)
                             : shortName(utf8OrEmpty(superClass->qualifiedName.toString(false)), &imports));
    }
    std::string interfaces;
    for (std::size_t i = 0; i < cls.interfaceNames.size(); ++i) {
        const LSymbol::SymbolRef resolved = cls.getInterface(i);
        if (const auto* face = dynamic_cast<const ClassInfo*>(resolved.get()))
            interfaces +=
                ", " + (generic ? shortText(generic->interfaces[i], &imports)
                                : shortName(utf8OrEmpty(face->qualifiedName.toString(false)), &imports));
    }
    // The supertypes of an interface are interfaces it extends.
    if (!interfaces.empty())
        text += (isInterface ? " extends " : " implements ") + interfaces.substr(2);
    text += " {\r\n\r\n";
    const ArrayBase fields = cls.getFieldsArray();
    if (isEnum) {
        // The constants come first, in their order, and end with ";" before any other member.
        std::string constants;
        for (std::int32_t i = 0; i < fields.size(); ++i) {
            const auto* field = dynamic_cast<const FieldInfo*>(fields.at(i).get());
            if (field != nullptr && field->getModifiers().test(JavaModifiers::Enum))
                constants += (constants.empty() ? "\t" : ", ") + utf8OrEmpty(field->name);
        }
        text += (constants.empty() ? std::string("\t") : constants) + ";\r\n\r\n";
    }
    for (std::int32_t i = 0; i < fields.size(); ++i) {
        const auto* field = dynamic_cast<const FieldInfo*>(fields.at(i).get());
        if (field == nullptr || (isEnum && field->getModifiers().test(JavaModifiers::Enum)))
            continue;
        std::string line = generateFieldSource(*field, &imports);
        // A constant (every field of an interface is one) is Java only with its value.
        if (isInterface || field->getModifiers().test(JavaModifiers::Final)) {
            const std::string literal = constantLiteral(*field);
            line.insert(line.size() - 1, " = " + (literal.empty() ? defaultValue(field->type) : literal));
        }
        text += line + "\r\n\r\n";
    }
    const std::string superCall = superclassConstructorCall(superClass, imports);
    const ArrayBase methods = cls.getMethodsArray();
    for (std::int32_t i = 0; i < methods.size(); ++i) {
        const auto* method = dynamic_cast<const MethodInfo*>(methods.at(i).get());
        if (method == nullptr || !isWritable(*method) ||
            (isEnum && method->getModifiers().test(JavaModifiers::Static) &&
             EnumInfo::isImplicitMethod(*method)))
            continue;
        // An interface's static, private and default methods (read from a class file, where the
        // others are marked abstract) have bodies; a default one says so in a comment, since the
        // editor's Java reads no "default" modifier and would mark the stub with errors.
        const JavaModifiers& modifiers = method->getModifiers();
        const bool abstract =
            !isInterface || modifiers.test(JavaModifiers::Abstract) || cls.getSourceFile() != nullptr;
        // A default method is written as the abstract declaration the editor's Java has, marked so:
        // an interface's method with a body would not compile.
        const bool isDefault = isInterface && !abstract && !modifiers.test(JavaModifiers::Static) &&
                               !modifiers.test(JavaModifiers::Private);
        std::string source = generateMethodSource(*method, &imports, isInterface && (abstract || isDefault));
        if (isDefault)
            source.insert(1 + modifierText(*method).size(), "/* default */ ");
        if (method->isConstructor() && !superCall.empty())
            source.replace(source.find("\t\treturn;"), 9, "\t\t" + superCall);
        text += source + "\r\n\r\n";
    }
    // The member types, which the class's own methods and others name through it.
    for (std::int32_t i = 0; !cls.innerClasses.isNull() && i < cls.innerClasses.size(); ++i) {
        const auto* record = dynamic_cast<const InnerClassInfo*>(cls.innerClasses.at(i).get());
        if (record == nullptr || record->simpleName().isNull() || record->outerClassName().isNull() ||
            !(record->outerClassName() == cls.qualifiedName.toString(true)))
            continue;
        const LSymbol::SymbolRef found = findMemberType(cls, record->simpleName().value());
        auto* member = dynamic_cast<ClassInfo*>(found ? found->getRealSymbol().get() : nullptr);
        if (member == nullptr || member == &cls)
            continue;
        const std::string nested = typeDeclaration(*member, imports, utf8OrEmpty(record->simpleName()));
        text += "\t";
        for (const char c : nested)
            text += c == '\n' ? std::string("\n\t") : std::string(1, c);
        text += "\r\n\r\n";
    }
    return text + "}";
}

std::string StubGenerator::superclassConstructorCall(const ClassInfo* superClass, ImportList& imports) {
    if (superClass == nullptr)
        return std::string();
    // The implicit super() compiles only when the superclass has a constructor without parameters;
    // otherwise one of its others is called with default values, each cast to its parameter's type.
    const MethodInfo* chosen = nullptr;
    const ArrayBase methods = superClass->getMethodsArray();
    for (std::int32_t i = 0; i < methods.size(); ++i) {
        const auto* method = dynamic_cast<const MethodInfo*>(methods.at(i).get());
        if (method == nullptr || !method->isConstructor() ||
            method->getModifiers().test(JavaModifiers::Private))
            continue;
        if (method->getParameterCount() == 0)
            return std::string();
        if (chosen == nullptr)
            chosen = method;
    }
    if (chosen == nullptr)
        return std::string();
    // A parameter whose type is a type variable (or an array of one) takes a plain null: the stub's
    // superclass has type arguments, and the erasure's cast would not convert to them.
    std::vector<std::string> variables;
    std::optional<SignatureSourceText::Method> generic;
    if (const std::string signature = signatureOf(*chosen); !signature.empty())
        generic = SignatureSourceText::method(signature);
    if (generic && generic->parameters.size() != static_cast<std::size_t>(chosen->getParameterCount()))
        generic.reset();
    if (generic)
        variables = generic->typeVariables;
    if (const std::string signature = signatureOf(*superClass); !signature.empty())
        if (const auto head = SignatureSourceText::classHead(signature))
            variables.insert(variables.end(), head->typeVariables.begin(), head->typeVariables.end());
    const auto isVariable = [&](int i) {
        if (!generic)
            return false;
        const std::string& text = generic->parameters[static_cast<std::size_t>(i)];
        return std::find(variables.begin(), variables.end(), text.substr(0, text.find('['))) !=
               variables.end();
    };
    std::string arguments;
    for (int i = 0; i < chosen->getParameterCount(); ++i) {
        const TypeSpec* type = chosen->getParameterType(i);
        if (i > 0)
            arguments += ", ";
        arguments += type != nullptr && !isVariable(i)
                         ? "(" + shortTypeText(*type, &imports) + ") " + defaultValue(*type)
                         : "null";
    }
    return "super(" + arguments + ");";
}

} // namespace talvor
