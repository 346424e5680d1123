/*
 * Works out the types of Java members with type arguments filled in, from the generic signatures
 * of class files or the syntax trees of source declarations. A receiver type is turned into
 * bindings (pairs of variable name and type) for the class declaring the member, by walking up the
 * supertypes and handing the arguments on at each step. Field, result and parameter types are then
 * read through those bindings. For a call with arguments, the method's own type variables are
 * first inferred by matching parameter types against argument types. Without a usable signature,
 * the member's plain TypeSpec is converted instead.
 */
#include "langservices/GenericMembers.h"

#include "classpath/AttributeInfo.h"
#include "langservices/PrimitiveBoxes.h"
#include "langservices/TypeNameClass.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/TypeParameterInfo.h"

#include <algorithm>
#include <cstdint>

namespace talvor {

namespace T = ModelTokenTypes;

namespace {

using ClassRef = GenericType::ClassRef;
using Bindings = GenericType::Bindings;

// Supertype chains and bounds naming bounds are followed this deep at most.
constexpr int kMaxDepth = 32;

// One shared empty list that lives as long as the program. SignatureReader keeps its bindings by
// reference, so a temporary passed to its constructor would dangle.
const Bindings& noBindings() {
    static const Bindings none;
    return none;
}

const QualifiedName& javaLangObject() {
    static const QualifiedName name(std::vector<std::u16string>{u"java", u"lang", u"Object"});
    return name;
}

// A formal type parameter of a generic signature: its name and the text of its first bound.
struct Formal {
    std::u16string name;
    // Kept as text and read only when the variable is met without a binding, because a bound may
    // name a parameter that comes later in the same list.
    std::u16string bound;
};
using Formals = std::vector<Formal>;

// Reads the generic signature grammar of class files (JVMS 4.7.9.1) into GenericTypes. Class names
// resolve from `context`; a type variable takes its binding, else its formal's bound, else Object.
class SignatureReader {
public:
    // `text` and `bindings` are held by reference and `formals` as pointers, so all of them must
    // outlive the reader. The lists in `formals` are searched in order: a method's must come
    // before its class's, so that a method's T hides the class's T.
    SignatureReader(const std::u16string& text, CodeUnit* context, const Bindings& bindings,
                    const std::vector<const Formals*>& formals, int depth)
        : text_(text), context_(context), bindings_(bindings), formals_(formals), depth_(depth) {}

    bool atEnd() const { return at_ >= text_.size(); }
    bool failed() const { return failed_; }
    bool peek(char16_t c) const { return !atEnd() && text_[at_] == c; }

    // "<T:Ljava/lang/Object;U::Ljava/lang/Comparable<TU;>;>", or nothing.
    Formals formals() {
        Formals result;
        if (!peek(u'<'))
            return result;
        ++at_;
        // Each round reads one parameter. Bounds are only skipped over here, not resolved, so this
        // pass needs neither bindings nor other formals.
        while (!failed_ && !atEnd() && !peek(u'>')) {
            Formal formal;
            const std::size_t colon = text_.find(u':', at_);
            if (colon == std::u16string::npos)
                return fail(result);
            formal.name = text_.substr(at_, colon - at_);
            at_ = colon;
            // Class bound (may be empty), then interface bounds, each after a ':'.
            while (peek(u':')) {
                ++at_;
                // A second ':' straight after the first means the class bound is empty. For
                // "T::Ljava/lang/Comparable<TT;>;" the loop goes round once more, and the text
                // after the second ':' becomes the bound.
                if (peek(u':'))
                    continue;
                const std::size_t start = at_;
                skipType();
                // Only the first bound written is kept; further interface bounds are skipped just
                // to reach the next parameter or the '>'.
                if (formal.bound.empty())
                    formal.bound = text_.substr(start, at_ - start);
            }
            result.push_back(std::move(formal));
        }
        if (!peek(u'>'))
            return fail(result);
        ++at_;
        return result;
    }

    // One type: a base type, "V", a class, a type variable or an array.
    GenericType type() {
        GenericType result;
        if (atEnd())
            return fail(result);
        const char16_t c = text_[at_];
        switch (c) {
        case u'[': {
            ++at_;
            // The element is read by recursion and each '[' adds one dimension on the way back, so
            // "[[I" gives int with two dimensions. An unknown element stays unknown and gets no
            // dimensions.
            result = type();
            if (result.known())
                ++result.dimensions;
            return result;
        }
        case u'L':
            return classType();
        case u'T': {
            const std::size_t end = text_.find(u';', at_);
            if (end == std::u16string::npos)
                return fail(result);
            // For "TK;" the name is what stands between the 'T' and the ';', here "K", and reading
            // goes on after the ';'.
            const std::u16string name = text_.substr(at_ + 1, end - at_ - 1);
            at_ = end + 1;
            return variable(name);
        }
        default: {
            const int kind = c == u'V' ? static_cast<int>(TypeSpec::Void) : TypeSpec::descriptorKind(c);
            // An unrecognised letter does not tell where its type ends, so the reader fails as a
            // whole instead of guessing where to go on.
            if (kind == TypeSpec::None)
                return fail(result);
            ++at_;
            result.kind = kind;
            return result;
        }
        }
    }

    // Unlike fail(), this leaves the position where it is on a mismatch, so callers have to check
    // the result before reading on.
    bool expect(char16_t c) {
        if (!peek(c)) {
            failed_ = true;
            return false;
        }
        ++at_;
        return true;
    }

private:
    template <typename Value>
    Value fail(Value value) {
        // Moving to the end makes the loops that test atEnd() stop, and later calls to type() fail
        // at once. The value comes back unchanged so that a caller can fail and return in one
        // statement.
        failed_ = true;
        at_ = text_.size();
        return value;
    }

    void skipType() {
        // A second reader walks the same text from the same position and only its end position and
        // failure are taken over. The null context is allowed because skipOnly_ makes it return
        // before a class name or variable is resolved.
        SignatureReader skipping(text_, nullptr, bindings_, {}, kMaxDepth);
        skipping.at_ = at_;
        skipping.skipOnly_ = true;
        skipping.type();
        at_ = skipping.at_;
        failed_ = failed_ || skipping.failed_;
    }

    GenericType variable(const std::u16string& name) {
        if (skipOnly_)
            return GenericType();
        // A binding that is present but unknown counts as no binding, so the variable still gets
        // its bound.
        if (const GenericType* bound = findBinding(bindings_, name); bound != nullptr && bound->known())
            return *bound;
        GenericType result = erasedVariable(name);
        // Records that this type only stands in for the variable, as opposed to a type that a
        // binding gave.
        result.boundOf = name;
        return result;
    }

    // A variable no binding gives: its formal's bound, else Object.
    GenericType erasedVariable(const std::u16string& name) {
        GenericType result;
        for (const Formals* formals : formals_) {
            for (const Formal& formal : *formals) {
                if (formal.name != name)
                    continue;
                // Bounds can refer to themselves: reading T's bound in
                // "<T::Ljava/lang/Comparable<TT;>;>" meets T again, which opens another reader one
                // level deeper. The chain ends with Object once depth_ reaches kMaxDepth.
                if (formal.bound.empty() || depth_ >= kMaxDepth)
                    return object();
                // The bound is read without bindings: a variable in it stands for its own bound.
                SignatureReader bound(formal.bound, context_, noBindings(), formals_, depth_ + 1);
                result = bound.type();
                // The first formal of that name decides, even when its bound cannot be resolved;
                // then the variable is an Object and the outer lists are not tried.
                return result.known() ? result : object();
            }
        }
        return object();
    }

    GenericType object() const {
        return GenericType::ofClass(resolveQualifiedTypeName(context_, javaLangObject(), nullptr));
    }

    // "Ljava/util/Map$Entry<TK;TV;>;", also with ".Inner<...>" steps after an outer class's
    // arguments; the arguments of the last class written are the type's.
    GenericType classType() {
        GenericType result;
        ++at_;
        std::u16string name;
        std::vector<GenericType> arguments;
        while (!atEnd()) {
            const char16_t c = text_[at_];
            if (c == u';') {
                ++at_;
                break;
            }
            if (c == u'<') {
                ++at_;
                // Arguments of an outer class are dropped when a nested class brings its own:
                // "Lp/Outer<TA;>.Inner<TB;>;" ends with B alone.
                arguments.clear();
                while (!failed_ && !atEnd() && !peek(u'>'))
                    arguments.push_back(argument());
                if (!expect(u'>'))
                    return fail(result);
                continue;
            }
            // A nested class after an outer class's arguments is joined with '$', as in its binary
            // name, so "Lp/Outer<TA;>.Inner<TB;>;" looks up p/Outer$Inner.
            name += c == u'.' ? u'$' : c;
            ++at_;
        }
        // In skip mode the position is all that counts, and context_ may be null, so this return
        // has to come before the name is resolved.
        if (skipOnly_ || failed_)
            return result;
        result.cls = resolveQualifiedTypeName(context_, QualifiedName(String(name), true), nullptr);
        // A class that cannot be found gives an unknown type but does not fail the reader. The
        // position is already past the type, so the parameters after it are still read and keep
        // their places.
        if (!result.cls)
            return result;
        result.kind = TypeSpec::Reference;
        result.arguments = std::move(arguments);
        return result;
    }

    // "*", "+Type", "-Type" or "Type"; only an upper bound says something of the members.
    GenericType argument() {
        GenericType unknown;
        unknown.wildcard = GenericType::AnyWildcard;
        if (peek(u'*')) {
            ++at_;
            return unknown;
        }
        if (peek(u'-')) {
            ++at_;
            unknown.wildcard = GenericType::SuperWildcard;
            // The lower bound is kept as the single argument of an otherwise unknown type: a value
            // taken from a List<? super Integer> need not be an Integer.
            unknown.arguments.push_back(type());
            return unknown;
        }
        const bool extends = peek(u'+');
        if (extends)
            ++at_;
        GenericType result = type();
        // "+Ljava/lang/Number;" becomes Number itself, marked as an upper bound, so members can be
        // looked up in it. An unknown bound is left unmarked.
        if (extends && result.known())
            result.wildcard = GenericType::ExtendsWildcard;
        return result;
    }

    const std::u16string& text_;
    std::size_t at_ = 0;
    CodeUnit* context_;
    const Bindings& bindings_;
    std::vector<const Formals*> formals_;
    int depth_;
    // Once set it is not cleared; the results of a failed reader may be incomplete.
    bool failed_ = false;
    bool skipOnly_ = false;
};

ClassInfo* classOf(LSymbol& symbol) {
    return classOfSymbol(symbol.getClass());
}

// Also false when no class is found for the symbol, which sends the callers to the source
// declaration or the TypeSpec.
bool isFromClassFile(LSymbol& symbol) {
    ClassInfo* cls = classOf(symbol);
    return cls != nullptr && cls->fromClassFile;
}

// The formal type parameters of a class read from a class file.
Formals classFormals(ClassInfo& cls) {
    // A class signature starts with its formal parameters, so reading stops after them and the
    // supertypes are left alone. Source classes and class files without a signature give an empty
    // list.
    const String signature = classFileSignature(cls);
    if (signature.isNull() || signature.length() == 0)
        return Formals();
    SignatureReader reader(signature.value(), &cls, noBindings(), {}, 0);
    return reader.formals();
}

// Without the entries of names the member's own type parameters take: those stand for their bounds.
Bindings withoutOwnParameters(const Bindings& bindings, const std::vector<std::u16string>& own) {
    if (own.empty())
        return bindings;
    // With T bound to String and K to Integer, a method that declares its own <T> keeps only K:
    // its T is another variable that happens to share the name.
    Bindings result;
    for (const auto& entry : bindings) {
        if (std::find(own.begin(), own.end(), entry.first) == own.end())
            result.push_back(entry);
    }
    return result;
}

// The bindings a method's types are read through: the receiver's, without the names the method's own
// type parameters take, and then what `own` gives those (the others stand for their bounds).
Bindings methodBindings(const Bindings& bindings, const std::vector<std::u16string>& ownNames,
                        const Bindings& own) {
    Bindings result = withoutOwnParameters(bindings, ownNames);
    // Entries of `own` for names the method does not declare are ignored, so they cannot override
    // what the receiver says.
    for (const auto& entry : own) {
        if (std::find(ownNames.begin(), ownNames.end(), entry.first) != ownNames.end())
            result.push_back(entry);
    }
    return result;
}

// A class-file method's generic signature read through `bindings` (its own type variables as `own`
// says, else their bounds): the parameters' types and the result's; false when the text cannot be read.
bool readMethodSignature(const std::u16string& text, ClassInfo& cls, const Bindings& bindings,
                         std::vector<GenericType>& parameters, GenericType& result,
                         const Bindings& own = noBindings()) {
    // The text is read twice. The first pass only finds the names of the method's own variables,
    // which are needed to build the bindings that the second pass reads the types through.
    const Formals ofClass = classFormals(cls);
    SignatureReader formalsReader(text, &cls, bindings, {}, 0);
    const Formals ofMethod = formalsReader.formals();
    std::vector<std::u16string> ownNames;
    for (const Formal& formal : ofMethod)
        ownNames.push_back(formal.name);
    const Bindings outer = methodBindings(bindings, ownNames, own);
    // The method's formals come before the class's, so a name declared by both takes the method's
    // bound.
    SignatureReader reader(text, &cls, outer, {&ofMethod, &ofClass}, 0);
    // Called only to move past the "<...>" part; the result is already in ofMethod.
    reader.formals();
    if (!reader.expect(u'('))
        return false;
    // On failure `parameters` may already hold some types, so a caller that falls back to another
    // source has to clear it.
    while (!reader.failed() && !reader.atEnd() && !reader.peek(u')'))
        parameters.push_back(reader.type());
    if (!reader.expect(u')'))
        return false;
    // Thrown types may follow the result, each after a '^'; they are left unread.
    result = reader.type();
    return !reader.failed();
}

std::vector<std::u16string> sourceTypeParameterNames(const CommonInfo& symbol) {
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; i < symbol.typeParameterCount(); ++i) {
        const auto* parameter = dynamic_cast<const TypeParameterInfo*>(symbol.typeParameters().at(i).get());
        if (parameter != nullptr && !parameter->name.isNull())
            names.push_back(parameter->name.value());
    }
    return names;
}

// The type a supertype clause names: the name node and the TYPE_ARGUMENTS node after it.
GenericType headerType(ModelNode* nameNode, CodeUnit* nameContext, ClassInfo& cls, const Bindings& own) {
    // Two contexts are at work: `nameContext` resolves the supertype's own name, while its
    // arguments resolve from `cls`, where the class's type variables are visible, and are read
    // through `own`.
    TypeSpec spec = TypeSpec::fromTypeNode(NodeRef(nameNode), true);
    if (spec.kind() != TypeSpec::Reference)
        return GenericType();
    GenericType result;
    result.kind = TypeSpec::Reference;
    result.cls = classOfTypeName(nameContext, spec.name());
    if (!result.cls)
        return GenericType();
    // A simple name's type arguments follow it; a qualified name's are the DOT's last child.
    ModelNode* arguments = nameNode->getNextSibling().get();
    // For "a.b.Base<String>" the DOT's children are the qualifier a.b, the name Base and then the
    // arguments, so they are two siblings after the first child.
    if (nameNode->getType() == T::DOT) {
        ModelNode* qualifier = nameNode->getFirstChild().get();
        ModelNode* last = qualifier != nullptr ? qualifier->getNextSibling().get() : nullptr;
        arguments = last != nullptr ? last->getNextSibling().get() : nullptr;
    }
    // A raw supertype is still a known class, only without arguments; its type variables later
    // fall back to their bounds.
    if (arguments == nullptr || arguments->getType() != T::TYPE_ARGUMENTS)
        return result;
    // Every argument, not only the first two a TypeSpec keeps: arguments are matched by position.
    for (ModelNode* argument = arguments->getFirstChild().get(); argument != nullptr;
         argument = argument->getNextSibling().get()) {
        if (argument->getType() != T::TYPE_ARGUMENT)
            continue;
        ModelNode* child = argument->getFirstChild().get();
        GenericType type;
        if (child != nullptr && child->getType() == T::TYPE)
            type = GenericType::fromTypeSpec(TypeSpec::fromTypeNode(NodeRef(child), false), &cls, own);
        else if (child != nullptr && child->getType() == T::WILDCARD_TYPE) {
            // "? extends Number" is read as Number. "?" and "? super Number" leave the type
            // unknown.
            ModelNode* bounds = child->getFirstChild().get();
            ModelNode* bound = bounds != nullptr ? bounds->getFirstChild().get() : nullptr;
            if (bounds != nullptr && bounds->getType() == T::TYPE_UPPER_BOUNDS && bound != nullptr)
                type = GenericType::fromTypeSpec(TypeSpec::fromTypeNode(NodeRef(bound), true), &cls, own);
        }
        // Unknown arguments are added too: in Base<?, String> the String has to stay second to
        // meet the second type parameter.
        result.arguments.push_back(type);
    }
    return result;
}

std::vector<GenericType> sourceSupertypes(ClassInfo& cls, const Bindings& own) {
    std::vector<GenericType> result;
    ModelNode* declaration = cls.getDeclaringNode().get();
    if (declaration == nullptr)
        return result;
    // Names in the header are seen from outside the class; its type variables from inside.
    CodeUnit* outside = cls.getParent() != nullptr ? cls.getParent() : &cls;
    // An anonymous class's body: its supertype is the type created, written after "new" (and the
    // constructor's own type arguments, if any).
    ModelNode* creation = declaration->getType() == T::OBJBLOCK ? declaration->getParentNode() : nullptr;
    // A class body under a "new" has no extends or implements clause, so this branch returns even
    // when the created type could not be resolved.
    if (creation != nullptr && creation->getType() == T::LITERAL_new) {
        ModelNode* created = creation->getFirstChild().get();
        if (created != nullptr && created->getType() == T::TYPE_ARGUMENTS)
            created = created->getNextSibling().get();
        GenericType type = created != nullptr ? headerType(created, outside, cls, own) : GenericType();
        if (type.known())
            result.push_back(std::move(type));
        return result;
    }
    for (ModelNode* clause = declaration->getFirstChild().get(); clause != nullptr;
         clause = clause->getNextSibling().get()) {
        if (clause->getType() != T::EXTENDS_CLAUSE && clause->getType() != T::IMPLEMENTS_CLAUSE)
            continue;
        for (ModelNode* name = clause->getFirstChild().get(); name != nullptr;
             name = name->getNextSibling().get()) {
            // The arguments are siblings of the simple name they belong to and have already been
            // read by headerType, so they are not names of their own.
            if (name->getType() == T::TYPE_ARGUMENTS)
                continue;
            GenericType type = headerType(name, outside, cls, own);
            if (type.known())
                result.push_back(std::move(type));
        }
    }
    return result;
}

bool bindingsAlongSupertypes(ClassInfo& cls, const Bindings& own, ClassInfo* target, Bindings& out,
                             int depth) {
    // Classes are compared by address, so `target` must be the very ClassInfo that the supertypes
    // resolve to. `out` is written only on success.
    if (&cls == target) {
        out = own;
        return true;
    }
    // Guards against a cyclic hierarchy, such as two source classes that extend each other while
    // being edited.
    if (depth >= kMaxDepth)
        return false;
    for (const GenericType& supertype : directSupertypes(cls, own)) {
        if (!supertype.cls)
            continue;
        // Starts empty at each step, since a letter means something else in each class. With Names
        // extends ArrayList<String> and List as the target, ArrayList's E becomes String, its
        // supertype List<E> is read as List<String>, and List's E is bound to String.
        Bindings next;
        const std::vector<std::u16string> names = typeParameterNames(*supertype.cls);
        // A raw supertype has fewer arguments than names; the names left over stay unbound.
        for (std::size_t i = 0; i < names.size() && i < supertype.arguments.size(); ++i)
            next.emplace_back(names[i], supertype.arguments[i]);
        if (bindingsAlongSupertypes(*supertype.cls, next, target, out, depth + 1))
            return true;
    }
    return false;
}

} // namespace

// Works for classes, fields and methods alike. An empty result means there is no generic signature
// to read, as for source symbols and non-generic declarations, and callers then use the plain
// types.
String classFileSignature(LSymbol& symbol) {
    auto* declaration = dynamic_cast<CommonInfo*>(&symbol);
    ClassInfo* cls = classOf(symbol);
    if (declaration == nullptr || cls == nullptr || !cls->fromClassFile ||
        declaration->otherAttributes().isNull())
        return makeEmptyString();
    for (std::int32_t i = 0; i < declaration->otherAttributes().size(); ++i) {
        const auto* attribute =
            dynamic_cast<const AttributeInfo*>(declaration->otherAttributes().at(i).get());
        if (attribute != nullptr && !attribute->name.isNull() && attribute->name.value() == u"Signature")
            return String(std::string(attribute->bytes()));
    }
    return makeEmptyString();
}

// The bounds written for the type parameter at `index`, in source order. Empty for class files,
// for an index out of range and for a parameter without bounds; a bound that cannot be resolved is
// still listed, as unknown.
std::vector<GenericType> sourceTypeParameterBounds(ClassInfo& cls, int index) {
    std::vector<GenericType> bounds;
    if (cls.fromClassFile || index < 0 || index >= cls.typeParameterCount())
        return bounds;
    const auto* parameter = dynamic_cast<const TypeParameterInfo*>(cls.typeParameters().at(index).get());
    // TYPE_PARAMETER: the name, then TYPE_UPPER_BOUNDS with each bound's name and its TYPE_ARGUMENTS.
    ModelNode* declaration = parameter != nullptr ? parameter->getDeclaringNode().get() : nullptr;
    ModelNode* name = declaration != nullptr ? declaration->getFirstChild().get() : nullptr;
    ModelNode* upper = name != nullptr ? name->getNextSibling().get() : nullptr;
    if (upper == nullptr || upper->getType() != T::TYPE_UPPER_BOUNDS)
        return bounds;
    // The class's variables are left open instead of being replaced by bounds, so <T extends
    // Comparable<T>> gives Comparable with the open variable T as its argument.
    Bindings open;
    for (const std::u16string& variable : sourceTypeParameterNames(cls))
        open.emplace_back(variable, GenericType::openVariable(variable));
    for (ModelNode* bound = upper->getFirstChild().get(); bound != nullptr;
         bound = bound->getNextSibling().get())
        if (bound->getType() != T::TYPE_ARGUMENTS)
            bounds.push_back(headerType(bound, &cls, cls, open));
    return bounds;
}

// The names come in declaration order, because callers pair them with type arguments by position.
std::vector<std::u16string> typeParameterNames(ClassInfo& cls) {
    if (!cls.fromClassFile)
        return sourceTypeParameterNames(cls);
    std::vector<std::u16string> names;
    for (Formal& formal : classFormals(cls))
        names.push_back(std::move(formal.name));
    return names;
}

// Supertypes as seen through `own`: with E bound to String, a supertype written List<E> comes back
// as List<String>. Those that cannot be resolved are left out.
std::vector<GenericType> directSupertypes(ClassInfo& cls, const Bindings& own) {
    if (!cls.fromClassFile)
        return sourceSupertypes(cls, own);
    std::vector<GenericType> result;
    const String signature = classFileSignature(cls);
    // Without a signature the class names its supertypes without arguments, so `own` has nothing
    // to fill in.
    if (signature.isNull() || signature.length() == 0) {
        if (ClassInfo* superclass = classOfSymbol(cls.getSuperClass().get()))
            result.push_back(GenericType::ofClass(ClassRef(superclass)));
        for (std::size_t i = 0; i < cls.interfaceNames.size(); ++i) {
            if (ClassInfo* interface = classOfSymbol(cls.getInterface(i).get()))
                result.push_back(GenericType::ofClass(ClassRef(interface)));
        }
        return result;
    }
    const std::u16string& text = signature.value();
    Formals formals;
    {
        // The formals have to be complete before a supertype is read, since an unbound variable in
        // its arguments looks up its bound there. Hence one reader for them and a fresh one for
        // the supertypes.
        SignatureReader reader(text, &cls, own, {}, 0);
        formals = reader.formals();
    }
    SignatureReader reader(text, &cls, own, {&formals}, 0);
    reader.formals();
    // After the formals, a class signature is just the superclass followed by the interfaces, with
    // no separators, so types are read until the text ends.
    while (!reader.atEnd() && !reader.failed()) {
        GenericType type = reader.type();
        if (type.isClassValue())
            result.push_back(std::move(type));
    }
    return result;
}

GenericType::Bindings bindingsThrough(const GenericType& receiver, ClassInfo* declaring) {
    Bindings out;
    if (!receiver.isClassValue() || declaring == nullptr)
        return out;
    Bindings own;
    const std::vector<std::u16string> names = typeParameterNames(*receiver.cls);
    for (std::size_t i = 0; i < names.size() && i < receiver.arguments.size(); ++i)
        own.emplace_back(names[i], receiver.arguments[i]);
    // When `declaring` is not among the supertypes, `out` stays empty and the member's variables
    // are read as their bounds.
    bindingsAlongSupertypes(*receiver.cls, own, declaring, out, 0);
    return out;
}

// For a member named without a receiver: the innermost class around the scope that is or inherits
// from `declaring` supplies the bindings. In an inner class of Names, which extends
// ArrayList<String>, a plain get(0) finds nothing in the inner class and then E as String in
// Names.
GenericType::Bindings bindingsFromScope(CodeUnit* scope, ClassInfo* declaring) {
    if (declaring == nullptr)
        return Bindings();
    int steps = 0;
    for (LSymbol* outer = scope != nullptr ? scope->getClass() : nullptr;
         outer != nullptr && steps < kMaxDepth; ++steps) {
        ClassInfo* cls = classOfSymbol(outer);
        if (cls == nullptr)
            break;
        Bindings out;
        // The enclosing class's own variables get no binding here, since inside its body they
        // stand for no particular type.
        if (bindingsAlongSupertypes(*cls, Bindings(), declaring, out, 0))
            return out;
        CodeUnit* parent = cls->getParent();
        outer = parent != nullptr ? parent->getClass() : nullptr;
    }
    return Bindings();
}

namespace {

// The own type parameters' names of a method, from its signature or its declaration.
std::vector<std::u16string> ownTypeParameterNames(MethodInfo& method) {
    if (!isFromClassFile(method))
        return sourceTypeParameterNames(method);
    std::vector<std::u16string> names;
    const String signature = classFileSignature(method);
    if (signature.isNull() || signature.length() == 0)
        return names;
    SignatureReader reader(signature.value(), classOf(method), noBindings(), {}, 0);
    for (Formal& formal : reader.formals())
        names.push_back(std::move(formal.name));
    return names;
}

GenericType valueTypeWith(LSymbol& member, const Bindings& bindings, const Bindings& own) {
    auto* field = dynamic_cast<FieldInfo*>(&member);
    auto* method = dynamic_cast<MethodInfo*>(&member);
    if (field == nullptr && method == nullptr)
        return GenericType();
    // A method's types are resolved from the method itself, a field's from the unit that holds it.
    CodeUnit* declaredAt = field != nullptr ? field->getParent() : static_cast<CodeUnit*>(method);
    if (isFromClassFile(member)) {
        const String signature = classFileSignature(member);
        ClassInfo* cls = classOf(member);
        if (!signature.isNull() && signature.length() > 0 && cls != nullptr) {
            const std::u16string& text = signature.value();
            const Formals ofClass = classFormals(*cls);
            if (field != nullptr) {
                SignatureReader reader(text, cls, bindings, {&ofClass}, 0);
                GenericType type = reader.type();
                // A signature that cannot be read, or whose class is not found, falls through to
                // the TypeSpec below instead of giving an unknown type.
                if (!reader.failed() && type.known())
                    return type;
            } else {
                std::vector<GenericType> parameters;
                GenericType result;
                if (readMethodSignature(text, *cls, bindings, parameters, result, own) && result.known())
                    return result;
            }
        }
    }
    if (field != nullptr)
        return GenericType::fromTypeSpec(field->type, declaredAt, bindings);
    const Bindings outer = methodBindings(bindings, sourceTypeParameterNames(*method), own);
    return GenericType::fromTypeSpec(method->returnType, declaredAt, outer);
}

std::vector<GenericType> parameterTypesWith(LSymbol& member, const Bindings& bindings, const Bindings& own) {
    std::vector<GenericType> types;
    auto* method = dynamic_cast<MethodInfo*>(&member);
    if (method == nullptr)
        return types;
    const int count = method->getParameterCount();
    ClassInfo* cls = classOf(member);
    if (isFromClassFile(member) && cls != nullptr) {
        const String signature = classFileSignature(member);
        GenericType result;
        // An inner class's constructor may carry fewer signature types than descriptor ones.
        if (!signature.isNull() && signature.length() > 0 &&
            readMethodSignature(signature.value(), *cls, bindings, types, result, own) &&
            static_cast<int>(types.size()) == count)
            return types;
        // A failed or mismatched read may have left types behind, and the loop below would append
        // to them.
        types.clear();
    }
    const Bindings outer = methodBindings(bindings, sourceTypeParameterNames(*method), own);
    for (int i = 0; i < count; ++i)
        types.push_back(GenericType::fromTypeSpec(*method->getParameterType(i), method, outer));
    return types;
}

// Matches a parameter type holding open variables against an argument's type: each open variable
// takes the type standing at its place (the first argument naming it decides).
void inferFrom(const GenericType& parameter, const GenericType& argument, CodeUnit* context, Bindings& out,
               int depth) {
    if (!argument.known() || argument.isOpenVariable() || depth >= kMaxDepth)
        return;
    if (parameter.isOpenVariable()) {
        // T[] cannot be matched with a plain String, as the argument needs at least the
        // parameter's dimensions.
        if (findBinding(out, parameter.variable) != nullptr || argument.dimensions < parameter.dimensions)
            return;
        GenericType value = argument;
        // What remains after the parameter's dimensions belongs to the variable: T[] against
        // String[][] makes T a String[].
        value.dimensions -= parameter.dimensions;
        // Inference takes the wildcard's bound itself: first(l.get(0))[0] indexes a String[].
        value.boundDimensions = 0;
        // A type variable stands for a reference type: int[] is no T[], an int is an Integer.
        if (value.kind != TypeSpec::Reference && value.dimensions == 0) {
            if (parameter.dimensions > 0)
                return;
            value = boxedType(value.kind, context);
        }
        if (value.known())
            out.emplace_back(parameter.variable, std::move(value));
        return;
    }
    // Both sides must be classes with equal dimensions; a parameter without type arguments holds
    // no variable to infer.
    if (!parameter.cls || parameter.arguments.empty() || parameter.dimensions != argument.dimensions ||
        argument.kind != TypeSpec::Reference || !argument.cls)
        return;
    GenericType element = argument;
    element.dimensions = 0;
    // The argument is first viewed as the parameter's class. For List<T> against
    // ArrayList<String>, List's E is String there; E's place in the parameter holds the open T, so
    // T becomes String.
    const Bindings seen = bindingsThrough(element, parameter.cls.get());
    const std::vector<std::u16string> names = typeParameterNames(*parameter.cls);
    for (std::size_t i = 0; i < names.size() && i < parameter.arguments.size(); ++i) {
        if (const GenericType* standing = findBinding(seen, names[i]))
            inferFrom(parameter.arguments[i], *standing, context, out, depth + 1);
    }
}

} // namespace

GenericType boxedType(int kind, CodeUnit* context) {
    const PrimitiveBoxes::Entry* box = PrimitiveBoxes::ofKind(kind);
    if (box == nullptr)
        return GenericType();
    const QualifiedName boxed(std::vector<std::u16string>{u"java", u"lang", box->box});
    return GenericType::ofClass(resolveQualifiedTypeName(context, boxed, nullptr));
}

namespace {

// Whether a value of type `x` may stand for one of type `y` (both references of known classes).
bool referenceSubtype(const GenericType& x, const GenericType& y) {
    // Expects both classes to be set, as isKnownReference checks. The test for Object comes before
    // the dimensions are compared, because an array is an Object too.
    if (y.dimensions == 0 && y.cls->qualifiedName.toString(false).value() == u"java.lang.Object")
        return true;
    if (x.dimensions != y.dimensions)
        return false;
    // Equal qualified names count as the same class even when two ClassInfo objects stand for it.
    // The target type is isAssignableTo's first argument.
    return x.cls.get() == y.cls.get() || x.cls->qualifiedName == y.cls->qualifiedName ||
           ClassInfo::isAssignableTo(*y.cls, *x.cls);
}

bool isKnownReference(const GenericType& type) {
    return type.kind == TypeSpec::Reference && type.cls;
}

} // namespace

// Whether a's result is strictly more specific than b's: equal types give false both ways round.
// Reading through the receiver matters when a returns T and b returns Number: with T bound to
// Integer a wins, while T's bare bound could be Object. If either type is not a known reference,
// the declared return types decide.
bool resultMoreSpecificThrough(const GenericType& receiver, MethodInfo& a, MethodInfo& b) {
    auto* ownerA = dynamic_cast<ClassInfo*>(a.getParent());
    auto* ownerB = dynamic_cast<ClassInfo*>(b.getParent());
    if (receiver.isClassValue() && ownerA != nullptr && ownerB != nullptr) {
        const GenericType x = memberValueType(a, bindingsThrough(receiver, ownerA));
        const GenericType y = memberValueType(b, bindingsThrough(receiver, ownerB));
        if (isKnownReference(x) && isKnownReference(y))
            return referenceSubtype(x, y) && !referenceSubtype(y, x);
    }
    return returnsMoreSpecific(a, b);
}

// The method's own type variables stand for their bounds here, as no call is there to infer them
// from.
GenericType memberValueType(LSymbol& member, const Bindings& bindings) {
    return valueTypeWith(member, bindings, noBindings());
}

std::vector<GenericType> memberParameterTypes(LSymbol& member, const Bindings& bindings) {
    return parameterTypesWith(member, bindings, noBindings());
}

GenericType calledResultType(LSymbol& member, const Bindings& bindings,
                             const std::vector<GenericType>& arguments, CodeUnit* context) {
    auto* method = dynamic_cast<MethodInfo*>(&member);
    if (method == nullptr)
        return GenericType();
    const std::vector<std::u16string> ownNames = ownTypeParameterNames(*method);
    // Without arguments there is nothing to infer from, so the method's variables are read as
    // their bounds.
    if (ownNames.empty() || arguments.empty())
        return valueTypeWith(member, bindings, noBindings());
    Bindings open;
    // The parameters are read with the method's variables left open, so that inferFrom can see
    // where each one stands.
    for (const std::u16string& name : ownNames)
        open.emplace_back(name, GenericType::openVariable(name));
    const std::vector<GenericType> parameters = parameterTypesWith(member, bindings, open);
    Bindings inferred;
    const std::size_t count = parameters.size();
    // The check on dimensions keeps the element type below from getting a negative count.
    const bool variableArity = method->isVariableArity() && count > 0 && parameters[count - 1].dimensions > 0;
    for (std::size_t i = 0; i < arguments.size() && count > 0; ++i) {
        const bool last = i + 1 >= count;
        // The last parameter is matched directly only when the counts agree. For <T> asList(T...)
        // called with (1, 2) that is skipped and each int is matched with the element T, giving
        // Integer; a lone String[] matches T[] here first, so T is String.
        if (!last || (i + 1 == count && arguments.size() == count))
            inferFrom(parameters[i], arguments[i], context, inferred, 0);
        // An argument of the variable-arity parameter: one element (an array whole was tried above).
        if (last && variableArity) {
            GenericType element = parameters[count - 1];
            --element.dimensions;
            inferFrom(element, arguments[i], context, inferred, 0);
        }
    }
    // Variables that no argument settled are missing from `inferred` and take their bounds.
    return valueTypeWith(member, bindings, inferred);
}

} // namespace talvor
