#pragma once

#include "classpath/SignatureSourceText.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/TypeSpec.h"

#include <functional>
#include <string>
#include <vector>

namespace talvor {

// Java source made from what the symbol model knows of a class, for a class whose source is nowhere
// (go to definition shows it): package, head with type parameters and supertypes, fields, and methods
// whose bodies only return a default value. A class file's types are those its generic signatures
// declare ("<U> Matcher<Iterable<? extends U>> everyItem(Matcher<U> a1)"), its descriptors' erased
// ones where it has none or an unreadable one. Texts are UTF-8 with "\r\n" line ends. The member
// generators also serve the new-class wizard. Callers hold the database write lock.
class StubGenerator {
public:
    // Qualified type names met while generating, each once, in the order first met.
    using ImportList = std::vector<std::string>;

    static std::string generateSourceStub(ClassInfo& cls);
    // The field's line without its end.
    static std::string generateFieldSource(const FieldInfo& field, ImportList* imports);
    // The method without a trailing line end, with its throws clause; an interface's methods are
    // declarations only.
    static std::string generateMethodSource(const MethodInfo& method, ImportList* imports,
                                            bool declarationOnly);
    // The value a method of the type returns in a stub, and a constant's value: "null" for an object
    // or an array, else the kind's zero ("0", "false", "(char)0", ...); empty for void.
    static std::string defaultValue(const TypeSpec& type);
    // "Type a1, Type a2" without the parentheses.
    static std::string generateParameterList(const MethodInfo& method, ImportList* imports);
    // A type's source text with every qualified name in it written by its last part, name by name
    // ("java.util.Map<java.lang.String, java.lang.Integer>" gives "Map<String, Integer>"); each
    // qualified name joins `imports`.
    static std::string shortTypeText(const TypeSpec& type, ImportList* imports);
    // The type text with each dotted name in it ("java.util.List", "T") replaced by what `name`
    // makes of it; the punctuation between ("<", ", ", "[]") stays.
    static std::string mapTypeNames(const std::string& text,
                                    const std::function<std::string(const std::string&)>& name);
    // The simple name, its qualified name joining `imports`; the qualified name itself when `imports`
    // holds another class of that simple name.
    static std::string shortName(const std::string& qualifiedName, ImportList* imports);

private:
    // "Type a1, Type a2" of a method's declared types.
    static std::string parameterList(const SignatureSourceText::Method& types, ImportList* imports);
    // The type's declaration from its head to its closing brace, its member types inside it;
    // `memberName` empty for a top-level type, else the member type's simple name.
    static std::string typeDeclaration(ClassInfo& cls, ImportList& imports, const std::string& memberName);
    // "super(...);" for the stub's constructors when the superclass has no constructor without
    // parameters; empty otherwise.
    static std::string superclassConstructorCall(const ClassInfo* superClass, ImportList& imports);
};

} // namespace talvor
