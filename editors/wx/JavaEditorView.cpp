#include "editors/wx/JavaEditorView.h"

#include "classpath/PackageManager.h"

#include "core/ResourceStrings.h"
#include "editing/LongLines.h"
#include "editors/EditorPaneLinks.h"
#include "editors/EditorServices.h"
#include "editors/EditorShell.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/language/AdjacentMethod.h"
#include "editors/language/EnclosingMethod.h"
#include "editors/language/FoldByKind.h"
#include "editors/wx/EditorDoc.h"
#include "langservices/OrganizeImports.h"
#include "platform/Clock.h"
#include "platform/SingleLock.h"
#include "project/model/AdmFile.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <filesystem>
#include <optional>
#include <sstream>

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(JavaEditorView, JavaBaseView);

namespace {
// The text rests this long before its syntax is checked again.
constexpr std::uint64_t kCheckAfterMs = 700;
} // namespace

JavaEditorView::~JavaEditorView() {
    // The check's wake-up must not outlive the view.
    syntaxCheck_.join();
}

void JavaEditorView::checkSyntax() {
    if (std::optional<SyntaxCheck::Result> result = syntaxCheck_.take()) {
        // Errors of a text changed since are dropped: the next check follows.
        if (result->tick == changeTick_)
            showSyntaxErrors(std::move(result->errors));
    }
    if (syntaxCheck_.running() || checkedTick_ == changeTick_ || !initialised())
        return;
    if (tooLargeToParse()) {
        checkedTick_ = changeTick_;
        showSyntaxErrors({});
        if (!tooLargeShown_ && services().shell != nullptr)
            services().shell->setStatusText(EditorStatusPane::Message, noticeText());
        tooLargeShown_ = true;
        return;
    }
    tooLargeShown_ = false;
    if (platform::monotonicMilliseconds() < lastModifyMs_ + kCheckAfterMs)
        return;
    EditorControl& c = control();
    checkedTick_ = changeTick_;
    ++checksStarted_;
    syntaxCheck_.start(std::string(c.textModel().characters()), changeTick_, c.GetTabWidth(),
                       [] { wxWakeUpIdle(); });
}

bool JavaEditorView::tooLargeToParse() {
    return SourceFileInfo::tooLargeToParse(static_cast<std::uint64_t>(control().GetLength()));
}

std::string JavaEditorView::noticeText() {
    const EditorDoc* doc = editorDoc();
    const std::string name = doc != nullptr
                                 ? std::filesystem::path(doc->GetFilename().utf8_string()).filename().string()
                                 : std::string();
    std::string text;
    if (control().longLinesShownPlain())
        text = formatResourceString(resources::IDS_LONG_LINES_PLAIN, {name, std::to_string(kLongLineBytes)});
    if (tooLargeToParse()) {
        text += text.empty() ? "" : " ";
        text +=
            formatResourceString(resources::IDS_FILE_TOO_LARGE_TO_PARSE,
                                 {name, std::to_string(SourceFileInfo::kParseLimitBytes / (1024U * 1024U))});
    }
    return text;
}

bool JavaEditorView::reparse() {
    // A new tick: a check still running reports for the old one and is dropped.
    ++changeTick_;
    wxWakeUpIdle();
    return true;
}

void JavaEditorView::setUp() {
    if (!folding_)
        control().Bind(EVT_EDITOR_FOLDS_RESTORED, [this](EditorControlEvent& event) {
            event.Skip();
            if (folding_)
                folding_->foldsRestored();
        });
    folding_ = std::make_unique<JavaFoldingController>(control());
    JavaBaseView::setUp();
}

void JavaEditorView::onIdle() {
    if (folding_) {
        const bool starting = folding_->colouringPending();
        const bool more = folding_->idle(platform::monotonicMilliseconds(), lastModifyMs_,
                                         FoldByKind::foldOnOpenMask(settings()));
        if (starting && services().shell != nullptr) {
            EditorShell& shell = *services().shell;
            if (!progressShown_) {
                shell.startProgress(loadResourceString(resources::IDS_INITIALIZING_STYLE),
                                    control().GetLineCount());
                progressShown_ = true;
            }
            shell.stepProgress(folding_->colouredLines());
            if (!folding_->colouringPending()) {
                const std::string notice = noticeText();
                shell.endProgress(notice.empty()
                                      ? loadResourceString(resources::IDS_INITIALIZING_STYLE_COMPLETED)
                                      : notice);
                longLinesShown_ = control().longLinesShownPlain();
            }
        }
        // A line that grew long after the colouring is said once too, by the view in front.
        if (!longLinesShown_ && active_ && !folding_->colouringPending() && control().longLinesShownPlain() &&
            services().shell != nullptr) {
            services().shell->setStatusText(EditorStatusPane::Message, noticeText());
            longLinesShown_ = true;
        }
        // The next slice at the next idle time, without waiting for an event to come.
        if (more)
            wxWakeUpIdle();
    }
    checkSyntax();
    JavaBaseView::onIdle();
}

void JavaEditorView::onModified(wxStyledTextEvent& event) {
    if (folding_)
        folding_->modified(event, platform::monotonicMilliseconds());
    if ((event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0)
        ++changeTick_;
    JavaBaseView::onModified(event);
}

void JavaEditorView::onDoubleClick(wxStyledTextEvent& event) {
    if (folding_ && folding_->doubleClick(control().GetSelectionStart()))
        return;
    GenericEditorView::onDoubleClick(event);
}

std::optional<std::string> JavaEditorView::foldPreviewAt(int position, int& tipPosition) {
    std::string preview;
    if (!folding_ || !folding_->previewAt(position, preview, tipPosition))
        return std::nullopt;
    return preview;
}

void JavaEditorView::addCommands() {
    JavaBaseView::addCommands();
    addCommand(
        kOrganizeImportsCommand, [this] { organizeImportsCommand(); },
        [this] { return folding_ && !control().GetReadOnly(); });
    // Collapse and Expand All JavaDoc, All Java Comment: blocks inside a chosen one stay as they are.
    const struct {
        unsigned id;
        bool collapse;
        int mask;
    } folds[] = {
        {resources::kCmdCollapseAllJavadoc, true, FoldByKind::kDocComments},
        {resources::kCmdExpandAllJavadoc, false, FoldByKind::kDocComments},
        {resources::kCmdCollapseAllJavaComment, true, FoldByKind::kDocComments | FoldByKind::kComments},
        {resources::kCmdExpandAllJavaComment, false, FoldByKind::kDocComments | FoldByKind::kComments},
    };
    for (const auto& fold : folds)
        addCommand(
            fold.id,
            [this, collapse = fold.collapse, mask = fold.mask] {
                if (folding_)
                    foldBlocksByKind(collapse, mask);
            },
            [this] { return folding_ != nullptr; });
    addCommand(kNextMethodCommand, [this] { gotoAdjacentMethod(true); });
    addCommand(kPreviousMethodCommand, [this] { gotoAdjacentMethod(false); });
}

void JavaEditorView::appendContextMenuItems(wxMenu& menu) {
    JavaBaseView::appendContextMenuItems(menu);
    appendCommandItem(menu, kOrganizeImportsCommand, resources::IDS_ORGANIZE_IMPORTS);
}

bool JavaEditorView::hasProjectModel() {
    EditorDoc* doc = editorDoc();
    AdmFile* item = doc != nullptr ? services().registry.item(doc->id()) : nullptr;
    return item != nullptr && item->getProject() != nullptr &&
           dynamic_cast<JavaSourceFile*>(item->getSourceModel().get()) != nullptr;
}

JavaSourceFile* JavaEditorView::currentModel() {
    EditorDoc* doc = editorDoc();
    AdmFile* item = doc != nullptr ? services().registry.item(doc->id()) : nullptr;
    if (item == nullptr || item->getProject() == nullptr)
        return nullptr;
    auto* model = dynamic_cast<JavaSourceFile*>(item->getSourceModel().get());
    if (model == nullptr)
        return nullptr;
    // Its parse waits for the JDK's classes, and this thread waits for nothing: until they are read
    // the status bar says why a command that needs them does nothing.
    if (PackageManager* packages = model->getPackageManager();
        packages != nullptr && !packages->getCorePackagesReady().isSet()) {
        if (JavaCodeAssist* assist = codeAssist())
            assist->readyOrSayWhy();
        return nullptr;
    }
    if (modelTick_ != changeTick_) {
        // What the command works on is the text as the user sees it, not the last parse of it.
        EditorControl& c = control();
        std::istringstream in{std::string(c.textModel().characters())};
        model->parseEditorText(in, c.GetTabWidth(), nullptr, 0, 0);
        modelTick_ = changeTick_;
    }
    return model;
}

void JavaEditorView::organizeImportsCommand() {
    // The imports need the JDK's classes and every class of the project's sources (else another
    // class of the name would be imported): asked while they are read, the command runs once they are.
    if (hasProjectModel()) {
        JavaCodeAssist* assist = codeAssist();
        if (assist != nullptr && !assist->classPathReady()) {
            assist->runWhenRead([this] { organizeImportsCommand(); });
            return;
        }
    }
    // The file may be parsed again and every name looked up: the pointer says the command works.
    const wxBusyCursor working;
    JavaSourceFile* model = currentModel();
    if (model == nullptr || model->getPackageManager() == nullptr || !folding_)
        return;
    std::string imports;
    int flags = 0;
    std::vector<std::string> kept;
    ImportEditPlan::Names names;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        OrganizeImports organize(*model, *model->getPackageManager());
        // The model was parsed from this very text (currentModel).
        flags = organize.organize(std::string(control().textModel().characters()), imports);
        kept = organize.keptImports();
        names = {organize.missingNames(), organize.duplicatedNames(), organize.unboundMembers(),
                 organize.firstSyntaxErrorLine(), organize.firstSyntaxErrorText()};
    }
    const std::vector<std::string> report = organizeImports(imports, flags, kept, names);
    if (services().panes != nullptr)
        services().panes->showBuildReport(report);
}

antlr_improved::RefCount<JavaSourceFile> JavaEditorView::parseOutsideTheIndex() {
    EditorControl& c = control();
    antlr_improved::RefCount<JavaSourceFile> parsed(new JavaSourceFile());
    std::istringstream in{std::string(c.textModel().characters())};
    parsed->parseStream(in, "", c.GetTabWidth(), nullptr, 0, 0);
    return parsed;
}

std::optional<std::pair<int, int>> JavaEditorView::methodRangeAtCaret() {
    EditorControl& c = control();
    if (JavaSourceFile* model = currentModel())
        return EnclosingMethod::rangeAt(*model, c.textModel(), c.GetCurrentPos());
    // A file outside the projects, or the JDK's classes still read: the text's own model.
    return EnclosingMethod::rangeAt(*parseOutsideTheIndex(), c.textModel(), c.GetCurrentPos());
}

void JavaEditorView::gotoAdjacentMethod(bool next) {
    antlr_improved::RefCount<JavaSourceFile> own;
    JavaSourceFile* model = currentModel();
    if (model == nullptr) {
        // The methods' places need no class path: the text's own model while the JDK's classes are read.
        if (!hasProjectModel())
            return;
        own = parseOutsideTheIndex();
        model = own.get();
    }
    EditorControl& c = control();
    const int target = AdjacentMethod::target(*model, c.textModel(), c.GetCurrentPos(), next);
    if (target < 0)
        return;
    c.EnsureVisibleEnforcePolicy(c.LineFromPosition(target));
    c.GotoPos(target);
}

std::vector<std::string> JavaEditorView::organizeImports(const std::string& imports, int flags,
                                                         const std::vector<std::string>& kept,
                                                         const ImportEditPlan::Names& names) {
    return folding_ ? folding_->organizeImports(imports, flags, kept, names) : std::vector<std::string>{};
}

ApiDocPage::Page JavaEditorView::getApiDocPageAtCaret() {
    EditorControl& c = control();
    const int caret = c.GetCurrentPos();
    const int start = c.WordStartPosition(caret, true);
    const int end = c.WordEndPosition(caret, true);
    c.SetSelection(start, end);
    wxString word = c.GetTextRange(start, end);
    word.Trim(true).Trim(false);
    return ApiDocPage::of(SymbolsDatabase::global(), word.utf8_string());
}

} // namespace talvor
