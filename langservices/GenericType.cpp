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
    if (!argument->boundKind.isNull() && argument->boundKind.value() == u"extends") {
        GenericType bound = GenericType::fromTypeSpec(argument->boundType, context, bindings);
        bound.boundDimensions = bound.dimensions;
        return bound;
    }
    return GenericType();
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
        if (bound != nullptr && bound->known()) {
            GenericType substituted = *bound;
            substituted.dimensions += type.dimensions();
            return substituted;
        }
    }
    result.cls = classOfTypeName(context, name);
    if (!result.cls) {
        result.kind = TypeSpec::None;
        return result;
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

} // namespace talvor
