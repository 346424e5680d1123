#pragma once

#include "langservices/GenericType.h"
#include "langservices/MemberCompletion.h"
#include "symbols/ModelNode.h"
#include "symbols/SymbolResultSet.h"

#include <functional>
#include <vector>

namespace talvor {

class SourceFileInfo;
class TextModel;

// The answers code assistance gives at a caret, over a file's model and the text it was parsed
// from: the member list, and the symbol a name denotes (hover, call tip, go to definition). The
// editor's requests, the developer tools, the benchmarks and the tests all ask here, so each
// answer has one path from the caret to the symbols. Callers hold the database write lock (classes
// met unread are noted for ClassesReadFirst). `stopped`, when given, is looked at between the
// steps: a stop ends the answer with false.
class AssistAnswers {
public:
    using SymbolRef = MemberCompletion::SymbolRef;
    using Stopped = std::function<bool()>;

    struct MemberList {
        // Sorted for display, without what code at the place cannot use.
        std::vector<SymbolResultSet::Item> items;
        // What the expression before the "." evaluated to; its keywords stand among the items.
        MemberCompletion::Evaluation evaluation;
        // The list is that of a static import's name: only static members.
        bool inStaticImport = false;
    };

    // The member list at `caret`, a position of `text`. With `afterDot` the caret follows a "." (a
    // name prefix typed after it is allowed): the members of the expression before it, or after a
    // primitive or array type only "class". Without, the value of the name at the caret; with
    // `scopeOnly`, or where no name stands, what is visible at the caret. False when there is
    // nothing to list.
    static bool memberList(SourceFileInfo& model, const TextModel& text, int caret, bool scopeOnly,
                           bool afterDot, MemberList& answer, const Stopped& stopped = {});

    struct Symbol {
        // The node at the caret; empty where none stands.
        NodeRef node;
        // A labelled statement's label at the caret, which no expression evaluates.
        const ModelNode* label = nullptr;
        SymbolRef symbol;
        // The overloads a called method was chosen among, or the constructors of the class after
        // "new" (with `constructors`), sorted.
        std::vector<SymbolResultSet::Item> candidates;
        // The value the member is reached through (or the class whose code names it): its types
        // read through this one.
        GenericType receiverType;
        bool isPackage = false;
    };

    // The symbol the name at `caret` denotes. With `constructors`, a class after "new" stands for
    // the constructor the arguments choose, as a call tip and go to definition name it. False when
    // a stop came.
    static bool symbolAt(SourceFileInfo& model, const TextModel& text, int caret, bool constructors,
                         Symbol& answer, const Stopped& stopped = {});
};

} // namespace talvor
