// talvor-jsym [--tab N] [--summary] FILE...: runs the Java parse driver over each file and prints
// its package, imports and every type with kind, modifiers, type parameters, supertypes and
// members (declaration texts), then the file's error lists as "line:column message".
// With --summary only one line for all files: "files N, types T, members M, errors E".

#include "parsers/java/JavaSourceFile.h"
#include "symbols/ClassInfo.h"
#include "symbols/TypeParameterInfo.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Totals {
    long files = 0;
    long types = 0;
    long members = 0;
    long errors = 0;
};

std::string text(const String& value) {
    return value.isNull() ? std::string() : value.toStdString();
}

const char* kindName(const ClassInfo& cls) {
    if (cls.modifiers.test(JavaModifiers::Annotation))
        return "annotation";
    if (cls.modifiers.test(JavaModifiers::Interface))
        return "interface";
    if (cls.modifiers.test(JavaModifiers::Enum))
        return "enum";
    return "class";
}

void printMembers(const SymbolsTable& table, const char* label, Totals& totals) {
    for (const auto& symbol : table.symbols()) {
        if (!symbol)
            continue;
        ++totals.members;
        std::cout << "    " << label << ' ' << text(symbol->getDeclarationText(LSymbol::kWithoutSemicolon)) << '\n';
    }
}

void printType(const ClassInfo& cls, Totals& totals) {
    ++totals.types;
    std::cout << kindName(cls) << ' ' << text(cls.qualifiedName.toString(false)) << " line " << cls.line << '\n';
    std::cout << "  modifiers: " << text(cls.modifiers.toString()) << '\n';
    if (cls.typeParameters.size() > 0) {
        std::cout << "  type parameters:";
        for (int i = 0; i < cls.typeParameters.size(); ++i) {
            if (const auto* parameter = dynamic_cast<const TypeParameterInfo*>(cls.typeParameters.at(i).get()))
                std::cout << ' ' << text(parameter->getDisplayName());
        }
        std::cout << '\n';
    }
    if (!cls.superclassName.empty())
        std::cout << "  extends " << text(cls.superclassName.toString(false)) << '\n';
    for (const QualifiedName& name : cls.interfaceNames)
        std::cout << "  implements " << text(name.toString(false)) << '\n';
    std::cout << "  members:\n";
    printMembers(cls.fieldTable, "field", totals);
    printMembers(cls.methodTable, "method", totals);
}

void printErrors(const char* title, const std::list<ParseError>& errors) {
    std::cout << "-- " << title << '\n';
    for (const ParseError& error : errors)
        std::cout << error.getLine() << ':' << error.getColumn() << ' ' << error.message << '\n';
}

bool parseOne(const std::string& path, int tabWidth, bool summary, Totals& totals) {
    JavaSourceFile file;
    file.setPath(String(std::filesystem::absolute(path).string()));
    try {
        file.parseFile(tabWidth, nullptr, 0);
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-jsym: " << path << ": " << e.toString() << '\n';
        return false;
    } catch (const std::exception& e) {
        std::cerr << "talvor-jsym: " << path << ": " << e.what() << '\n';
        return false;
    }
    ++totals.files;
    totals.errors += static_cast<long>(file.errors.size() + file.expressionErrors.size());
    if (summary) {
        for (const auto& symbol : file.classes.symbols()) {
            if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get())) {
                ++totals.types;
                totals.members += cls->fieldTable.count() + cls->methodTable.count();
            }
        }
        return true;
    }
    std::cout << "== " << path << '\n';
    std::cout << "package " << text(file.packageName.toString(false)) << '\n';
    for (const SourceFileInfo::Import& import : file.importDeclarations)
        std::cout << "import " << (import.isStatic ? "static " : "") << text(import.name.toString(false)) << '\n';
    for (const auto& symbol : file.classes.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get()))
            printType(*cls, totals);
    }
    printErrors("errors", file.errors);
    printErrors("expression errors", file.expressionErrors);
    return true;
}

int usage() {
    std::cerr << "usage: talvor-jsym [--tab N] [--summary] FILE...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary"}, {"--tab"});
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();
    const bool summary = arguments.has("--summary");
    Totals totals;
    bool allParsed = true;
    for (const std::string& path : arguments.files())
        allParsed = parseOne(path, *tabWidth, summary, totals) && allParsed;
    if (summary) {
        std::cout << "files " << totals.files << ", types " << totals.types << ", members " << totals.members
                  << ", errors " << totals.errors << '\n';
    }
    return allParsed ? 0 : 1;
}
