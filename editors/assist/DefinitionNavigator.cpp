/*
 * Carries out a jump to a declaration: the place is located under the symbols lock, its text is
 * opened through the document registry, and the declared name is selected in the editor.
 * gotoSymbolDefinition drives these steps and leaves the opened document and its place kind for
 * opened() and openedKind(). Only a Known place relies on the symbol's own line and column; for
 * the other kinds the opened text is parsed again and the declaration is searched in that model.
 * The lock covers the locating and the searching, not the opening in between.
 */
#include "editors/assist/DefinitionNavigator.h"

#include "langservices/ExpressionEndScan.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"

#include <sstream>
#include <utility>

namespace talvor {

DefinitionNavigator::DefinitionNavigator(OpenDocumentRegistry& documents, DefinitionLocator& locator,
                                         std::string fromPath, int tabWidth, NavigationPort* history)
    : documents_(documents), locator_(locator), fromPath_(std::move(fromPath)), tabWidth_(tabWidth),
      history_(history) {}

void DefinitionNavigator::recordNavigationPoint(int line) {
    if (history_ != nullptr)
        history_->addNavigationEntry(fromPath_, line);
}

int DefinitionNavigator::identifierEnd(const TextModel& text, int start) {
    int end = start;
    while (end < text.length() && ExpressionEndScan::isIdentifierChar(text.charAt(end)))
        ++end;
    return end;
}

DefinitionNavigator::DocumentId DefinitionNavigator::open(DefinitionLocator::Place& place) {
    using Kind = DefinitionLocator::Kind;
    switch (place.kind) {
    case Kind::Known:
    case Kind::Project: {
        std::string project;
        if (place.item != nullptr && place.item->getProject() != nullptr)
            project = place.item->getProject()->getName();
        return documents_.open(place.path, project, place.item);
    }
    case Kind::Archive: {
        if (!locator_.readSource(place))
            return 0;
        if (place.kind == Kind::Archive) {
            if (const DocumentId id = documents_.openArchiveEntry(place.archive, place.entry))
                return id;
            if (place.stubText.empty())
                return 0;
            // The caller reads place.kind after open returns, so the change here makes
            // openedKind() report the stub that is really shown.
            place.kind = Kind::Stub;
            place.text = std::move(place.stubText);
        }
        // readSource turned an unreadable entry into its stub.
        return documents_.openFromMemory(place.text, place.path);
    }
    case Kind::Stub:
        return documents_.openFromMemory(place.text, place.path);
    case Kind::None:
        break;
    }
    return 0;
}

void DefinitionNavigator::gotoSymbolDefinition(const CodeAssistContext::SymbolRef& symbol) {
    // Cleared first, so that a request that opens nothing leaves 0 and None, not the result of the
    // one before.
    opened_ = 0;
    kind_ = DefinitionLocator::Kind::None;
    if (!symbol)
        return;
    DefinitionLocator::Place place;
    int knownLine = 0;
    int knownColumn = 0;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        place = locator_.locate(*symbol);
        // The position is read under the same lock as the lookup, so both belong to one state of
        // the symbol model.
        knownLine = symbol->getLine();
        knownColumn = symbol->getColumn();
        // A declaration of a page's code: on the page's line its Java came from, same column.
        if (place.kind == DefinitionLocator::Kind::Known && linesOf_ != nullptr && fileLine_ &&
            symbol->getSourceFile() == linesOf_)
            knownLine = fileLine_(knownLine);
    }
    // The lock is let go while the document opens: opening may parse and ask the user.
    const DocumentId id = open(place);
    if (id == 0)
        return;
    opened_ = id;
    kind_ = place.kind;
    // A line of 0 makes selectDeclaration parse the text to find the position. A Known place that
    // fileLine_ maps to 0 or less goes the same way.
    selectDeclaration(id, *symbol, place.kind == DefinitionLocator::Kind::Known ? knownLine : 0, knownColumn);
}

void DefinitionNavigator::selectDeclaration(DocumentId document, const LSymbol& symbol, int knownLine,
                                            int knownColumn) {
    OpenEditor* editor = documents_.editor(document);
    if (editor == nullptr)
        return;
    const TextModel& text = editor->document().text();
    int line = knownLine;
    int column = knownColumn;
    if (line <= 0) {
        // The text's own model, outside every package index: its classes never replace the
        // database's (an archive's or a stub's), and a project file's own model stays the editor's.
        antlr_improved::RefCount<JavaSourceFile> parsed(new JavaSourceFile());
        parsed->setPath(String(editor->document().path()));
        std::istringstream in{std::string(text.characters())};
        parsed->parseStream(in, editor->document().path(), tabWidth_, nullptr, 0, 0);
        // Taken only after the parse, so that other users of the symbols wait for the search
        // alone.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        const DefinitionLocator::SymbolRef found = DefinitionLocator::findInModel(*parsed, symbol);
        if (!found)
            return;
        line = found->getLine();
        column = found->getColumn();
    }
    // A line from a model can lie past the end of the text shown, for instance when the text has
    // become shorter since; nothing is selected then.
    if (line < 1 || line > text.lineCount())
        return;
    const int start = text.findColumn(line - 1, column - 1);
    editor->selectRange(start, identifierEnd(text, start));
}

} // namespace talvor
