/*
 * Turns names and symbols into classes for the type rules. A name is tried as a class first;
 * failing that, a simple name that proves to be a type variable is replaced by the class of its
 * first bound, followed recursively, with java.lang.Object as the last resort.
 */
#include "langservices/TypeNameClass.h"

#include "symbols/IdentifierLookup.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/TypeParameterInfo.h"

#include <string>

namespace talvor {

namespace {

// A bound that is itself a type variable is followed this deep at most (<A, B extends A, ...>).
constexpr int kMaxBoundSteps = 16;

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

antlr_improved::RefCount<ClassInfo> boundOrClass(CodeUnit* context, const QualifiedName& name, int steps) {
    antlr_improved::RefCount<ClassInfo> cls = resolveQualifiedTypeName(context, name, nullptr);
    // A class wins over a type variable of the same name, and a dotted name cannot be a variable.
    if (cls || context == nullptr || name.parts().size() != 1)
        return cls;
    const antlr_improved::RefCount<LSymbol> found = lookupIdentifier(
        symbolkind::kType | symbolkind::kTypeParameter, context, 0, 0, 0, true, String(name.parts().front()));
    const auto* parameter = dynamic_cast<const TypeParameterInfo*>(found.get());
    if (parameter == nullptr)
        return cls;
    const String bound = firstBoundName(parameter->bounds);
    // The step limit ends bounds that lead back to themselves, such as <A extends B, B extends A>.
    if (bound.length() > 0 && steps < kMaxBoundSteps) {
        // The bound is written where the parameter is declared.
        CodeUnit* declarer = parameter->owner != nullptr ? parameter->owner : context;
        if ((cls = boundOrClass(declarer, QualifiedName(bound, false), steps + 1)))
            return cls;
    }
    // Reached by a variable without a bound, with one that does not resolve, or past the step
    // limit.
    static const QualifiedName javaLangObject(std::vector<std::u16string>{u"java", u"lang", u"Object"});
    return resolveQualifiedTypeName(context, javaLangObject, nullptr);
}

} // namespace

ClassInfo* classOfSymbol(LSymbol* symbol) {
    if (symbol == nullptr)
        return nullptr;
    if (symbol->isPlaceholder())
        return dynamic_cast<ClassInfo*>(symbol->getRealSymbol().get());
    return dynamic_cast<ClassInfo*>(symbol);
}

String firstBoundName(const String& bounds) {
    if (bounds.isNull())
        return String(std::string());
    const std::u16string& text = bounds.value();
    std::size_t end = text.size();
    // The earlier stop wins: Comparable<T> & Runnable is cut at the angle bracket and gives
    // Comparable.
    for (const char16_t stop : {u'&', u'<'}) {
        const std::size_t at = text.find(stop);
        if (at != std::u16string::npos && at < end)
            end = at;
    }
    std::size_t begin = 0;
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return String(text.substr(begin, end - begin));
}

antlr_improved::RefCount<ClassInfo> classOfTypeName(CodeUnit* context, const QualifiedName& name) {
    return boundOrClass(context, name, 0);
}

} // namespace talvor
