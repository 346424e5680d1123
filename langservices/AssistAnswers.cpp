#include "langservices/AssistAnswers.h"

#include "editing/TextModel.h"
#include "langservices/ExpressionEndScan.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/MemberCollection.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsTable.h"

namespace talvor {

namespace {

bool stopRequested(const AssistAnswers::Stopped& stopped) {
    return stopped && stopped();
}

// A position as the model counts it: line and column from 1, tabs expanded as the parser does.
struct ModelPlace {
    int line = 0;
    int column = 0;
};

ModelPlace modelPlace(const TextModel& text, int position) {
    return {text.lineFromPosition(position) + 1, text.column(position) + 1};
}

// The labelled statement whose label is the node, or the node itself when it is one; null otherwise.
const ModelNode* labelStatement(const ModelNode* node) {
    if (node == nullptr)
        return nullptr;
    if (node->getType() == ModelTokenTypes::LABELED_STAT)
        return node;
    const ModelNode* parent = node->getParent();
    if (parent != nullptr && parent->getType() == ModelTokenTypes::LABELED_STAT &&
        parent->getFirstChild().get() == node)
        return parent;
    return nullptr;
}

// What code at the place sees without a "." before it: the members of its scopes, then the classes
// the file names.
void collectVisible(SourceFileInfo& model, const ModelPlace& place, SymbolResultSet& results) {
    if (CodeUnit* unit = model.findInnermostCodeUnitAt(place.line, place.column, true)) {
        collectVisibleMembers(unit, results, place.line, place.column, symbolkind::kAny,
                              unit->isStaticScope() ? lookupflag::kStaticOnly : 0, true);
    }
    SymbolsTable visible;
    model.collectVisibleClasses(visible);
    for (const SymbolsTable::SymbolRef& cls : visible.symbols())
        results.insert(cls, 0);
}

} // namespace

bool AssistAnswers::memberList(SourceFileInfo& model, const TextModel& text, int caret, bool scopeOnly,
                               bool afterDot, MemberList& answer, const Stopped& stopped) {
    answer = MemberList();
    if (caret < 0 || caret > text.length())
        return false;
    const ExpressionEndScan::Result end =
        ExpressionEndScan::findExpressionEnd(text, caret, !scopeOnly && afterDot);
    // After a primitive type's keyword or an array type (boolean., int[]., String[].) only its class
    // literal stands; a text cut short there ("boolean.cl") parses into no node at all.
    if (end.position >= 0 && !end.endsWithCall &&
        ExpressionEndScan::namesTypeBeforeClassLiteral(text, end.position)) {
        answer.evaluation.keywords.push_back(u"class");
        return true;
    }
    const ModelPlace place = modelPlace(text, end.position >= 0 ? end.position : caret);
    NodeRef node;
    if (end.parenthesised)
        node = model.findNodeAt(place.line, place.column, false);
    else if (!scopeOnly)
        node = model.findNodeAt(place.line, place.column, true);
    if (stopRequested(stopped))
        return false;
    SymbolResultSet results;
    if (node) {
        if (!MemberCompletion::evaluateAtNode(node, end.stepCount, true, end.endsWithCall, results,
                                              answer.evaluation))
            return false;
    } else if (!afterDot) {
        collectVisible(model, place, results);
    } else {
        return false;
    }
    if (stopRequested(stopped))
        return false;
    results.toSortedArray(answer.items);
    // The class whose code asks: what it may reach decides what is offered.
    CodeUnit* at = model.findInnermostCodeUnitAt(place.line, place.column, true);
    const auto* fromClass = at != nullptr ? dynamic_cast<const ClassInfo*>(at->getClass()) : nullptr;
    MemberCompletion::keepUsable(answer.items, model, fromClass, answer.evaluation);
    answer.inStaticImport = MemberCompletion::isInStaticImport(node.get());
    return true;
}

bool AssistAnswers::symbolAt(SourceFileInfo& model, const TextModel& text, int caret, bool constructors,
                             Symbol& answer, const Stopped& stopped) {
    answer = Symbol();
    if (caret < 0 || caret > text.length())
        return true;
    const ModelPlace place = modelPlace(text, caret);
    answer.node = model.findNodeAt(place.line, place.column, true);
    if (stopRequested(stopped))
        return false;
    answer.label = labelStatement(answer.node.get());
    if (!answer.node || answer.label != nullptr)
        return true;
    SymbolResultSet results;
    MemberCompletion::Evaluation evaluation;
    evaluation.callTip = constructors;
    MemberCompletion::evaluateAtNode(answer.node, 0, false, false, results, evaluation);
    answer.symbol = evaluation.symbol;
    answer.isPackage = evaluation.isPackage;
    answer.receiverType = evaluation.receiverType;
    results.toSortedArray(answer.candidates);
    return true;
}

} // namespace talvor
