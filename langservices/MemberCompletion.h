#pragma once

#include "core/RefCount.h"
#include "langservices/GenericType.h"
#include "symbols/LSymbol.h"
#include "symbols/ModelNode.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolResultSet.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

// What a member-list or tip request makes of the node at its position: the expression evaluated
// with the language services, the members code at the place may use, and an entry's types read
// through the receiver. Callers hold the database write lock.
class MemberCompletion {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    struct Evaluation {
        SymbolRef symbol; // tip mode: the symbol the node denotes
        bool isPackage = false;
        int prefixLength = 0; // completion after a package prefix: its length in characters
        bool callTip = false; // tip mode: constructors were asked for (may be changed by the resolution)
        // Completion mode: the class whose members are listed (empty for what is visible at a
        // place), its type with the type arguments the value has, and how it was named: a type
        // named directly (its static members), or this or super.
        SymbolRef receiverClass;
        GenericType receiverType; // tip mode too: the value the member is reached through
        bool receiverIsType = false;
        bool receiverIsOwn = false;
        // Words that follow a type named directly in code besides its static members: "class", and
        // "this" when the type encloses the code with an instance of it at hand; in name order.
        std::vector<std::u16string> keywords;
    };

    // Completion mode fills `results` with the members to list; tip mode resolves the node into
    // `evaluation.symbol` and fills `results` with the candidates. False when there is nothing to show.
    static bool evaluateAtNode(const NodeRef& node, int stepCount, bool completion, bool endsWithCall,
                               SymbolResultSet& results, Evaluation& evaluation);
    static bool isInStaticImport(const ModelNode* node);
    // Drops from a member list what code of class `fromClass` (may be null) in `from` cannot use
    // through the receiver of `evaluation`: top-level classes of another package that are not
    // public, private members of classes outside the file, package-private members of another
    // package's classes, protected members of another package unless the code is in a subclass and
    // the receiver is of that subclass (or this, super, or a static member), a static method of an
    // interface unless that interface is named directly, and every method whose signature
    // (parameters after erasure) an entry before it, a nearer override or a redeclaration with a
    // more specific result type already offers.
    static void keepUsable(std::vector<SymbolResultSet::Item>& items, const SourceFileInfo& from,
                           const ClassInfo* fromClass, const Evaluation& evaluation);
    // A field or method entry read through the receiver's type (its arguments, or what its
    // supertypes bind): the display name, with the parameters' names where known, and the value
    // type's text; empty when the receiver binds none of the member's types. `bindingsOf` keeps the
    // bindings found per declaring class. `names`, when given, names the parameters the model
    // leaves unnamed.
    struct BoundEntry {
        String display;
        String valueType;
    };
    static std::optional<BoundEntry> boundEntry(LSymbol& symbol, const GenericType& receiver,
                                                std::map<ClassInfo*, GenericType::Bindings>& bindingsOf,
                                                const std::vector<std::string>* names = nullptr);
};

} // namespace talvor
