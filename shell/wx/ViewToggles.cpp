/*
 * Registers a toggle command for each tool pane and for five view flags. Each command pairs an
 * action with a state query that reads the live pane or setting, so check marks need no
 * bookkeeping of their own. A flag is flipped in the shared settings and then pushed to the open
 * editors; a pane is shown or hidden through the frame's PaneGroups.
 */
#include "shell/wx/ViewToggles.h"

#include "editors/wx/GenericEditorView.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/CommandId.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/PaneGroups.h"

namespace talvor {

namespace {

// The constructor turns each row into a command with its check mark, so a further pane needs only
// a row here.
constexpr std::pair<unsigned, int> kPaneToggles[] = {
    {resources::kCmdProjectManagerPane, pane::kProjectManager},
    {resources::kCmdOutlinePane, pane::kOutline},
    {resources::kCmdPackageViewPane, pane::kPackageView},
    {resources::kCmdAntViewPane, pane::kAntView},
    {resources::kCmdOutputsPane, pane::kOutputs},
    {resources::kCmdSearchPane, pane::kSearch},
    {resources::kCmdBookmarksPane, pane::kBookmarks},
    {resources::kCmdPropertiesPane, pane::kProperties},
};

} // namespace

ViewToggles::ViewToggles(CMainFrame& frame, ShellContext& context, DocumentWindows& windows)
    : CommandArea(context.commands), frame_(frame), context_(context), windows_(windows) {
    for (const auto& [command, paneId] : kPaneToggles) {
        // A plain copy for the lambdas, since C++17 does not let them capture a structured
        // binding.
        const int id = paneId;
        addCommand(
            command, [this, id] { togglePane(id); },
            [this, id](const UiState&) {
                return CommandState{true, frame_.panes().isShown(id), {}};
            });
    }
    CGlobalSetting& s = context_.settings;
    // Pointers to members let one pair of lambdas serve all five flags; s.*flag is the setting
    // itself, so the state query and the toggle see the same bool.
    const std::pair<unsigned, bool CGlobalSetting::*> flags[] = {
        {resources::kCmdTabsAndSpaces, &CGlobalSetting::showTabsAndSpace},
        {resources::kCmdLineBreaks, &CGlobalSetting::showLineBreak},
        {resources::kCmdLineNumber, &CGlobalSetting::showLineNumber},
        {resources::kCmdOccurrenceMarker, &CGlobalSetting::showOccurrenceMarker},
        {resources::kCmdCurrentLineMarker, &CGlobalSetting::markCurrentLine},
    };
    for (const auto& [command, member] : flags) {
        bool CGlobalSetting::*flag = member;
        addCommand(
            command, [this, &s, flag] { toggleFlag(s.*flag); },
            [&s, flag](const UiState&) {
                return CommandState{true, s.*flag, {}};
            });
    }
}

// Views not yet initialised are left out, as are child frames without an editor view.
void ViewToggles::applyViewFlags() {
    for (CChildFrame* child : windows_.childFrames())
        if (GenericEditorView* view = child->editorView(); view != nullptr && view->initialised())
            view->applyViewFlags(context_.settings);
}

// The reference leads into the settings, so the flip must come first: applyViewFlags reads the new
// value from there.
void ViewToggles::toggleFlag(bool& flag) {
    flag = !flag;
    applyViewFlags();
}

void ViewToggles::togglePane(int paneId) {
    PaneGroups& panes = frame_.panes();
    if (!panes.isShown(paneId)) {
        panes.showPane(paneId);
        // The pane takes the keys once the layout has shown it: a focus given to a window the layout
        // has not shown yet lands nowhere.
        frame_.CallAfter([&panes, paneId] {
            // Looked up again when the deferred call runs, because the pane may have been hidden
            // in the meantime.
            if (wxWindow* window = panes.made(paneId); window != nullptr && window->IsShownOnScreen())
                window->SetFocus();
        });
    } else {
        panes.hidePane(paneId);
    }
}

} // namespace talvor
