#include "parsers/java/SourceSymbolDump.h"

#include "symbols/ClassInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/TypeParameterInfo.h"

#include <algorithm>
#include <list>
#include <utility>
#include <sstream>

namespace {

std::string text(const String& value) {
    return value.isNull() ? std::string() : value.toStdString();
}

void writeBits(std::ostringstream& out, const JavaModifiers& modifiers) {
    out << '[';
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

void writeMembers(std::ostringstream& out, const SymbolsTable& table, const char* label) {
    // Tables keep hash order; declaration order reads better and does not depend on the hash.
    auto symbols = table.symbols();
    std::erase_if(symbols, [](const auto& symbol) { return !symbol; });
    std::stable_sort(symbols.begin(), symbols.end(), [](const auto& a, const auto& b) {
        return std::pair(a->getLine(), a->getColumn()) < std::pair(b->getLine(), b->getColumn());
    });
    for (const auto& symbol : symbols) {
        out << "    " << label << ' ' << symbol->getLine() << ':' << symbol->getColumn() << ' '
            << text(symbol->getDeclarationText(LSymbol::kWithoutSemicolon)) << '\n';
    }
}

void writeType(std::ostringstream& out, const ClassInfo& cls) {
    out << SourceSymbolDump::kindName(cls) << ' ' << text(cls.qualifiedName.toString(false)) << ' ' << cls.line << ':'
        << cls.column;
    writeExtent(out, cls.getExtent());
    out << '\n' << "  modifiers ";
    writeBits(out, cls.modifiers);
    out << ' ' << text(cls.modifiers.toString()) << '\n';
    if (cls.typeParameters.size() > 0) {
        out << "  type parameters";
        for (int i = 0; i < cls.typeParameters.size(); ++i) {
            if (const auto* parameter = dynamic_cast<const TypeParameterInfo*>(cls.typeParameters.at(i).get()))
                out << ' ' << text(parameter->getDisplayName());
        }
        out << '\n';
    }
    if (!cls.superclassName.empty())
        out << "  extends " << text(cls.superclassName.toString(false)) << '\n';
    for (const QualifiedName& name : cls.interfaceNames)
        out << "  implements " << text(name.toString(false)) << '\n';
    writeMembers(out, cls.fieldTable, "field");
    writeMembers(out, cls.methodTable, "method");
}

void writeErrors(std::ostringstream& out, const char* title, const std::list<ParseError>& errors) {
    out << "-- " << title << '\n';
    for (const ParseError& error : errors)
        out << error.getLine() << ':' << error.getColumn() << ' ' << error.message << '\n';
}

} // namespace

const char* SourceSymbolDump::kindName(const ClassInfo& cls) {
    if (cls.modifiers.test(JavaModifiers::Annotation))
        return "annotation";
    if (cls.modifiers.test(JavaModifiers::Interface))
        return "interface";
    if (cls.modifiers.test(JavaModifiers::Enum))
        return "enum";
    return "class";
}

std::string SourceSymbolDump::dump(const SourceFileInfo& file) {
    std::ostringstream out;
    out << "package " << text(file.packageName.toString(false)) << '\n';
    for (const SourceFileInfo::Import& import : file.importDeclarations)
        out << "import " << (import.isStatic ? "static " : "") << text(import.name.toString(false)) << ' '
            << import.line << '\n';
    for (const auto& symbol : file.classes.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get()))
            writeType(out, *cls);
    }
    writeErrors(out, "errors", file.errors);
    writeErrors(out, "expression errors", file.expressionErrors);
    return out.str();
}
