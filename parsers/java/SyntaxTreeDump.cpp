#include "parsers/java/SyntaxTreeDump.h"

#include "parsers/java/JavaTokenNames.h"
#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/TNode.h"

#include <sstream>

namespace {

std::string typeName(int type)
{
    const char* name = JavaTokenNames::constantName(type);
    return name != nullptr ? name : "<" + std::to_string(type) + ">";
}

void writeQuoted(std::ostream& out, const std::string& text)
{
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

void writeLisp(std::ostream& out, const antlr::RefAST& node, int depth)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << '(' << typeName(node->getType()) << ' ';
    writeQuoted(out, node->getText());
    if (const TNode* t = dynamic_cast<const TNode*>(node.get())) {
        out << ' ' << t->getLine() << ':' << t->getColumn();
        if (t->getStartLine() != 0 || t->getStartColumn() != 0 || t->getEndLine() != 0 || t->getEndColumn() != 0)
            out << " [" << t->getStartLine() << ':' << t->getStartColumn() << '-' << t->getEndLine() << ':'
                << t->getEndColumn() << ']';
    }
    antlr::RefAST child = node->getFirstChild();
    if (!child) {
        out << ")\n";
        return;
    }
    out << '\n';
    for (; child; child = child->getNextSibling())
        writeLisp(out, child, depth + 1);
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << ")\n";
}

bool showsText(int type)
{
    return type == JavaTokenTypes::IDENT || (type >= JavaTokenTypes::NUM_INT && type <= JavaTokenTypes::NUM_DOUBLE);
}

void writeBrief(std::ostream& out, const antlr::RefAST& node)
{
    antlr::RefAST child = node->getFirstChild();
    const std::string label = showsText(node->getType()) ? node->getText() : typeName(node->getType());
    if (!child) {
        out << label;
        return;
    }
    out << '(' << label;
    for (; child; child = child->getNextSibling()) {
        out << ' ';
        writeBrief(out, child);
    }
    out << ')';
}

} // namespace

std::string SyntaxTreeDump::lisp(antlr::RefAST first)
{
    std::ostringstream out;
    for (antlr::RefAST node = first; node; node = node->getNextSibling())
        writeLisp(out, node, 0);
    return out.str();
}

std::string SyntaxTreeDump::brief(antlr::RefAST first)
{
    std::ostringstream out;
    for (antlr::RefAST node = first; node; node = node->getNextSibling()) {
        if (node != first)
            out << ' ';
        writeBrief(out, node);
    }
    return out.str();
}

std::string SyntaxTreeDump::errors(const std::vector<ParseError>& list)
{
    std::ostringstream out;
    for (const ParseError& error : list)
        out << error.token->getLine() << ':' << error.token->getColumn() << ' ' << error.message << '\n';
    return out.str();
}
