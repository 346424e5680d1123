/*
 * Writes syntax trees as text in a full and a compact form, and error lists one error a line. lisp
 * and brief walk the top-level siblings and give each to writeLisp or writeBrief, which share one
 * scheme: a stack of DumpStep entries, filled by pushChildren, where an entry without a node
 * closes a parenthesis opened earlier.
 */
#include "parsers/java/SyntaxTreeDump.h"

#include "parsers/java/JavaTokenNames.h"
#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/TNode.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace talvor {

namespace {

std::string typeName(int type) {
    const char* name = JavaTokenNames::constantName(type);
    return name != nullptr ? name : "<" + std::to_string(type) + ">";
}

// Escapes quotes, backslashes and line ends, so a text with a line break still fills one output
// line: a"b is written as "a\"b".
void writeQuoted(std::ostream& out, const std::string& text) {
    out << '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out << '\\' << c;
        else if (c == '\n')
            out << "\\n";
        else if (c == '\r')
            out << "\\r";
        else
            out << c;
    }
    out << '"';
}

// Deep trees (long operator chains) would make the output quadratic in their depth; deeper lines
// keep this indentation.
constexpr int maxIndentLevel = 64;

std::string indent(int depth) {
    return std::string(static_cast<std::size_t>(std::min(depth, maxIndentLevel)) * 2, ' ');
}

// Leaves the parenthesis and the line open; writeLisp closes them at once for a leaf, or through a
// closing step after the children.
void writeLispLine(std::ostream& out, const NodeRef& node, int depth) {
    out << indent(depth) << '(' << typeName(node->getType()) << ' ';
    writeQuoted(out, node->getText());
    if (const TNode* t = TNode::from(node)) {
        out << ' ' << t->getLine() << ':' << t->getColumn();
        // One nonzero number is enough for the range to be shown.
        if (t->getStartLine() != 0 || t->getStartColumn() != 0 || t->getEndLine() != 0 ||
            t->getEndColumn() != 0)
            out << " [" << t->getStartLine() << ':' << t->getStartColumn() << '-' << t->getEndLine() << ':'
                << t->getEndColumn() << ']';
    }
}

// A node still to write, or (without node) the closing line of a node at that depth. The walks
// keep their own stack: a left-nested chain of many thousand operators is as deep as it is long.
struct DumpStep {
    NodeRef node;
    int depth;
};

// Pushes the children of `node` so that the first comes off the stack first.
void pushChildren(std::vector<DumpStep>& pending, const NodeRef& node, int depth) {
    // Marks where the new entries begin, so that only they are reversed and waiting steps stay
    // put. Children A, B, C are stored as C, B, A, and A is popped first.
    const std::size_t end = pending.size();
    for (NodeRef child = node->getFirstChild(); child; child = child->getNextSibling())
        pending.push_back({child, depth});
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(end), pending.end());
}

void writeLisp(std::ostream& out, const NodeRef& root) {
    std::vector<DumpStep> pending{{root, 0}};
    while (!pending.empty()) {
        const DumpStep step = pending.back();
        pending.pop_back();
        // A null node means "close here", so the root must not be null; lisp and brief pass only
        // nodes their loops have tested.
        if (!step.node) {
            out << indent(step.depth) << ")\n";
            continue;
        }
        writeLispLine(out, step.node, step.depth);
        if (!step.node->getFirstChild()) {
            out << ")\n";
            continue;
        }
        out << '\n';
        // Pushed before the children, so it is popped only after the whole subtree has been
        // written.
        pending.push_back({NodeRef(), step.depth});
        pushChildren(pending, step.node, step.depth + 1);
    }
}

// Relies on the number literal types lying in one unbroken range from NUM_INT to NUM_DOUBLE.
bool showsText(int type) {
    return type == JavaTokenTypes::IDENT ||
           (type >= JavaTokenTypes::NUM_INT && type <= JavaTokenTypes::NUM_DOUBLE);
}

void writeBrief(std::ostream& out, const NodeRef& root) {
    std::vector<DumpStep> pending{{root, 0}};
    while (!pending.empty()) {
        const DumpStep step = pending.back();
        pending.pop_back();
        if (!step.node) {
            out << ')';
            continue;
        }
        // Depth is only a flag in this walk: 0 for the root, 1 for every node below it, which gets
        // a space in front. Closing steps never read theirs.
        if (step.depth > 0)
            out << ' ';
        const std::string label =
            showsText(step.node->getType()) ? step.node->getText() : typeName(step.node->getType());
        if (!step.node->getFirstChild()) {
            out << label;
            continue;
        }
        out << '(' << label;
        pending.push_back({NodeRef(), 0});
        pushChildren(pending, step.node, 1);
    }
}

} // namespace

std::string SyntaxTreeDump::lisp(NodeRef first) {
    std::ostringstream out;
    for (NodeRef node = first; node; node = node->getNextSibling())
        writeLisp(out, node);
    return out.str();
}

std::string SyntaxTreeDump::brief(NodeRef first) {
    std::ostringstream out;
    for (NodeRef node = first; node; node = node->getNextSibling()) {
        if (node != first)
            out << ' ';
        writeBrief(out, node);
    }
    return out.str();
}

std::string SyntaxTreeDump::errors(const std::vector<ParseError>& list) {
    std::ostringstream out;
    for (const ParseError& error : list)
        out << error.token->getLine() << ':' << error.token->getColumn() << ' ' << error.message << '\n';
    return out.str();
}

} // namespace talvor
