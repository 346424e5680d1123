#include "editors/wx/JavaEditorView.h"

#include "core/ResourceStrings.h"
#include "editors/EditorServices.h"
#include "editors/EditorShell.h"
#include "editors/language/FoldByKind.h"
#include "platform/Clock.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/StringTable.h"

#include <wx/app.h>
#include <wx/stc/stc.h>

#include <optional>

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
    if (platform::monotonicMilliseconds() < lastModifyMs_ + kCheckAfterMs)
        return;
    EditorControl& c = control();
    checkedTick_ = changeTick_;
    syntaxCheck_.start(std::string(c.textModel().characters()), changeTick_, c.GetTabWidth(),
                       [] { wxWakeUpIdle(); });
}

void JavaEditorView::setUp() {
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
            if (!more)
                shell.endProgress();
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

void JavaEditorView::onDwellStart(wxStyledTextEvent& event) {
    EditorControl& c = control();
    std::string preview;
    int at = -1;
    if (folding_ && event.GetPosition() >= 0 && c.HasFocus() &&
        folding_->previewAt(event.GetPosition(), preview, at)) {
        cancelCallTip();
        c.CallTipShow(at, wxString::FromUTF8(preview));
        tipShown_ = true;
        GenericEditorView::onDwellStart(event);
        return;
    }
    JavaBaseView::onDwellStart(event);
}

std::vector<std::string> JavaEditorView::organizeImports(const std::string& imports, int flags,
                                                         const std::vector<std::string>& unresolved) {
    return folding_ ? folding_->organizeImports(imports, flags, unresolved) : std::vector<std::string>{};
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
