/*
 * Shows a class tree or a tag tree for the editor in front and carries actions in the trees back
 * to that editor. Idle events notice a change of active document and lead to showDocument, which
 * picks the page by the type of the source model. A timer reparses Java text once it has rested,
 * and symbolPass_ then brings the tree up to date. The shared state is shown_, the document
 * followed, mode_, the view in use, and parsedChange_, the stamp of the last edit handled. In a
 * package pane none of this following runs, and showPackage fills the class view instead.
 */
#include "panes/wx/PanOutlines.h"

#include "classpath/PackageManager.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/TagHighlighter.h"
#include "editors/assist/AccessorGenerator.h"
#include "editors/assist/DefinitionLocator.h"
#include "editors/assist/DefinitionNavigator.h"
#include "platform/Clock.h"
#include "platform/SingleLock.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectServices.h"
#include "project/workspace/AdmWorkspace.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/CommonInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/SymbolsLockState.h"

#include <sstream>

namespace talvor {

namespace {

// How often the shown editor is looked at, and how long its text rests before it is parsed.
constexpr int kFollowPeriodMs = 250;
// With a look every 250 ms, a parse starts between 600 and roughly 850 ms after the last edit, and
// each further edit starts the wait again.
constexpr std::uint64_t kQuietMs = 600;

} // namespace

PanOutlines::PanOutlines(wxWindow* parent, DocumentHost* documents, bool inPackagePane, wxWindowID id)
    : wxSimplebook(parent, id), documents_(documents), following_(documents != nullptr && !inPackagePane) {
    classView_ = new PanClassView(this, inPackagePane);
    tagView_ = new PanTagView(this);
    // kClassMode and kTagMode are used as page indexes, so the pages have to be added in this
    // order.
    AddPage(classView_, "Class View");
    AddPage(tagView_, "Tag View");
    SetSelection(kTagMode);
    PanClassView::Actions actions;
    actions.gotoDefinition = [this](LSymbol& symbol) { gotoDefinition(symbol); };
    actions.foldDefinition = [this](LSymbol& method, bool collapse) { foldDefinition(method, collapse); };
    actions.focusStep = [this] { focusStep(); };
    actions.generateAccessors = [this](LSymbol& field, ClassInfo& owner) { generateAccessors(field, owner); };
    classView_->setActions(std::move(actions));
    tagView_->setJump([this](int line, int column) { jumpTo(line, column); });
    // Idle and timer handlers exist only when there is a document host and this is not the package
    // pane.
    if (following_) {
        Bind(wxEVT_IDLE, &PanOutlines::onIdle, this);
        followTimer_.SetOwner(this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { followEdits(); });
        followTimer_.Start(kFollowPeriodMs);
    }
}

// The symbol pass runs only after a parse that took place and succeeded, so a tick without a
// finished edit costs little.
void PanOutlines::followEdits() {
    if (parseShownText(true) && symbolPass_)
        symbolPass_();
}

// Parses the shown editor's Java text into its model and returns true only if that was done. False
// covers everything else: no editor, a model that is not Java, packages not loaded, nothing new,
// text not yet at rest, or a failed parse. With afterRest false the wait for rest is left out.
bool PanOutlines::parseShownText(bool afterRest) {
    auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
    if (registry == nullptr || shown_ == 0)
        return false;
    OpenEditor* editor = registry->editor(shown_);
    AdmFile* item = registry->item(shown_);
    SourceFileInfo* model = item != nullptr ? item->getSourceModel().get() : nullptr;
    auto* java = dynamic_cast<JavaSourceFile*>(model);
    if (editor == nullptr || java == nullptr)
        return false;
    // The parse waits for the runtime's packages: on this thread it waits for nothing, it tries
    // again once they are there.
    if (PackageManager* packages = java->getPackageManager();
        packages != nullptr && !packages->getCorePackagesReady().isSet()) {
        // parsedChange_ is left alone on this path, so the next tick finds the edit still
        // unhandled.
        packages->startLoading();
        return false;
    }
    const std::uint64_t changed = editor->document().changedAtMs();
    // An edit stamped 10000 is passed over until the clock reads 10600. Once parsed, its stamp
    // equals parsedChange_, and later ticks stop here until the text changes again.
    if (changed == parsedChange_ || (afterRest && platform::monotonicMilliseconds() < changed + kQuietMs))
        return false;
    // Noted before the parse, so a text the parser throws on is not tried again at every tick,
    // only after another edit.
    parsedChange_ = changed;
    const TextModel& text = editor->document().text();
    std::istringstream in{std::string(text.characters())};
    try {
        model->parseEditorText(in, text.tabWidth(), nullptr, 0, 0);
    } catch (const std::exception&) {
        return false; // the model stays as it was; the next change tries again
    }
    return true;
}

// Stores the place a jump leaves from, so it must be called before the caret moves. A document
// without a path gets no entry.
void PanOutlines::recordJumpOrigin() {
    if (navigation_ == nullptr || documents_ == nullptr)
        return;
    // The editor the outline follows; while the outline has the focus no view counts as active.
    DocumentHost::DocumentId origin = shown_;
    if (origin == 0) {
        for (DocumentHost::DocumentId document : documents_->documents()) {
            if (documents_->isActive(document))
                origin = document;
        }
    }
    const std::string path = origin != 0 ? documents_->path(origin) : std::string();
    if (!path.empty())
        navigation_->addNavigationEntry(path, documents_->caretLine(origin));
}

void PanOutlines::gotoDefinition(LSymbol& symbol) {
    auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
    if (registry == nullptr)
        return;
    // The projects of the open workspace, the active one first, and its JDK for classes of the runtime.
    std::vector<AdmProject*> projects;
    AdmProject* active = nullptr;
    if (AdmWorkspace* workspace = registry->workspace()) {
        active = workspace->getActiveProject();
        if (active != nullptr)
            projects.push_back(active);
        // With projects A, B and C and B active, the search order is B, A, C; the test keeps the
        // active one from appearing twice.
        for (const auto& project : workspace->getProjects())
            if (project.get() != active)
                projects.push_back(project.get());
    }
    DefinitionLocator locator(
        std::move(projects),
        DefinitionLocator::jdkHome(active, active != nullptr ? &active->services().profiles : nullptr));
    OpenEditor* shown = shown_ != 0 ? registry->editor(shown_) : nullptr;
    // Without a shown editor a tab counts as 4 columns.
    const int tabWidth = shown != nullptr ? shown->document().text().tabWidth() : 4;
    DefinitionNavigator navigator(*registry, locator, std::string(), tabWidth, nullptr);
    recordJumpOrigin();
    navigator.gotoSymbolDefinition(antlr_improved::RefCount<LSymbol>(&symbol));
}

void PanOutlines::foldDefinition(LSymbol& method, bool collapse) {
    // In the editor shown: the block of the method's first line, one way only.
    auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
    OpenEditor* editor = registry != nullptr && shown_ != 0 ? registry->editor(shown_) : nullptr;
    if (editor == nullptr)
        return;
    const Extent* extent = method.getExtent();
    editor->foldBlockAt(extent != nullptr ? extent->startLine - 1 : -1, collapse);
}

// Set in place through actions(), because setActions would replace the whole set, including the
// four actions given in the constructor.
void PanOutlines::setSwitchPane(std::function<void(LSymbol& symbol, unsigned command)> switchPane) {
    classView_->actions().switchPane = std::move(switchPane);
}

// Java text is parsed at once here, without waiting for it to rest. When parseShownText reports no
// parse, a modified document goes to the host's reparse instead. The pending symbol changes are
// applied in either case.
void PanOutlines::focusStep() {
    if (documents_ != nullptr && shown_ != 0 && !documents_->path(shown_).empty() &&
        documents_->item(shown_) != nullptr && !parseShownText(false) && documents_->isModified(shown_))
        documents_->reparse(shown_);
    if (symbolPass_)
        symbolPass_();
}

void PanOutlines::followCaret(DocumentHost::DocumentId document, int line, int column) {
    auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
    if (!following_ || registry == nullptr || document == 0 || document != shown_)
        return;
    AdmFile* item = registry->item(document);
    OpenEditor* editor = registry->editor(document);
    SourceFileInfo* model = item != nullptr ? item->getSourceModel().get() : nullptr;
    if (model == nullptr || editor == nullptr)
        return;
    // A parse holding the database meanwhile: the selection waits for the next move.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex);
    // Unlike the other places, this asks for the mutex with a limited wait, so moving the caret
    // does not hang behind a long parse.
    if (!writing.lock(20))
        return;
    if (auto* page = dynamic_cast<HtmlSource*>(model); page != nullptr && mode_ == kTagMode) {
        const TagHighlighter::TextColumns columns(editor->document().text());
        const NodeRef node = page->getTagTree()->findTagAtStartOrEnd(line + 1, column + 1, columns);
        TreePort::Node found = TreePort::kNone;
        if (node && node->getText().compare(0, 2, "<%") != 0)
            found = tagView_->model().itemAt(node->getStartLine(), node->getStartColumn() - 1);
        writing.unlock();
        tagView_->selectTreeItem(found);
        return;
    }
    if (dynamic_cast<JavaSourceFile*>(model) == nullptr || mode_ != kClassMode)
        return;
    // Statement blocks stand for the declaration around them.
    CodeUnit* unit = model->findInnermostCodeUnitAt(line + 1, column + 1, true);
    // From a block nested in another block of a method, this climbs twice and stops at the method.
    // It may also run out of parents, and the cast below then gives null.
    while (unit != nullptr && dynamic_cast<JavaStatementBlock*>(unit) != nullptr)
        unit = unit->getParent();
    auto* symbol = dynamic_cast<CommonInfo*>(unit);
    if (symbol == nullptr)
        return;
    ClassTreeModel& classes = classView_->model();
    TreePort::Node found = classes.findItem(*symbol);
    if (found == TreePort::kNone) {
        // Inside an anonymous class: the declaration that holds the expression creating it.
        LSymbol* cls = symbol->getClass();
        // Tests whether the name starts with "new ", as in "new Runnable". The class's parent is
        // the code around it, and that one's parent is the declaration to look for in the tree.
        if (cls != nullptr && utf8OrEmpty(cls->getName()).rfind("new ", 0) == 0) {
            CodeUnit* owner = cls->getParent();
            auto* holder = owner != nullptr ? dynamic_cast<LSymbol*>(owner->getParent()) : nullptr;
            if (holder != nullptr)
                found = classes.findItem(*holder);
        }
    }
    writing.unlock();
    // A caret outside all listed declarations leaves the class view's selection as it was, while
    // the tag view clears its own.
    if (found != TreePort::kNone)
        classView_->selectTreeItem(found);
}

void PanOutlines::generateAccessors(LSymbol& field, ClassInfo& owner) {
    // Into the text of the shown editor, which the caller's pass found the field in.
    auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
    auto* declared = dynamic_cast<FieldInfo*>(&field);
    OpenEditor* editor = registry != nullptr && shown_ != 0 ? registry->editor(shown_) : nullptr;
    if (editor == nullptr || declared == nullptr)
        return;
    TextModel& text = editor->document().text();
    // Line ends and brace placement are taken from the text itself, so the new methods match the
    // file. Without a plan the text is left untouched.
    const auto plan = AccessorGenerator::plan(owner, *declared, AccessorGenerator::lineEndOf(text),
                                              AccessorGenerator::bracesOnOwnLine(text));
    if (!plan)
        return;
    // Indented as the editor indents, over styles brought up to date.
    BraceAutoIndenter indenter(text, BraceAutoIndenter::javaProfile(), editor->indentWidth(),
                               editor->indentsWithTabs());
    editor->restyle();
    // The callback restyles the text as it changes, since the indenter works from the styles. If
    // nothing was applied, no reparse is queued.
    if (!AccessorGenerator::apply(*plan, text, false, indenter, [editor] { editor->restyle(); }))
        return;
    // The outline shows the new methods once the text is parsed again (after this command's turn).
    CallAfter([this] { focusStep(); });
}

// The origin is recorded first, while the caret is still at the old place; the editor is then
// brought forward and its caret moved.
void PanOutlines::jumpTo(int line, int column) {
    auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
    OpenEditor* editor = registry != nullptr && shown_ != 0 ? registry->editor(shown_) : nullptr;
    if (editor == nullptr)
        return;
    recordJumpOrigin();
    editor->activate();
    editor->gotoLineColumn(line, column);
}

void PanOutlines::clear() {
    classView_->refreshFromSourceFile(nullptr);
    tagView_->refreshFromPage(nullptr);
    // ChangeSelection switches the page without sending page-change events, which SetSelection
    // would send.
    ChangeSelection(kTagMode);
}

void PanOutlines::showPackage(const antlr_improved::RefCount<PackageInfo>& package) {
    mode_ = kClassMode;
    classView_->refreshFromPackage(package);
    ChangeSelection(kClassMode);
}

// Returns -1 unless a package is being shown; otherwise the answer is the model's, obtained under
// the write mutex.
int PanOutlines::sourceFileRemoved(const std::string& path) {
    if (mode_ != kClassMode || !classView_->getShownPackage())
        return -1;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    return classView_->model().removeClassesOfFile(path);
}

// The type of the model decides the page. A null model fails both casts and so empties the
// outline, as does a model of any other type.
void PanOutlines::showSourceModel(SourceFileInfo* model, const std::string& path) {
    shownPath_ = path;
    if (auto* page = dynamic_cast<HtmlSource*>(model)) {
        mode_ = kTagMode;
        tagView_->refreshFromPage(page->getTagTree());
        ChangeSelection(kTagMode);
    } else if (dynamic_cast<JavaSourceFile*>(model) != nullptr) {
        mode_ = kClassMode;
        classView_->refreshFromSourceFile(model);
        ChangeSelection(kClassMode);
    } else {
        clear();
    }
}

void PanOutlines::showDocument(DocumentHost::DocumentId document) {
    shown_ = document;
    // An unmodified text is what the model holds; a modified one is parsed when it rests.
    {
        auto* registry = dynamic_cast<OpenDocumentRegistry*>(documents_);
        OpenEditor* editor = registry != nullptr && document != 0 ? registry->editor(document) : nullptr;
        // For an unmodified text stamped 5000 this stores 5000, and the timer finds nothing to do.
        // For a modified one it stores 0, which differs from the edit's stamp, so the text is
        // parsed once it has rested.
        parsedChange_ =
            editor != nullptr && !editor->document().isModified() ? editor->document().changedAtMs() : 0;
    }
    AdmFile* item = documents_ != nullptr && document != 0 ? documents_->item(document) : nullptr;
    if (item == nullptr || !item->getSourceModel()) {
        shownPath_.clear();
        clear();
        return;
    }
    // An edited text is parsed first, so the outline shows what the editor shows.
    if (documents_->isModified(document))
        documents_->reparse(document);
    showSourceModel(item->getSourceModel().get(), documents_->path(document));
}

// Pages reparsed while another document is shown are ignored; showDocument reads their model when
// they come to the front.
void PanOutlines::pageReparsed(DocumentHost::DocumentId document) {
    AdmFile* item = documents_ != nullptr && document != 0 ? documents_->item(document) : nullptr;
    if (document != shown_ || item == nullptr || !item->getSourceModel())
        return;
    // The model holds the editor's text already: no parse of its own.
    showSourceModel(item->getSourceModel().get(), documents_->path(document));
}

// A node is only valid in the tree it came from, so it goes to the view that mode_ names.
void PanOutlines::selectItem(TreePort::Node item) {
    if (mode_ == kClassMode)
        classView_->selectTreeItem(item);
    else if (mode_ == kTagMode)
        tagView_->selectTreeItem(item);
}

antlr_improved::RefCount<PackageInfo> PanOutlines::getShownPackage() const {
    return mode_ == kClassMode ? classView_->getShownPackage() : antlr_improved::RefCount<PackageInfo>();
}

// Wraps a single change in a delta of its own. Remove and Add go to their own sets, and anything
// else counts as changed. No lock is taken here, because applySymbolChanges expects its caller to
// hold the write mutex.
void PanOutlines::symbolChanged(Change change, const Delta::SymbolRef& symbol) {
    // Whatever view is shown: the class view stays current behind the tag view too.
    Delta one;
    (change == Change::Remove ? one.removed : change == Change::Add ? one.added : one.changed).insert(symbol);
    classView_->applySymbolChanges(one);
}

// Rebuilds the whole view when single changes can no longer be applied. A following outline shows
// its document again, the package pane its package. getShownPackage returns a counted reference,
// which keeps the package alive while the view is refilled from it.
void PanOutlines::changesDropped() {
    // After the pass: showing a document may parse it, which waits for the lock held now.
    CallAfter([this] {
        if (following_)
            showDocument(shown_);
        else if (mode_ == kClassMode && classView_->getShownPackage())
            showPackage(classView_->getShownPackage());
    });
}

// documents_ needs no null test, as this is bound only when following_ is set. Idle events come
// often, so the tree is rebuilt only when the active document differs from shown_. With none
// active the id is 0, and showDocument then empties the outline.
void PanOutlines::onIdle(wxIdleEvent& event) {
    event.Skip();
    DocumentHost::DocumentId active = 0;
    for (DocumentHost::DocumentId document : documents_->documents()) {
        if (documents_->isActive(document)) {
            active = document;
            break;
        }
    }
    if (active != shown_)
        showDocument(active);
}

} // namespace talvor
