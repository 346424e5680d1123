/*
 * Turns written Java types into the form member lookup works on and prints that form as text.
 * Reading a type and reading its type arguments call each other, with the same context and
 * bindings passed down, so a variable nested at any depth is replaced. A name is tried against the
 * bindings first and resolved as a class only after that. Wildcard and variable marks set while
 * reading serve the display text, which recurses over the arguments; the plain type text ignores
 * them.
 */
#include "langservices/GenericType.h"

#include "langservices/TypeNameClass.h"
#include "symbols/TypeArgument.h"

namespace talvor {

namespace {

// A type argument as member lookup sees it: the type, or the upper bound of a wildcard; a wildcard
// without one, or with a lower bound, is unknown (its variable takes its own bound).
GenericType argumentType(const TypeSpec::ArgumentRef& argument, CodeUnit* context,
                         const GenericType::Bindings& bindings) {
    if (!argument)
        return GenericType();
    if (argument->type.kind() != TypeSpec::None)
        return GenericType::fromTypeSpec(argument->type, context, bindings);
    const std::u16string kind = argument->boundKind.isNull() ? std::u16string() : argument->boundKind.value();
    if (kind == u"extends") {
        GenericType bound = GenericType::fromTypeSpec(argument->boundType, context, bindings);
        // For `? extends String[]` both counts are 1; dimensions added later by substitution raise
        // only `dimensions`, so the bound's share stays apart.
        bound.boundDimensions = bound.dimensions;
        if (bound.known())
            bound.wildcard = GenericType::ExtendsWildcard;
        return bound;
    }
    // The kind stays none, so `known()` is false and a binding to this type is passed over; the
    // wildcard mark matters only for the text.
    GenericType unknown;
    unknown.wildcard = GenericType::AnyWildcard;
    if (kind == u"super") {
        unknown.wildcard = GenericType::SuperWildcard;
        unknown.arguments.push_back(GenericType::fromTypeSpec(argument->boundType, context, bindings));
    }
    return unknown;
}

// Writes a type with its arguments. With `asArgument` false, the outermost type shows neither its
// wildcard nor its variable's name, so a value typed by `? extends Number` reads java.lang.Number.
// Empty means unreadable, which the caller one level up must handle.
String displayOf(const GenericType& type, bool asArgument) {
    if (asArgument) {
        if (type.wildcard == GenericType::AnyWildcard)
            return String("?");
        if (type.wildcard == GenericType::SuperWildcard) {
            const String bound = type.arguments.empty() ? String() : displayOf(type.arguments.front(), false);
            return bound.isNull() || bound.length() == 0 ? String("?") : String("? super ") + bound;
        }
    }
    if (!type.known())
        return makeEmptyString();
    String text;
    if (asArgument && !type.boundOf.empty()) {
        text = String(type.boundOf) + arraySuffix(type.dimensions);
    } else {
        // The suffix has to follow the type arguments, as in `java.util.List<java.lang.String>[]`,
        // so the name is taken from a copy without dimensions.
        GenericType raw = type;
        raw.dimensions = 0;
        text = raw.typeText();
        if (text.isNull() || text.length() == 0)
            return makeEmptyString();
        if (type.kind == TypeSpec::Reference && !type.arguments.empty()) {
            std::u16string list;
            for (const GenericType& argument : type.arguments) {
                const String shown = displayOf(argument, true);
                // An argument that cannot be read leaves the type raw rather than half written.
                if (shown.isNull() || shown.length() == 0)
                    return text + arraySuffix(type.dimensions);
                list += (list.empty() ? u"" : u", ") + shown.value();
            }
            text = text + String(u"<" + list + u">");
        }
        text = text + arraySuffix(type.dimensions);
    }
    if (asArgument && type.wildcard == GenericType::ExtendsWildcard)
        return String("? extends ") + text;
    return text;
}

} // namespace

const GenericType* findBinding(const GenericType::Bindings& bindings, const std::u16string& name) {
    for (const auto& [variable, type] : bindings) {
        if (variable == name)
            return &type;
    }
    return nullptr;
}

GenericType GenericType::fromTypeSpec(const TypeSpec& type, CodeUnit* context, const Bindings& bindings) {
    GenericType result;
    if (type.kind() == TypeSpec::None)
        return result;
    result.kind = type.kind();
    result.dimensions = type.dimensions();
    if (type.kind() != TypeSpec::Reference)
        return result;
    const QualifiedName& name = type.name();
    if (name.size() == 1 && !type.firstArgument()) {
        const GenericType* bound = findBinding(bindings, std::u16string(name.parts().front()));
        // An unknown binding, such as that of `?`, falls through to class resolution, where the
        // name may give the variable's own bound.
        if (bound != nullptr && bound->known()) {
            GenericType substituted = *bound;
            // Dimensions add up: `T[]` with T bound to `String[]` becomes `String[][]`, 1 + 1 = 2.
            substituted.dimensions += type.dimensions();
            return substituted;
        }
    }
    result.cls = classOfTypeName(context, name);
    if (!result.cls) {
        result.kind = TypeSpec::None;
        return result;
    }
    // A simple name that resolves to a class of another name is a type variable read as its bound.
    if (name.size() == 1 && !type.firstArgument() && !result.cls->name.isNull()) {
        std::u16string simple = result.cls->name.value();
        // The type parameters are cut before the last separator is sought, since a dot inside them
        // would be found instead: `Outer$Node<K>` becomes `Outer$Node`, then `Node`.
        simple = simple.substr(0, simple.find(u'<'));
        simple = simple.substr(
            simple.find_last_of(u"$.") == std::u16string::npos ? 0 : simple.find_last_of(u"$.") + 1);
        if (simple != name.parts().front())
            result.boundOf = std::u16string(name.parts().front());
    }
    if (type.firstArgument()) {
        result.arguments.push_back(argumentType(type.firstArgument(), context, bindings));
        if (type.secondArgument())
            result.arguments.push_back(argumentType(type.secondArgument(), context, bindings));
    }
    return result;
}

GenericType GenericType::ofClass(const ClassRef& cls) {
    GenericType result;
    if (cls) {
        result.kind = TypeSpec::Reference;
        result.cls = cls;
    }
    return result;
}

// The kind makes it `known()`, so it can be substituted as a binding, yet without a class it is no
// class value and its text is empty.
GenericType GenericType::openVariable(const std::u16string& name) {
    GenericType result;
    result.kind = TypeSpec::Reference;
    result.variable = name;
    return result;
}

String GenericType::typeText() const {
    String text;
    if (kind == TypeSpec::Reference) {
        if (!cls)
            return makeEmptyString();
        // Type arguments are left out, and a nested class reads with dots: `java.util.Map$Entry`
        // gives java.util.Map.Entry.
        std::u16string name = cls->qualifiedName.join(u'.').value();
        for (char16_t& c : name) {
            if (c == u'$')
                c = u'.';
        }
        text = String(name);
    } else if (kind == TypeSpec::None) {
        return makeEmptyString();
    } else {
        text = TypeSpec(kind).toSourceString();
    }
    return text + arraySuffix(dimensions);
}

String GenericType::displayText() const {
    return displayOf(*this, false);
}

} // namespace talvor
