// talvor-jsym [--tab N] [--summary] [--scopes] [--jdk HOME] FILE...: runs the Java parse driver over
// each file and prints its package, imports and every type with kind, modifier bits, position, extent,
// type parameters, supertypes and members, then the file's error lists as "line:column message".
// With --scopes every method and initializer is followed by its statement scope tree.
// With --summary only one line for all files: "files N, types T, members M, errors E".
// With --jdk the classes of that JDK become the bootstrap class path before the first parse, so
// imports resolve against them. With --sourcepath every .java file below those folders (":" between
// them) enters the model first, as a project's sources do, so that the files named see their classes.
// With --complete, each argument FILE:LINE:COLUMN (the caret just after a ".") gives the member list
// offered there, one name and declaration text per line; with --resolve, the symbol the name there
// denotes with its declaration (for a member, a tab and its declaring class), then the overloads or
// constructors it stands among ("  " first).
// The code-assistance engine's own answers, as an editor view would show them: --list gives the
// member list text as stored (after a ".", else what is visible there), one entry per line with its
// "?" image digit (the lists of several places apart by an empty line); --hover the hover tip; --calltip (at
// a call's name or its "(") the call-tip pages, one per line, the arrow characters shown as \001 and \002;
// --definition where go to definition lands: "project|archive|stub PATH LINE:COLUMN" (an archive entry as
// ARCHIVE!/ENTRY), or "none". Lines and columns count from 1. In a JSP page (".jsp") the requests answer in
// its scriptlets, expressions and declarations, as its editor does.
// --accessors FILE:CLASS.FIELD... prints the file as Generate Getters and Setters leaves it for that
// field; with --in-place the file is rewritten instead, so that the next field of it sees the accessors
// added before. --project FILE.cpj adds the project's source folders to the source path.
// --choose ENTRY/CLOSING@FILE:LINE:COLUMN... (the caret just after the typed part of a member's name)
// chooses the member-list entry named ENTRY ("name()": the entry of a call without arguments) as the
// Java view does when CLOSING closes the list (a fill-up character of " ([.>", or "enter"), the
// character typed too unless the entry took it; prints the file, or rewrites it with --in-place.
// --organize-imports FILE... prints each file as Edit > Organize Imports leaves it (the report lines to
// stderr), against the JDK of --jdk or else the first one found as the program finds it, the archives
// and class folders of --classpath (":" between them) and the source path; with --in-place each file
// is rewritten instead (only when its text changes).

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/JdkDiscovery.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "editors/assist/AccessorGenerator.h"
#include "editors/assist/BraceAutoIndenter.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/CompletionInsertion.h"
#include "editors/assist/DefinitionLocator.h"
#include "editors/assist/SourceFileDocument.h"
#include "editors/language/ImportEditPlan.h"
#include "editors/language/ImportRegionScanner.h"
#include "langservices/ExpressionEndScan.h"
#include "langservices/OrganizeImports.h"
#include "parsers/java/SourceSymbolDump.h"
#include "platform/SafeFileWrite.h"
#include "platform/SingleLock.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/PageJavaSource.h"
#include "sourcemodel/PageJavaText.h"
#include "sourcemodel/SourcePathModel.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/SymbolsLockState.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

struct Totals {
    long files = 0;
    long types = 0;
    long members = 0;
    long errors = 0;
};

// Parses the file from disk into `file`; a failure is reported and answers false.
bool parseInto(JavaSourceFile& file, const std::string& path, int tabWidth) {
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
    return true;
}

using FileRef = SourcePathModel::FileRef;

// The model of the file: the one the source path holds for it, else a new parse (with the
// project's index when there is one). Empty when the file cannot be parsed.
FileRef modelOf(const std::string& path, int tabWidth, PackageManager* manager,
                const SourcePathModel* sources) {
    if (sources != nullptr) {
        if (FileRef known = sources->find(path))
            return known;
    }
    // Counted: a member list at file level (an import) takes the file itself as its scope.
    FileRef file(new JavaSourceFile());
    file->setPackageManager(manager);
    if (!parseInto(*file, path, tabWidth))
        return FileRef();
    return file;
}

bool parseOne(const std::string& path, int tabWidth, bool summary, bool scopes, Totals& totals,
              PackageManager* manager, const SourcePathModel* sources) {
    const FileRef held = modelOf(path, tabWidth, manager, sources);
    if (!held)
        return false;
    JavaSourceFile& file = *held;
    ++totals.files;
    totals.errors += static_cast<long>(file.errors.size() + file.expressionErrors.size());
    for (const auto& symbol : file.classes.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get())) {
            ++totals.types;
            totals.members += cls->fieldTable.count() + cls->methodTable.count();
        }
    }
    if (!summary)
        std::cout << "== " << path << '\n' << SourceSymbolDump::dump(file, scopes);
    return true;
}

// One line of a member list: the name, a tab, the declaration text.
std::string describe(const LSymbol& symbol) {
    const String text = (symbol.getKind() & 4U) != 0 ? symbol.getQualifiedDeclarationText(false)
                                                     : symbol.getDeclarationText(LSymbol::kWithoutSemicolon);
    std::string line = utf8OrEmpty(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// For a member, a tab and the qualified name of the class that declares it: go to definition on
// an inherited member lands there.
std::string declaringClass(const LSymbol& symbol) {
    if ((symbol.getKind() & 4U) != 0)
        return "";
    const auto* cls = dynamic_cast<const ClassInfo*>(symbol.getClass());
    if (cls == nullptr || cls == &symbol)
        return "";
    const String name = cls->qualifiedName.toString(false);
    return name.isNull() ? "" : "\t" + name.toStdString();
}

// Splits FILE:LINE:COLUMN (from 1) and reads the file; false, with the reason on stderr, otherwise.
bool readPlace(const std::string& where, std::string& path, int& line, int& column, std::string& bytes) {
    const std::size_t second = where.rfind(':');
    const std::size_t first =
        second == std::string::npos || second == 0 ? std::string::npos : where.rfind(':', second - 1);
    line = 0;
    column = 0;
    try {
        if (first != std::string::npos) {
            line = std::stoi(where.substr(first + 1, second - first - 1));
            column = std::stoi(where.substr(second + 1));
        }
    } catch (const std::exception&) {
        line = 0;
    }
    if (first == std::string::npos || line < 1 || column < 1) {
        std::cerr << "talvor-jsym: " << where << ": expected FILE:LINE:COLUMN (from 1)\n";
        return false;
    }
    path = where.substr(0, first);
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-jsym: " << error << '\n';
        return false;
    }
    return true;
}

// --complete and --resolve on the engine's answers: the members listed after the "." with their
// declarations; the symbol the name denotes, then the candidates it was chosen among.
bool printSymbols(const std::string& where, bool complete, talvor::CodeAssistContext& context,
                  const MemoryTextModel& text, int line, int column) {
    using Kind = talvor::CodeAssistContext::Kind;
    if (complete) {
        context.run(Kind::kMemberList, false, text, 1, line - 1, column - 1, 0, false, true);
        if (context.getTypeSeparator() != '?') {
            std::cerr << "talvor-jsym: " << where << ": no member list here\n";
            return false;
        }
        for (const auto& symbol : context.getListSymbols()) {
            if (symbol)
                std::cout << utf8OrEmpty(symbol->name) << '\t' << describe(*symbol) << '\n';
        }
        return true;
    }
    context.run(Kind::kTip, false, text, 1, line - 1, column - 1, 0, false, false);
    const talvor::CodeAssistContext::SymbolRef symbol = context.getTipSymbol();
    if (!symbol) {
        std::cerr << "talvor-jsym: " << where << ": nothing resolves here\n";
        return false;
    }
    std::cout << describe(*symbol) << declaringClass(*symbol) << '\n';
    for (const auto& candidate : context.getTipCandidates()) {
        if (candidate)
            std::cout << "  " << describe(*candidate) << '\n';
    }
    return true;
}

// The arrow characters of call-tip pages as text.
std::string showArrows(const std::string& page) {
    std::string shown;
    for (char c : page) {
        if (c == '\001')
            shown += "\\001";
        else if (c == '\002')
            shown += "\\002";
        else
            shown += c;
    }
    return shown;
}

// Captures the symbol of a go-to-definition request.
class CapturedDefinition : public talvor::CodeAssistContext::DefinitionPort {
public:
    void recordNavigationPoint(int) override {}
    void gotoSymbolDefinition(const talvor::CodeAssistContext::SymbolRef& found) override { symbol = found; }
    talvor::CodeAssistContext::SymbolRef symbol;
};

// The place of the declaration and the position (from 1) of its name there: "KIND PATH LINE:COLUMN".
// `fileLine` maps a line of `model` (a page's Java) to the line of the file it came from.
std::string definitionOf(const talvor::CodeAssistContext::SymbolRef& symbol, const std::string& jdkHome,
                         int tabWidth, const talvor::SourceFileInfo* model = nullptr,
                         const std::function<int(int)>& fileLine = {}) {
    using talvor::DefinitionLocator;
    DefinitionLocator locator({}, jdkHome);
    DefinitionLocator::Place place;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        place = locator.locate(*symbol);
        if (place.kind == DefinitionLocator::Kind::Known) {
            const bool mapped = model != nullptr && fileLine && symbol->getSourceFile() == model;
            return "project " + place.path + " " +
                   std::to_string(mapped ? fileLine(symbol->getLine()) : symbol->getLine()) + ":" +
                   std::to_string(symbol->getColumn());
        }
    }
    if (!locator.readSource(place))
        return "none";
    const char* kind = place.kind == DefinitionLocator::Kind::Archive ? "archive" : "stub";
    // The text's own model, outside every package index: its classes never replace the database's.
    antlr_improved::RefCount<JavaSourceFile> opened(new JavaSourceFile());
    opened->setPath(String(place.path));
    std::istringstream in(place.text);
    opened->parseStream(in, place.path, tabWidth, nullptr, 0, 0);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const DefinitionLocator::SymbolRef found = DefinitionLocator::findInModel(*opened, *symbol);
    const std::string at = found ? std::to_string(found->getLine()) + ":" + std::to_string(found->getColumn())
                                 : std::string("-");
    return std::string(kind) + " " + place.path + " " + at;
}

// --choose on the member list at the place: the entry named `choice` ("NAME/CLOSING") chosen as the
// Java view chooses it.
bool chooseEntry(const std::string& where, const std::string& choice, talvor::CodeAssistContext& context,
                 MemoryTextModel& text, int caret, int wordStart, const std::string& path, bool inPlace) {
    const std::size_t slash = choice.rfind('/');
    const std::string name = choice.substr(0, slash);
    const std::string closingText = slash == std::string::npos ? std::string() : choice.substr(slash + 1);
    if (closingText != "enter" &&
        (closingText.size() != 1 || std::string(" ([.>").find(closingText) == std::string::npos)) {
        std::cerr << "talvor-jsym: " << where << ": expected ENTRY/CLOSING (one of \" ([.>\" or enter)\n";
        return false;
    }
    const char closing = closingText == "enter" ? '\n' : closingText[0];
    const bool call = name.ends_with("()");
    const std::string plain = call ? name.substr(0, name.size() - 2) : name;
    const std::vector<talvor::CodeCompletionSuggestion> suggestions = context.getSuggestions();
    const auto entry = std::find_if(suggestions.begin(), suggestions.end(), [&](const auto& one) {
        return talvor::CompletionInsertion::nameOf(one) == plain &&
               (!call || (one.insertText == name && one.callableWithoutArguments));
    });
    if (entry == suggestions.end()) {
        std::cerr << "talvor-jsym: " << where << ": no entry " << name << " in the member list\n";
        return false;
    }
    const talvor::CompletionInsertion::Edit edit =
        talvor::CompletionInsertion::choose(text, caret, wordStart, *entry, closing);
    talvor::CompletionInsertion::apply(text, edit);
    // The control types the character that closed the list unless the entry took it.
    if (closing != '\n' && !edit.consumed)
        text.insertText(edit.caret, std::string(1, closing));
    if (!inPlace) {
        std::cout << text.characters();
        return true;
    }
    std::string error;
    if (!platform::writeFileSafely(path, text.characters(), &error)) {
        std::cerr << "talvor-jsym: " << error << '\n';
        return false;
    }
    return true;
}

// Every request at FILE:LINE:COLUMN through the code-assistance engine (for --choose,
// ENTRY/CLOSING@FILE:LINE:COLUMN).
bool engineAt(std::string where, const std::string& request, int tabWidth, PackageManager* manager,
              const SourcePathModel* sources, const std::string& jdkHome, bool last, bool inPlace) {
    std::string choice;
    if (request == "--choose") {
        const std::size_t at = where.find('@');
        choice = at == std::string::npos ? std::string() : where.substr(0, at);
        where = at == std::string::npos ? where : where.substr(at + 1);
    }
    std::string path;
    int line = 0;
    int column = 0;
    std::string bytes;
    if (!readPlace(where, path, line, column, bytes))
        return false;
    const bool page = path.size() > 4 && path.compare(path.size() - 4, 4, ".jsp") == 0;
    if (page && request == "--choose") {
        std::cerr << "talvor-jsym: " << where << ": --choose takes Java files only\n";
        return false;
    }
    const std::string pageBytes = page ? bytes : std::string();
    if (page) {
        // A page's Java, as its editor asks: the place moves to the line of the Java text it is in.
        MemoryTextModel pageText(bytes);
        pageText.setTabWidth(tabWidth);
        if (line > pageText.lineCount()) {
            std::cerr << "talvor-jsym: " << where << ": the file has " << pageText.lineCount() << " lines\n";
            return false;
        }
        const talvor::PageJavaText java(bytes);
        const talvor::PageJavaText::Block block = java.blockAt(pageText.findColumn(line - 1, column - 1));
        if (block == talvor::PageJavaText::Block::None) {
            std::cerr << "talvor-jsym: " << where << ": not in the page's Java\n";
            return false;
        }
        line = java.javaLine(line - 1, block) + 1;
        bytes = java.java();
    }
    FileRef held;
    if (page) {
        antlr_improved::RefCount<talvor::PageJavaSource> model(new talvor::PageJavaSource());
        model->setPackageManager(manager);
        model->setPath(String(std::filesystem::absolute(path).string()));
        std::istringstream in(bytes);
        model->parseStream(in, path, tabWidth, nullptr, 0, 0);
        held = FileRef(model.get());
    } else {
        held = modelOf(path, tabWidth, manager, sources);
    }
    if (!held)
        return false;
    MemoryTextModel text(bytes);
    text.setTabWidth(tabWidth);
    if (line > text.lineCount()) {
        std::cerr << "talvor-jsym: " << where << ": the file has " << text.lineCount() << " lines\n";
        return false;
    }
    // The model holds this very text: tick 1, current.
    talvor::SourceFileDocument document(talvor::AssistDocument::FileRef(held.get()), 1);
    talvor::CodeAssistContext context(document, nullptr, nullptr);
    using Kind = talvor::CodeAssistContext::Kind;
    if (request == "--complete" || request == "--resolve")
        return printSymbols(where, request == "--complete", context, text, line, column);
    if (request == "--list" || request == "--choose") {
        // After a "." the members of the expression before it; elsewhere what is visible there.
        const int caret = text.findColumn(line - 1, column - 1);
        const int wordStart = talvor::ExpressionEndScan::identifierStart(text, caret);
        const int dot = wordStart - 1;
        const bool afterDot = dot >= 0 && text.charAt(dot) == '.';
        context.run(Kind::kMemberList, false, text, 1, line - 1, column - 1, 0, !afterDot, afterDot);
        if (context.getTypeSeparator() != '?') {
            std::cerr << "talvor-jsym: " << where << ": no member list here\n";
            return false;
        }
        if (request == "--choose")
            return chooseEntry(where, choice, context, text, caret, wordStart, path, inPlace);
        const std::string list = context.getCompletionText();
        std::cout << list << (list.empty() ? "" : "\n");
        // The lists of several places one after the other, an empty line between two.
        std::cout << (last ? "" : "\n");
        return true;
    }
    if (request == "--definition") {
        CapturedDefinition captured;
        context.setDefinitionPort(&captured);
        context.run(Kind::kDefinition, false, text, 1, line - 1, column - 1, 0, false, false);
        std::function<int(int)> pageLine;
        if (page) {
            const talvor::PageJavaText java(pageBytes);
            pageLine = [java](int javaLine) { return java.pageLine(javaLine - 1) + 1; };
        }
        std::cout << (captured.symbol ? definitionOf(captured.symbol, jdkHome, tabWidth, held.get(), pageLine)
                                      : std::string("none"))
                  << '\n';
        return true;
    }
    const bool callTip = request == "--calltip";
    context.run(Kind::kTip, false, text, 1, line - 1, column - 1, callTip ? 1 : 0, false, false);
    if (!callTip) {
        std::cout << context.getTipText() << '\n';
        return true;
    }
    context.splitCallTipPages();
    const std::vector<std::string> pages = context.getCallTipPages();
    if (pages.empty()) {
        std::cout << showArrows(context.getTipText()) << '\n';
        return true;
    }
    for (const std::string& page : pages)
        std::cout << showArrows(page) << '\n';
    return true;
}

// Project files are read without a person: questions answered No, messages to stderr.
class NoQuestions : public talvor::UserPrompter {
public:
    talvor::PromptAnswer ask(const std::string& message, talvor::PromptButtons, talvor::PromptIcon) override {
        std::cerr << "talvor-jsym: " << message << " (answered No)\n";
        return talvor::PromptAnswer::No;
    }
    talvor::PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&,
                                               talvor::PromptIcon) override {
        std::cerr << "talvor-jsym: " << message << " (answered No)\n";
        return {talvor::PromptAnswer::No, false};
    }
    std::optional<std::string> chooseSavePath(const talvor::SaveDialogRequest&) override {
        return std::nullopt;
    }
    void inform(const std::string& message, talvor::PromptIcon) override {
        std::cerr << "talvor-jsym: " << message << '\n';
    }
};

// --accessors FILE:CLASS.FIELD: the file's text with the getter and setter of the field added, as
// Generate Getters and Setters leaves it in the editor (indented by 4 spaces). A nested class is
// named through its outer ones ("Outer.Inner.field"). A file in `rewritten` (written back by an
// earlier field) is parsed again: the source path's model holds its text as it was.
bool accessorsFor(const std::string& where, int tabWidth, PackageManager* manager,
                  const SourcePathModel* sources, bool inPlace, std::set<std::string>& rewritten) {
    const std::size_t colon = where.rfind(':');
    const std::size_t dot = where.rfind('.');
    if (colon == std::string::npos || dot == std::string::npos || dot < colon + 2 ||
        dot + 1 == where.size()) {
        std::cerr << "talvor-jsym: " << where << ": expected FILE:CLASS.FIELD\n";
        return false;
    }
    const std::string path = where.substr(0, colon);
    const std::string className = where.substr(colon + 1, dot - colon - 1);
    const std::string fieldName = where.substr(dot + 1);
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-jsym: " << error << '\n';
        return false;
    }
    const FileRef held = modelOf(path, tabWidth, manager, rewritten.count(path) != 0 ? nullptr : sources);
    if (!held)
        return false;
    MemoryTextModel text(bytes);
    text.setTabWidth(tabWidth);
    std::optional<talvor::AccessorGenerator::EditPlan> plan;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        ClassInfo* cls = nullptr;
        std::istringstream names(className);
        for (std::string name; std::getline(names, name, '.');) {
            const SymbolsTable& table = cls == nullptr ? held->classes : cls->nestedClassTable;
            cls = dynamic_cast<ClassInfo*>(table.find(SymbolsTable::Key{String(name), nullptr, 0}).get());
            if (cls == nullptr)
                break;
        }
        if (cls == nullptr) {
            std::cerr << "talvor-jsym: " << path << ": no class " << className << '\n';
            return false;
        }
        auto* field = dynamic_cast<FieldInfo*>(
            cls->fieldTable.find(SymbolsTable::Key{String(fieldName), nullptr, 0}).get());
        if (field == nullptr) {
            std::cerr << "talvor-jsym: " << path << ": " << className << " has no field " << fieldName
                      << '\n';
            return false;
        }
        plan = talvor::AccessorGenerator::plan(*cls, *field, talvor::AccessorGenerator::lineEndOf(text),
                                               talvor::AccessorGenerator::bracesOnOwnLine(text));
    }
    if (!plan || (!plan->getter && !plan->setter)) {
        std::cerr
            << "talvor-jsym: " << where
            << ": no accessors to add (the field is not private, or is static or final, or both exist)\n";
        return false;
    }
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    FoldData folds;
    const auto restyle = [&] { styler.style(text, folds, 0, text.length()); };
    restyle();
    talvor::BraceAutoIndenter indenter(text, talvor::BraceAutoIndenter::javaProfile(), 4, false, &folds);
    if (!talvor::AccessorGenerator::apply(*plan, text, false, indenter, restyle)) {
        std::cerr << "talvor-jsym: " << where << ": the accessors could not be inserted\n";
        return false;
    }
    if (!inPlace) {
        std::cout << text.characters();
        return true;
    }
    if (!platform::writeFileSafely(path, text.characters(), &error)) {
        std::cerr << "talvor-jsym: " << path << ": " << error << '\n';
        return false;
    }
    rewritten.insert(path);
    return true;
}

// --organize-imports: the file as the command leaves it in the editor, printed or written back.
bool organizeImportsOf(const std::string& path, int tabWidth, PackageManager& manager,
                       const SourcePathModel* sources, bool inPlace) {
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-jsym: " << error << '\n';
        return false;
    }
    // The source path's model of the file when it has one (parsed from this text), as a project's.
    const FileRef held = modelOf(path, tabWidth, &manager, sources);
    if (!held)
        return false;
    std::string imports;
    int flags = 0;
    std::vector<std::string> kept;
    talvor::ImportEditPlan::Names names;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        talvor::OrganizeImports organize(*held, manager);
        flags = organize.organize(bytes, imports);
        kept = organize.keptImports();
        names = {organize.missingNames(), organize.duplicatedNames(), organize.unboundMembers(),
                 organize.firstSyntaxErrorLine(), organize.firstSyntaxErrorText()};
    }
    MemoryTextModel text(bytes);
    text.setTabWidth(tabWidth);
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    FoldData folds;
    styler.style(text, folds, 0, text.length());
    const talvor::ImportRegion region = talvor::ImportRegionScanner::scan(text);
    const talvor::ImportEditPlan plan = talvor::ImportEditPlan::make(
        text, region, imports, flags, kept, talvor::ImportEditPlan::lineEndOf(text.characters()), names);
    plan.apply(text);
    for (const std::string& line : plan.report())
        std::cerr << path << ": >" << line << '\n';
    if (!inPlace) {
        std::cout << text.characters();
        return true;
    }
    if (text.characters() == bytes)
        return true;
    if (!platform::writeFileSafely(path, text.characters(), &error)) {
        std::cerr << "talvor-jsym: " << path << ": " << error << '\n';
        return false;
    }
    return true;
}

// The source folders of a project file, ":" between them, for the source path.
std::optional<std::string> projectSourcePath(const std::string& path) {
    talvor::ProfileRegistry profiles;
    NoQuestions prompter;
    talvor::ProjectServices services(profiles, prompter);
    const std::unique_ptr<talvor::AdmProject> project = talvor::openProjectFile(path, services);
    if (!project) {
        std::cerr << "talvor-jsym: " << path << ": not a readable project file\n";
        return std::nullopt;
    }
    std::string folders;
    for (const auto& root : project->getSourceRoots())
        folders += (folders.empty() ? "" : ":") + root->getPath();
    if (folders.empty()) {
        std::cerr << "talvor-jsym: " << path << ": the project has no source folder\n";
        return std::nullopt;
    }
    return folders;
}

int usage() {
    std::cerr
        << "usage: talvor-jsym [--tab N] [--summary] [--scopes] [--jdk HOME] [--sourcepath DIR[:DIR...]] "
           "FILE...\n"
           "       talvor-jsym [--tab N] [--jdk HOME] [--sourcepath DIR[:DIR...]] --complete|--resolve "
           "FILE:LINE:COLUMN...\n"
           "       talvor-jsym [--tab N] [--jdk HOME] [--sourcepath DIR[:DIR...]] "
           "--list|--hover|--calltip|--definition "
           "FILE:LINE:COLUMN...\n"
           "       talvor-jsym [--tab N] [--jdk HOME] [--sourcepath DIR[:DIR...]] --choose [--in-place] "
           "ENTRY/CLOSING@FILE:LINE:COLUMN...\n"
           "       talvor-jsym [--tab N] [--jdk HOME] [--sourcepath DIR[:DIR...]] --accessors [--in-place] "
           "FILE:CLASS.FIELD...\n"
           "       talvor-jsym [--tab N] [--jdk HOME] [--classpath PATH[:PATH...]] [--sourcepath "
           "DIR[:DIR...]] "
           "--organize-imports [--in-place] FILE...\n"
           "       (--project FILE.cpj adds the project's source folders to the source path)\n";
    return 2;
}

// Loads the JDK's class archives as the bootstrap class path and waits for the load.
bool loadJdk(const std::string& home) {
    const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(home);
    if (!layout || layout->classArchives.empty()) {
        std::cerr << "talvor-jsym: " << home << ": not a JDK home with class archives\n";
        return false;
    }
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());
    BootstrapLoader::global().setBootstrapClassPath(paths);
    if (!PackageManager::core().waitForThreads(kBootstrapLoadTimeoutMs)) {
        std::cerr << "talvor-jsym: " << home << ": the bootstrap classes did not load in time\n";
        return false;
    }
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || !PackageManager::core().findPackage(String("java.lang"))) {
        std::cerr << "talvor-jsym: " << home << ": no java.lang among the bootstrap classes\n";
        return false;
    }
    std::cerr << "talvor-jsym: bootstrap classes from " << layout->classArchives.size() << " archives of "
              << home << '\n';
    return true;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary", "--scopes", "--complete", "--resolve", "--list", "--hover",
                             "--calltip", "--definition", "--choose", "--accessors", "--organize-imports",
                             "--in-place"},
                            {"--tab", "--jdk", "--sourcepath", "--project", "--classpath"});
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();
    const bool summary = arguments.has("--summary");
    const bool organizing = arguments.has("--organize-imports");
    std::optional<std::string> jdkHome = arguments.value("--jdk");
    if (organizing && !jdkHome) {
        // As the program does on a first start: the first JDK of the machine.
        if (const std::optional<talvor::JdkLayout> first = talvor::findFirstJdk())
            jdkHome = first->home;
    }
    const std::optional<std::string> classPath = arguments.value("--classpath");
    std::optional<std::string> sourcePath = arguments.value("--sourcepath");
    if (const std::optional<std::string> projectFile = arguments.value("--project")) {
        const std::optional<std::string> folders = projectSourcePath(*projectFile);
        if (!folders)
            return 1;
        sourcePath = sourcePath ? *sourcePath + ":" + *folders : *folders;
    }
    if (jdkHome && !loadJdk(*jdkHome)) {
        shutdownPackageIndex(kBootstrapLoadTimeoutMs);
        return 1;
    }
    // A project's index over the bootstrap classes and the source path, so that the file's imports
    // and the names of the other sources resolve.
    std::optional<PackageManager> project;
    if (jdkHome || sourcePath || classPath || organizing) {
        project.emplace();
        // Without a JDK the project holds no core packages to wait for.
        if (!jdkHome)
            project->getCorePackagesReady().set();
    }
    if (classPath) {
        PathList paths;
        for (const std::string& entry : SourcePathModel::splitList(*classPath))
            paths.push_back(String(std::filesystem::absolute(entry).string()).value());
        project->setClasspath(paths, 0);
        if (!project->waitForThreads(kBootstrapLoadTimeoutMs)) {
            std::cerr << "talvor-jsym: the class path did not load in time\n";
            shutdownPackageIndex(kBootstrapLoadTimeoutMs);
            return 1;
        }
    }
    std::optional<SourcePathModel> sources;
    bool done = true;
    if (sourcePath) {
        sources.emplace(*project);
        std::string error;
        done = sources->load(SourcePathModel::splitList(*sourcePath), *tabWidth, error,
                             [](const std::string& path, const std::string& message) {
                                 std::cerr << "talvor-jsym: " << path << ": " << message << '\n';
                             });
        if (!done)
            std::cerr << "talvor-jsym: " << error << '\n';
    }
    PackageManager* manager = project ? &*project : nullptr;
    std::string engineRequest;
    for (const char* request :
         {"--complete", "--resolve", "--list", "--hover", "--calltip", "--definition", "--choose"}) {
        if (arguments.has(request))
            engineRequest = request;
    }
    if (done && organizing) {
        for (const std::string& path : arguments.files())
            done = organizeImportsOf(path, *tabWidth, *project, sources ? &*sources : nullptr,
                                     arguments.has("--in-place")) &&
                   done;
    } else if (done && arguments.has("--accessors")) {
        std::set<std::string> rewritten;
        for (const std::string& where : arguments.files())
            done = accessorsFor(where, *tabWidth, manager, sources ? &*sources : nullptr,
                                arguments.has("--in-place"), rewritten) &&
                   done;
    } else if (done && !engineRequest.empty()) {
        for (std::size_t i = 0; i < arguments.files().size(); ++i)
            done = engineAt(arguments.files()[i], engineRequest, *tabWidth, manager,
                            sources ? &*sources : nullptr, jdkHome.value_or(""),
                            i + 1 == arguments.files().size(), arguments.has("--in-place")) &&
                   done;
    } else if (done) {
        Totals totals;
        for (const std::string& path : arguments.files())
            done = parseOne(path, *tabWidth, summary, arguments.has("--scopes"), totals, manager,
                            sources ? &*sources : nullptr) &&
                   done;
        if (summary) {
            std::cout << "files " << totals.files << ", types " << totals.types << ", members "
                      << totals.members << ", errors " << totals.errors << '\n';
        }
    }
    sources.reset();
    project.reset();
    if (jdkHome || classPath)
        shutdownPackageIndex(kBootstrapLoadTimeoutMs);
    return done ? 0 : 1;
}
