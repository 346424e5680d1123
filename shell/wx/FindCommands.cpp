/*
 * Runs the Search dialog and ties search results to the status bar and the editors. The dialog is
 * made once and kept; it reaches the program through the callbacks of a FindDialogHost and through
 * targets_, which turns tabs into searchable views. The results pane must exist before the dialog
 * can be made, because the dialog works on that pane's model.
 */
#include "shell/wx/FindCommands.h"

#include "dialogs/SearchDialogRules.h"
#include "dialogs/wx/DlgFindBase.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "project/wx/SearchResultsView.h"
#include "resources/CommandId.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/EditorTargetProvider.h"
#include "shell/wx/PaneGroups.h"

#include <algorithm>

namespace talvor {

FindCommands::FindCommands(CMainFrame& frame, ShellContext& context, DocumentWindows& windows)
    : CommandArea(context.commands), frame_(frame), context_(context), windows_(windows),
      targets_(std::make_unique<EditorTargetProvider>(windows, context)) {
    addCommand(resources::kCmdFind, [this] { find(); });
    addCommand(resources::kCmdReplace, [this] { find(true); });
}

FindCommands::~FindCommands() {
    // wxWidgets windows are ended with Destroy rather than delete, so that events still pending
    // for the dialog are dealt with first.
    if (findDialog_ != nullptr)
        findDialog_->Destroy();
}

void FindCommands::attachSearchResults(SearchResultsView& results) {
    // The status bar is captured by reference and must outlive the model's reports.
    results.model().setReport([&bar = frame_.statusBar()](bool running, const std::string& text) {
        if (running)
            bar.jobStarted(JobStatus::Job::Search, text);
        else
            bar.jobEnded(JobStatus::Job::Search, text);
    });
    // Returns false when the file cannot be opened or the position not reached. The focus moves to
    // the editor only after both have worked.
    results.setOpener([this](const OutputSearchLine& place) {
        const DocumentHost::DocumentId id = context_.documents.open(place.path, "", nullptr);
        // The match where it is now: moved by what was typed or deleted before it since the search.
        if (id == 0 || !context_.documents.gotoReportedPosition(id, place.position, place.timeMs))
            return false;
        if (SearchView* view = targets_->activeView())
            view->focus();
        return true;
    });
}

void FindCommands::find(bool replace) {
    if (GenericEditorView* view = windows_.activeView()) {
        view->control().SetFocus();
        // When the selection is not usable as search text, both option sets keep what they had, so
        // the previous search text comes back.
        if (const auto text =
                SearchDialogRules::textFromSelection(view->control().GetSelectedText().utf8_string())) {
            findOptions_.findText = *text;
            symbolOptions_.pattern = *text;
        }
    }
    if (findDialog_ == nullptr) {
        SearchResultsView* results = frame_.searchResults();
        // Nothing is stored on this way out, so a later call tries again to make the dialog.
        if (results == nullptr)
            return;
        FindDialogHost host;
        // The callbacks look up the active view on each call instead of holding one, since tabs
        // can change or close while the dialog stays.
        host.activeView = [this] { return targets_->activeView(); };
        host.javaDocumentActive = [this] {
            return dynamic_cast<JavaEditorView*>(windows_.activeView()) != nullptr;
        };
        host.addEditorFindHistory = [this](const std::string& text) {
            if (auto* child = dynamic_cast<CChildFrame*>(frame_.GetActiveChild()))
                child->addFindHistory(text);
        };
        host.selectionScreenRect = [this]() -> wxRect {
            GenericEditorView* view = windows_.activeView();
            if (view == nullptr)
                return {};
            EditorControl& c = view->control();
            const wxPoint start = c.ClientToScreen(c.PointFromPosition(c.GetSelectionStart()));
            const wxPoint end = c.ClientToScreen(c.PointFromPosition(c.GetSelectionEnd()));
            // With a start at (100, 200), an end at (160, 200) and a line height of 16, the lower
            // right corner is (160, 216). Taking the larger x keeps the width from going negative
            // when a selection of several lines ends left of where it began.
            return wxRect(start,
                          wxPoint(std::max(start.x, end.x), std::max(start.y, end.y) + c.TextHeight(0)));
        };
        host.showResults = [this] { frame_.panes().showPane(pane::kSearch); };
        findDialog_ = new DlgFindBase(&frame_, findOptions_, symbolOptions_, *targets_, context_.prompter,
                                      results->model(), &context_.ui, std::move(host));
    }
    findDialog_->present(replace ? 0 : -1);
}

} // namespace talvor
