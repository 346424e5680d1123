#pragma once

#include "dialogs/TypeLookup.h"
#include "langservices/GenericType.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace talvor {

class MethodInfo;

// What a new class takes from its superclass and interfaces, written so that it compiles: the
// supertypes as it names them (a generic one with each type parameter given its bound, or raw where
// no single type fits), the superclass's constructors it may call, and a stub for every abstract
// method it inherits (its superclass's and their ancestors', the interfaces' and theirs), each once,
// none that a superclass implements already. Types read through the supertypes' type arguments;
// where a signature cannot be written as declared its erasure is, which still overrides. A stub
// throws what every inherited declaration it overrides allows, and names its parameters as they
// were declared where that is known. Every name written is a simple name, its class joining the
// import list. Callers hold the database write lock.
class SupertypeStubs {
public:
    using ImportList = std::vector<std::string>;

    // `newPackage`: the new class's package, "" for the unnamed one; `newClass`: its simple name,
    // which a type parameter bounded by its own type (`N extends Node<N>`) takes; with none such a
    // supertype is written raw.
    SupertypeStubs(TypeLookup& types, ImportList& imports, std::string newPackage, std::string newClass = {})
        : types_(types), imports_(imports), newPackage_(std::move(newPackage)),
          newClass_(std::move(newClass)) {}

    // The type arguments the user gave a generic supertype ("Base<String>"): the class is then named
    // with them, and its members read through them. False (nothing given) when their number is not
    // that of the class's type parameters.
    bool give(ClassInfo& cls, const std::vector<GenericType>& arguments);
    // The class as the new class's extends or implements clause names it ("Op<Number>", "Base").
    std::string supertypeText(ClassInfo& cls);
    // The same for a listed interface beside the new class's other supertypes (its superclass, may be
    // null, and the other interfaces): one of those that inherits it with type arguments gives it
    // those, as javac takes no interface inherited with two.
    std::string supertypeText(ClassInfo& face, ClassInfo* superclass,
                              const std::vector<ClassInfo*>& interfaces);
    // "\tpublic Name(Type a1, ...) throws ... {\n\t\tsuper(a1, ...);\n\t}" per constructor of the
    // superclass that a subclass in `samePackage` (or not) may call, in declaration order.
    std::vector<std::string> constructorStubs(ClassInfo& superclass, const std::string& className,
                                              bool samePackage);
    // Whether the superclass has constructors a subclass may call but none without arguments: a
    // class without constructors of its own would not compile.
    bool needsConstructors(ClassInfo& superclass, bool samePackage) const;
    // The stubs of the abstract methods the class inherits from `superclass` (may be null) and its
    // ancestors, then from `interfaces` in order, depth first.
    std::vector<std::string> abstractMethodStubs(ClassInfo* superclass,
                                                 const std::vector<ClassInfo*>& interfaces);
    // Why one of the classes named could not be read, as the wizard says it; empty when each was read
    // or is simply unknown.
    static std::string unreadMessage(TypeLookup& types, const std::vector<std::string>& names);
    // Why an interface on the way could not be read (the first such one); empty when all were.
    const std::string& unread() const { return unread_; }
    // An abstract method met that a class of the new class's package cannot implement (one without
    // an access word, of another package): the class can only be abstract. Empty when none.
    const std::string& unimplementable() const { return unimplementable_; }
    // The same for a concrete class of `newPackage` extending `superclass`: why it cannot, or empty.
    static std::string whyNotConcrete(TypeLookup& types, ClassInfo& superclass,
                                      const std::string& newPackage);

private:
    // A supertype as the new class sees it: its type variables' bindings, or raw (erased members).
    struct Seen {
        ClassInfo* cls = nullptr;
        GenericType::Bindings bindings;
        bool raw = false;
    };
    // A method declaration met, with the supertype it was met through.
    struct Declaration {
        Seen owner;
        MethodInfo* method = nullptr;
    };
    // The declarations of one signature met so far: the stub, when the first is abstract, stands for
    // them all.
    struct Inherited {
        std::vector<Declaration> declarations;
        bool stub = false;
    };
    // A class a declaration throws: its class when known, and the dotted name.
    struct Thrown {
        antlr_improved::RefCount<ClassInfo> cls;
        std::string name;
    };

    // What a type parameter's declaration says of its bound.
    struct Bound {
        // Bounded by its class with the class's own parameters ("N extends Node<N>").
        bool self = false;
        // Several bounds, or a generic one.
        bool complex = false;
        // A bound is written (else Object).
        bool named = false;
        // The one bound: another type parameter of the class, or a class (null when unknown).
        std::u16string variable;
        antlr_improved::RefCount<ClassInfo> cls;
    };
    // Of each type parameter, in order; empty when they cannot be read.
    std::vector<Bound> sourceBounds(ClassInfo& cls, const std::vector<std::u16string>& names);
    std::vector<Bound> signatureBounds(ClassInfo& cls, const std::vector<std::u16string>& names);
    Seen chosen(ClassInfo& cls);
    // The new class as a type, for a type parameter bounded by its own type; null without its name.
    antlr_improved::RefCount<ClassInfo> newClassType();
    // A listed interface as supertypeText(face, superclass, interfaces) names it.
    Seen besides(ClassInfo& face, ClassInfo* superclass, const std::vector<ClassInfo*>& interfaces);
    // `target` among the ancestors of `from`, as seen through it; false when it is none.
    bool inherited(const Seen& from, const ClassInfo& target, Seen& found, int depth,
                   std::set<const ClassInfo*>& met);
    std::string textOf(const Seen& seen);
    // The direct supertypes of a supertype, each as seen through it.
    std::vector<Seen> supertypesOf(const Seen& seen);
    void collectClassChain(const Seen& start, std::vector<Seen>& interfaces);
    void collectInterface(const Seen& face, int depth);
    // Adds the declaration to its signature's; the first of a signature gives a stub when abstract.
    void consider(const Seen& owner, MethodInfo& method);
    std::string methodStub(const Inherited& inherited);
    // "throws A, B " (or empty): each class one of the declarations throws that every one of them
    // allows (throws it or a superclass of it), each once.
    std::string thrownText(const std::vector<Declaration>& declarations);
    // What the declaration throws as it is inherited; a type variable the supertype binds to no class
    // is left out (a stub may throw less).
    std::vector<Thrown> thrownBy(const Declaration& declaration);
    // Whether `sub` is `super` or one of its subclasses (classes named alike are the same).
    bool isSubclass(const Thrown& sub, const Thrown& super);
    // The parameters' names: as declared where every one is known, is a Java name and differs from
    // the others; a1, a2, ... otherwise.
    static std::vector<std::string> parameterNames(MethodInfo& method);
    // "name(java.lang.Number,java.util.List)": the erasure of the signature as the supertype gives it.
    std::string signatureKey(const Seen& owner, MethodInfo& method) const;
    // "Type a1, Type a2": as declared, or every type erased when one cannot be so written. `generic`,
    // when given, says whether a generic method's are written with its type variables.
    std::string parameterList(const Seen& owner, MethodInfo& method, bool* generic);
    std::string typeText(const GenericType& type, bool erase);
    // Where genericText reads: a parameter's index, or these.
    static constexpr int kResult = -1;
    static constexpr int kHeader = -2;
    // The declared type of parameter `index`, of the result, or the method's type parameters
    // ("<R extends Comparable<? super R>>"), written with the supertype's bindings and the method's own
    // variables ("List<? super String>", "Map<R, String>") when it holds a wildcard or the method
    // declares type parameters; nothing otherwise, or when it cannot be so written. `wildcard`, when
    // given, says whether the declared type holds one.
    std::optional<std::string> genericText(const Seen& owner, MethodInfo& method, int index, bool* wildcard);
    // A type the model cannot resolve (its class not read yet, or named through an import that was
    // not) as declared: the supertype's type variables given their bindings, others their bounds.
    std::string declaredText(const TypeSpec& declared, MethodInfo& method, const Seen& owner, bool erase);
    bool writable(const GenericType& type) const;

    TypeLookup& types_;
    ImportList& imports_;
    std::string newPackage_;
    std::string newClass_;
    antlr_improved::RefCount<ClassInfo> newClassType_;
    // Signatures ("name(erased,types)") met so far, each written once, in the order first met.
    std::map<std::string, std::size_t> signatures_;
    std::vector<Inherited> inherited_;
    std::set<const ClassInfo*> visited_;
    // The supertypes the user gave type arguments.
    std::map<const ClassInfo*, Seen> given_;
    std::string unread_;
    std::string unimplementable_;
};

} // namespace talvor
