/*
 * Renders a parsed file's symbols as indented text. dump writes the package and imports, passes
 * each class of the file's table and then each unpublished class to writeType, and ends with the
 * two error lists. writeType prints the type's header lines and hands its members to writeMembers
 * and writeInitializers, which enter method bodies through writeBody and the recursive writeScope
 * only when scopes are wanted. Every helper appends to the one stream that dump owns, so the order
 * of calls is the order of the output.
 */
#include "parsers/java/SourceSymbolDump.h"

#include "parsers/java/JavaTokenTypes.hpp"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/TypeParameterInfo.h"

#include <algorithm>
#include <list>
#include <sstream>
#include <utility>

namespace talvor {

namespace {

void writeBits(std::ostringstream& out, const JavaModifiers& modifiers) {
    out << '[';
    // Empty until the first bit is out, so bits 0 and 3 give "[0 3]" and no bits give "[]".
    const char* separator = "";
    for (int bit : modifiers.bitsInDisplayOrder()) {
        out << separator << bit;
        separator = " ";
    }
    out << ']';
}

void writeExtent(std::ostringstream& out, const Extent* extent) {
    if (extent)
        out << " [" << extent->startLine << ':' << extent->startColumn << '-' << extent->endLine << ':'
            << extent->endColumn << ']';
}

// A member's extent only when it has one (a method with a body).
void writeMemberExtent(std::ostringstream& out, const LSymbol& symbol) {
    const Extent* extent = symbol.getExtent();
    // A start line of 0 counts as no extent, the same test writeScope makes for blocks;
    // writeExtent itself only checks for null.
    if (extent != nullptr && extent->startLine != 0)
        writeExtent(out, extent);
}

std::string binaryNameOf(const ClassInfo& cls) {
    return utf8OrEmpty(cls.getCachedBinaryName());
}

// What a statement is, read from the node it was made for.
const char* statementKind(const JavaStatement& statement) {
    // Without a node the only clue left is whether the statement is a block, which is then shown
    // as "try".
    const NodeRef& node = statement.getDeclaringNode();
    if (!node)
        return statement.isStatementBlock() ? "try" : "statement";
    switch (node->getType()) {
    case JavaTokenTypes::SLIST:
        return "block";
    case JavaTokenTypes::EXPR:
    case JavaTokenTypes::SPLIT_ERROR_EXPR:
        return "expression";
    case JavaTokenTypes::LABELED_STAT:
        return "labeled";
    case JavaTokenTypes::EMPTY_STAT:
        return "empty";
    case JavaTokenTypes::LITERAL_for: {
        // Both loop forms share one token type; only the type of the first child tells them apart.
        const NodeRef clause = node->getFirstChild();
        return clause && clause->getType() == JavaTokenTypes::FOR_EACH_CLAUSE ? "for-each" : "for";
    }
    default:
        // Null asks writeScope to print the node's own text. Statements without a node have
        // returned above, so writeScope can then read the node without a check.
        return nullptr;
    }
}

// Writes one statement, what its scope declares, then its child statements two columns deeper. At
// indent 6 the locals, local classes and children all start at column 8, so declarations line up
// with the nested statements that follow them.
void writeScope(std::ostringstream& out, const JavaStatement& statement, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const char* kind = statementKind(statement);
    out << pad << (kind != nullptr ? std::string(kind) : statement.getDeclaringNode()->getText());
    if (const auto* block = dynamic_cast<const JavaStatementBlock*>(&statement)) {
        if (block->extent.startLine != 0)
            writeExtent(out, &block->extent);
        out << " depth " << block->depth;
    }
    out << '\n';
    // A statement may have no scope tables; its children are still written.
    if (const StatementScopeTables* tables = statement.getScopeTables()) {
        for (int i = 0; i < tables->variables().size(); ++i) {
            const antlr_improved::RefCount<LSymbol> variable(tables->variables().at(i));
            if (variable)
                out << pad << "  local " << variable->getLine() << ':' << variable->getColumn() << ' '
                    << utf8OrEmpty(variable->getDeclarationText(LSymbol::kWithoutSemicolon)) << '\n';
        }
        for (int i = 0; i < tables->classes().size(); ++i) {
            const antlr_improved::RefCount<ClassInfo> local(tables->classes().at(i));
            if (local)
                out << pad << "  class " << binaryNameOf(*local) << '\n';
        }
    }
    std::vector<JavaStatement*> children;
    statement.collectChildren(children);
    for (const JavaStatement* child : children) {
        if (child != nullptr)
            writeScope(out, *child, indent + 2);
    }
}

void writeBody(std::ostringstream& out, const MethodInfo& method) {
    // A body that is missing or is not a JavaStatement fails the cast and adds nothing. The 6 sets
    // scopes two columns inside the member lines, which are indented by 4.
    if (const auto* body = dynamic_cast<const JavaStatement*>(method.body.get()))
        writeScope(out, *body, 6);
}

void writeMembers(std::ostringstream& out, const SymbolsTable& table, const char* label, bool withScopes) {
    // Tables keep hash order; declaration order reads better and does not depend on the hash.
    auto symbols = table.symbols();
    // Must come before the sort, whose comparison reads both symbols without a null check.
    std::erase_if(symbols, [](const auto& symbol) { return !symbol; });
    // Compares the line first and the column second, as numbers: 3:9 comes before 3:12, and both
    // before 10:1. Members at the same position keep the order the table gave them.
    std::stable_sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) {
        return std::pair(a->getLine(), a->getColumn()) < std::pair(b->getLine(), b->getColumn());
    });
    for (const auto& symbol : symbols) {
        out << "    " << label << ' ' << symbol->getLine() << ':' << symbol->getColumn() << ' '
            << utf8OrEmpty(symbol->getDeclarationText(LSymbol::kWithoutSemicolon));
        writeMemberExtent(out, *symbol);
        out << '\n';
        // Fields go through this loop too; they fail the cast and so never get a body.
        if (const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
            method != nullptr && withScopes)
            writeBody(out, *method);
    }
}

void writeInitializers(std::ostringstream& out, const ClassInfo& cls, bool withScopes) {
    // The list itself can be null, so this is asked before its size is read.
    if (cls.initializers.isNull())
        return;
    for (int i = 0; i < cls.initializers.size(); ++i) {
        const antlr_improved::RefCount<MethodInfo> method(cls.initializers.at(i));
        if (!method)
            continue;
        out << "    initializer " << utf8OrEmpty(method->name);
        writeMemberExtent(out, *method);
        out << '\n';
        if (withScopes)
            writeBody(out, *method);
    }
}

void writeType(std::ostringstream& out, const ClassInfo& cls, bool withScopes) {
    // Unpublished classes are led by their binary name, which is also what writeScope prints for a
    // local class, so the two places in the output can be matched.
    if (cls.unpublished)
        out << (cls.isAnonymous() ? "anonymous " : "local ") << binaryNameOf(cls) << ' ';
    out << SourceSymbolDump::kindName(cls) << ' ' << utf8OrEmpty(cls.qualifiedName.toString(false)) << ' '
        << cls.line << ':' << cls.column;
    writeExtent(out, cls.getExtent());
    out << '\n' << "  modifiers ";
    writeBits(out, cls.modifiers);
    out << ' ' << utf8OrEmpty(cls.modifiers.toString()) << '\n';
    if (cls.typeParameterCount() > 0) {
        out << "  type parameters";
        for (int i = 0; i < cls.typeParameterCount(); ++i) {
            // An entry of another type is left out, while the heading stays.
            if (const auto* parameter =
                    dynamic_cast<const TypeParameterInfo*>(cls.typeParameters().at(i).get()))
                out << ' ' << utf8OrEmpty(parameter->getDisplayName());
        }
        out << '\n';
    }
    if (!cls.superclassName.empty())
        out << "  extends " << utf8OrEmpty(cls.superclassName.toString(false)) << '\n';
    for (const QualifiedName& name : cls.interfaceNames)
        out << "  implements " << utf8OrEmpty(name.toString(false)) << '\n';
    writeMembers(out, cls.fieldTable, "field", withScopes);
    writeMembers(out, cls.methodTable, "method", withScopes);
    writeInitializers(out, cls, withScopes);
}

void writeErrors(std::ostringstream& out, const char* title, const std::list<ParseError>& errors) {
    // The title is written even for an empty list, so both sections appear in every dump.
    out << "-- " << title << '\n';
    for (const ParseError& error : errors)
        out << error.getLine() << ':' << error.getColumn() << ' ' << error.message << '\n';
}

} // namespace

const char* SourceSymbolDump::kindName(const ClassInfo& cls) {
    // The order decides when several bits are set: a type with both Annotation and Interface reads
    // as "annotation".
    if (cls.modifiers.test(JavaModifiers::Annotation))
        return "annotation";
    if (cls.modifiers.test(JavaModifiers::Interface))
        return "interface";
    if (cls.modifiers.test(JavaModifiers::Enum))
        return "enum";
    return "class";
}

std::string SourceSymbolDump::dump(const SourceFileInfo& file, bool withScopes) {
    std::ostringstream out;
    out << "package " << utf8OrEmpty(file.packageName.toString(false)) << '\n';
    for (const SourceFileInfo::ImportRef& import : file.importDeclarations)
        out << "import " << (import->isStatic() ? "static " : "") << utf8OrEmpty(import->getName()) << ' '
            << import->line << '\n';
    // Types come in the order the table yields them, unlike members, which writeMembers sorts.
    // Entries that are not classes are skipped.
    for (const auto& symbol : file.classes.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get()))
            writeType(out, *cls, withScopes);
    }
    for (const SourceFileInfo::ClassRef& cls : file.unpublishedClasses) {
        if (cls)
            writeType(out, *cls, withScopes);
    }
    writeErrors(out, "errors", file.errors);
    writeErrors(out, "expression errors", file.expressionErrors);
    return out.str();
}

} // namespace talvor
