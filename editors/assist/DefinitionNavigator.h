#pragma once

#include "editors/NavigationPort.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/DefinitionLocator.h"

#include <functional>
#include <string>

namespace talvor {

// Go to definition as a view carries it out: records the place left in the navigation history,
// opens the declaring text (a project file, the JDK archive's entry as "ARCHIVE!/ENTRY", or a stub
// from memory) through the open documents and selects the declared name there. UI thread only; the
// context calls it with no lock held.
class DefinitionNavigator : public CodeAssistContext::DefinitionPort {
public:
    using DocumentId = DocumentHost::DocumentId;

    // `fromPath`: the document the request comes from; `history` may be null.
    DefinitionNavigator(OpenDocumentRegistry& documents, DefinitionLocator& locator, std::string fromPath,
                        int tabWidth, NavigationPort* history);

    void recordNavigationPoint(int line) override;
    void gotoSymbolDefinition(const CodeAssistContext::SymbolRef& symbol) override;

    // The declarations of `model` stand in its file on other lines than the model's (a page's Java):
    // `line` gives the file's line (from 1) of a model line (from 1), 0 or less for none.
    void setModelLines(const SourceFileInfo* model, std::function<int(int)> line) {
        linesOf_ = model;
        fileLine_ = std::move(line);
    }

    // The document opened by the last request (0: none) and the place kind it came from.
    DocumentId opened() const { return opened_; }
    DefinitionLocator::Kind openedKind() const { return kind_; }

    // The span of the identifier that starts at `start` in `text` (its end; `start` when none does).
    static int identifierEnd(const TextModel& text, int start);

private:
    // Opens the place's text; a JDK entry that cannot be opened falls back to its stub.
    DocumentId open(DefinitionLocator::Place& place);
    // Selects the declaration of `symbol` in the opened document: found in a model parsed from the
    // document's own text (a known model's position otherwise).
    void selectDeclaration(DocumentId document, const LSymbol& symbol, int knownLine, int knownColumn);

    OpenDocumentRegistry& documents_;
    DefinitionLocator& locator_;
    std::string fromPath_;
    int tabWidth_;
    NavigationPort* history_;
    const SourceFileInfo* linesOf_ = nullptr;
    std::function<int(int)> fileLine_;
    DocumentId opened_ = 0;
    DefinitionLocator::Kind kind_ = DefinitionLocator::Kind::None;
};

} // namespace talvor
