/*
 * Turns findings into ParseError records, each with a token of text and position, and appends them
 * to one of the file's two lists. Both node reports ignore a null node and build their record
 * through errorAtNode.
 */
#include "symbols/SymbolDiagnostics.h"

#include "core/String.h"
#include "symbols/LSymbol.h"
#include "symbols/ModelNode.h"
#include "symbols/SourceFileInfo.h"

namespace talvor {

namespace {

std::string nodeText(const NodeRef& node) {
    return String(node->getText()).toStdString();
}

ParseError errorAtNode(const NodeRef& node, bool useRange, const std::string& message) {
    int line = 0;
    int column = 0;
    if (const auto* modelNode = node.get()) {
        // A start line of 0 or less counts as no range. With a range start of 12:4 and an own
        // position of 12:9, useRange gives 12:4, otherwise 12:9.
        if (useRange && modelNode->getStartLine() > 0) {
            line = modelNode->getStartLine();
            column = modelNode->getStartColumn();
        } else {
            line = modelNode->getLine();
            column = modelNode->getColumn();
        }
    }
    return ParseError(ParseError::makeToken(nodeText(node), line, column), message);
}

} // namespace

void reportDuplicateDeclaration(const LSymbol& symbol, SourceFileInfo& file, const std::string& message) {
    const String displayName = symbol.getDisplayName();
    const std::string text = utf8OrEmpty(displayName);
    // syntaxErrorCount stays unchanged, as it counts only the recogniser's errors.
    file.errors.emplace_back(ParseError::makeToken(text, symbol.getLine(), symbol.getColumn()), message);
}

void reportErrorAtNode(const NodeRef& node, SourceFileInfo& file, const std::string& message) {
    if (node)
        file.errors.push_back(errorAtNode(node, true, message));
}

void reportTypeCheckAtNode(const NodeRef& node, SourceFileInfo& file, const std::string& message) {
    if (node)
        file.expressionErrors.push_back(errorAtNode(node, false, message));
}

} // namespace talvor
