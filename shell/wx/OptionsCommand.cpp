/*
 * Runs the Options dialog and carries saved changes to the open windows. The dialog works on the
 * shared settings and reports through a callback with a set of change bits; applyOptions then
 * touches only the parts of the shell whose bits are set, except that editors are always called,
 * with flags saying what changed.
 */
#include "shell/wx/OptionsCommand.h"

#include "dialogs/wx/DlgOptions.h"
#include "editors/wx/GenericEditorView.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/wx/PanProjectManager.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "resources/CommandId.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "ui/wx/HelpOpener.h"

#include <wx/stdpaths.h>

#include <memory>

namespace talvor {

OptionsCommand::OptionsCommand(CMainFrame& frame, ShellContext& context, PanProjectManager* projectManager,
                               DocumentWindows& windows)
    : CommandArea(context.commands), frame_(frame), context_(context), projectManager_(projectManager),
      windows_(windows) {
    addCommand(resources::kCmdOptions, [this] { showOptions(); });
}

void OptionsCommand::showOptions() {
    // The services' desktop is preferred, then the help system's; only when both are null is one
    // made below.
    DesktopIntegration* desktop =
        context_.services.desktop != nullptr ? context_.services.desktop : helpDesktop();
    // Declared before the dialog so that it is destroyed after it, since the dialog is handed a
    // reference to this object.
    std::unique_ptr<PlatformDesktopIntegration> own;
    if (desktop == nullptr) {
        platform::DesktopProgram program;
        program.executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
        own = std::make_unique<PlatformDesktopIntegration>(program);
        desktop = own.get();
    }
    DlgOptions dialog(&frame_, {context_.settings, context_.model.fileTypes(), *desktop, context_.ui,
                                context_.prompter, [this](unsigned changes) { applyOptions(changes); }});
    dialog.ShowModal();
}

void OptionsCommand::applyChildFrameToolbarSetting() {
    for (CChildFrame* child : windows_.childFrames())
        child->setToolbarShown(context_.settings.showChildFrameToolbar);
}

void OptionsCommand::applyOptions(unsigned changes) {
    // Comes before the steps below, which read the settings or have windows follow them.
    context_.takeSettings();
    if (changes & (kOptionsChangeDocking | kOptionsChangeTabClose))
        frame_.applyFrameOptions();
    if (changes & kOptionsChangeChildToolbar)
        applyChildFrameToolbarSetting();
    GenericEditorView::SettingsChange what;
    what.indent = (changes & kOptionsChangeIndent) != 0;
    what.keywords = (changes & kOptionsChangeKeywords) != 0;
    what.styles = (changes & kOptionsChangeStyles) != 0;
    // A child frame may have no editor view, hence the null test.
    for (CChildFrame* child : windows_.childFrames())
        if (GenericEditorView* view = child->editorView())
            view->applyEditorSettings(what);
    if (changes & kOptionsChangeTabWidth)
        frame_.refreshSourceViews();
    if ((changes & kOptionsChangeProjectTree) && projectManager_ != nullptr &&
        frame_.workspace() != nullptr) {
        // Both filters are set before the refreshes, so that the tree is rebuilt with the new
        // values.
        projectManager_->builder().setShowCompatibleOnly(context_.settings.showCompatibleFiles);
        projectManager_->builder().setShowExternalFiles(context_.settings.showExternalFiles);
        projectManager_->refreshExpandedFolders();
        projectManager_->refreshExternalFiles();
    }
}

} // namespace talvor
