#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "langservices/ExpressionNodes.h"
#include "langservices/GenericType.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/TypeSpec.h"

#include "symbols/ModelNode.h"

#include <cstdint>
#include <map>
#include <vector>

namespace talvor {

class ClassInfo;
class CodeUnit;
class LSymbol;
class MethodInfo;
class SourceFileInfo;
class SymbolResultSet;
class SymbolsTable;

// The state of resolving one Java expression of a syntax tree from left to right: the type and
// the symbol reached so far, and the unit in which the next member name is looked up with the
// access flags that go with it. Code assistance (member lists, call tips, hovers) and the type
// checks resolve nodes through it. Callers hold the database write mutex for a whole resolution.
class ExpressionValue {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;
    // Scopes may be statement units of method bodies, which are not symbols.
    using UnitRef = antlr_improved::RefCount<CodeUnit>;
    // Values already computed for DOT nodes, so that the shared left part of a chain is
    // evaluated once across several resolutions.
    using EvaluationCache = std::map<const ModelNode*, ExpressionValue>;

    // Kind masks of identifiers by position (modeOfNode).
    static constexpr int kVariableMode = 1;
    static constexpr int kMethodMode = 2;
    static constexpr int kTypeMode = 4;
    static constexpr int kVariableOrTypeMode = 5;
    static constexpr int kAnyMode = 7;

    // Bits of `flags`.
    static constexpr std::uint16_t kMemberContextSet = 1; // a "." was passed
    static constexpr std::uint16_t kHasValue = 2;
    static constexpr std::uint16_t kNothingEvaluated = 4;
    static constexpr std::uint16_t kPackageContinues = 8;

    // `state` values.
    static constexpr int kPlainValue = 0;
    static constexpr int kThisValue = 1;
    static constexpr int kSuperValue = 2;
    static constexpr int kPackageName = 3;

    ExpressionValue();
    ExpressionValue(const ExpressionValue& other);
    ExpressionValue& operator=(const ExpressionValue& other);
    ~ExpressionValue();

    // Resets `value` for a resolution of `node`: its scope is the innermost declaration owning the
    // node, which is also the first context; the position is the node's.
    static void initContext(const NodeRef& node, ExpressionValue& value);

    // The symbol the node denotes, or empty. With `results`, a called method's overloads (also
    // when none fits the arguments yet, as while a call is typed; or, with `wantsConstructors`
    // inside a new expression or a constructor call, the constructors of the named class) are put
    // there too. `isPackage` is set when the node spells a package, which is then the answer.
    SymbolRef resolveNode(const NodeRef& node, SymbolResultSet* results = nullptr, bool* isPackage = nullptr,
                          bool wantsConstructors = false, EvaluationCache* cache = nullptr);
    // The class in which the members after the node are looked up, and the access flags to
    // collect them with; empty when there is none.
    SymbolRef resolveToSymbol(const NodeRef& node, int& accessFlags);
    // Like resolveToSymbol after a call step (`asCall`) and `count` index steps on the node's
    // value; prepares this value afresh. When the expression spells a package, the package.
    SymbolRef resolveForCompletion(int count, const NodeRef& node, int& accessFlags, bool asCall);
    // The members of the value's class (or the classes of its package) into `results`.
    void collectMembers(SymbolResultSet& results);
    // The type of an expression with its type arguments (List<String[]>'s get(0) is a String[]);
    // unknown where not known.
    static GenericType typeOfExpression(const NodeRef& expression);
    // When the value spells a package: every package whose name begins with it and ".".
    void collectPackagePrefix(SymbolResultSet& results, String* prefix = nullptr);

    UnitRef getScope() const;
    // The class in which the next member name is looked up, or empty (applies a pending
    // member-access step).
    ClassInfo* contextClass();

    // What the position allows (kind mask; -256 packages only, -4 no fields or methods), the
    // token type of the node above the expression, and the node's position.
    int allowedKinds = -1;
    int contextNodeType = 0;
    int line = 0;
    int column = 0;
    // The value so far: its static type (a package name in state kPackageName), the symbol it
    // denotes, and the unit the next name is looked up in with its kinds and access flags.
    TypeSpec type;
    SymbolRef symbol;
    UnitRef context;
    int kinds = 7;
    int accessFlags = 1;
    int state = kPlainValue;
    std::uint16_t flags = kNothingEvaluated;
    // The value's type with its type arguments, when known (see valueType()); the type of the value
    // before the last "." passed, through which the member after it is read; and whether the
    // symbol was reached through a "." (else it is named at the scope).
    GenericType generic;
    GenericType receiver;
    // The declared type of the value before the last "." passed (an array's, for its clone()).
    TypeSpec receiverSpec;
    bool reachedThroughDot = false;
    bool genericReady = true;
    // The innermost declaration or statement unit owning the node; the code page of its file.
    UnitRef scope;
    int codePage = -1;

    // The type of the value with its type arguments, the type variables of the member's declaration
    // read through the value it was reached from; unknown when not known.
    const GenericType& valueType();
    // The result type of the method the value names, read through the value it was reached from;
    // unknown when the value names no method.
    GenericType callResultType();

private:
    // The type variables of the declaration of the symbol reached, read through its receiver.
    GenericType::Bindings memberBindings();
    void clearValue();
    void clearContext();
    void evaluateNode(ModelNode* node, int mode, EvaluationCache* cache);
    void identifierStep(const String& name);
    SymbolRef lookupInContext(const String& name);
    void symbolStep(const SymbolRef& found);
    void typedValueStep(const TypeSpec& valueType, const UnitRef& unit);
    void methodNameStep(ModelNode* node, const String& name);
    // The source file whose code is evaluated, or null.
    SourceFileInfo* scopeFile() const;
    // Of a class's constructors, the one the compiler binds for the arguments of `creation` (a
    // "new" expression or an explicit constructor call); empty when none is known to fit.
    SymbolRef constructorBound(ModelNode* creation, const std::vector<SymbolRef>& constructors) const;
    // How redeclarations met in unrelated supertypes are ordered by their results from here.
    ResultOrder resultOrder() const;
    // Whether the method reached is clone() of an array receiver, which gives the receiver's type.
    bool clonesArray(const MethodInfo& method) const;
    // `call` is the METHOD_CALL node (its arguments infer a generic method's type), or null.
    void callStep(ModelNode* call);
    // The types of a call's arguments, unknown where not known.
    std::vector<GenericType> argumentTypes(ModelNode* call) const;
    // The type of the value reached, with its type arguments where known; unknown for a type name.
    GenericType typeOfValue();
    void indexStep();
    void castStep(ModelNode* typeNode);
    void thisOrSuperStep(int newState);
    void stringLiteralStep();
    // Whether the operand of a "+" is a String (a literal, a String value, another concatenation).
    bool isStringValue(ModelNode* node) const;
    void classLiteralStep(ModelNode* node);
    // `creation` is the new expression's node.
    void newStep(ModelNode* creation);
    // An array creation's value (new String[0]); false when the creation makes no array.
    bool arrayCreationStep(ModelNode* creation);
    void memberAccessStep();
    // The class a member name after the value is looked up in, with the access flags it gives.
    UnitRef memberContext(int& newAccessFlags);
    bool prepareChain(ModelNode* node, EvaluationCache* cache);
    // The package the package name spells, or empty.
    SymbolRef packageOfName() const;
    bool isPackageOrPrefix(const String& dottedName) const;
    SymbolsTable* packageTable() const;
    String textOf(const ModelNode* node) const;
    // The class or package whose members follow the value; empty when none.
    SymbolRef classOrPackage();
};

} // namespace talvor
