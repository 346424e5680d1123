#pragma once

#include "ui/CommandRegistry.h"

// Tools > Options: the dialog, modal; the open windows follow what OK or Apply saved (the docking
// style and tab close buttons, the editors' tool bars, indentation, keywords, styles and tab width,
// the project tree's filters). UI thread only.
namespace talvor {

class CMainFrame;
class DocumentWindows;
class PanProjectManager;
struct ShellContext;

class OptionsCommand : public CommandArea {
public:
    OptionsCommand(CMainFrame& frame, ShellContext& context, PanProjectManager* projectManager,
                   DocumentWindows& windows);

    void showOptions();
    // The windows after an Options save, by its OptionsChange bits.
    void applyOptions(unsigned changes);
    // Each editor's tool bar shown or hidden as the settings say.
    void applyChildFrameToolbarSetting();

private:
    CMainFrame& frame_;
    ShellContext& context_;
    PanProjectManager* projectManager_;
    DocumentWindows& windows_;
};

} // namespace talvor
