#pragma once

#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/workspace/DocumentHost.h"
#include "symbols/LSymbol.h"

// The class views' Switch commands, which reach across panes: from a symbol to its file in the
// project manager, to its item in the main outline, or to its class in the package pane. The main
// frame owns one and hands it to both outlines.
namespace talvor {

class CMainFrame;
class PanOutlines;
class PanPackageFrame;

class OutlineSwitches {
public:
    OutlineSwitches(CMainFrame& frame, DocumentHost& documents);

    // Sets the Switch action of the main outline's class view, and of the package pane's with its
    // way back to the project manager; each when its pane is made.
    void attachOutline(PanOutlines& outline);
    void attachPackagePane(PanPackageFrame& packages);
    // Runs a Switch command for the symbol of a class view (the package pane's or the outline's).
    void run(LSymbol& symbol, unsigned command, bool inPackagePane);
    // The project tree's Switch to Package View, for the active project: the package pane shown with
    // the folder's package (the project's item without a folder) selected and the focus.
    void toPackageView(AdmProject& project, const AdmFolder* folder);

private:
    void toProjectManager(LSymbol& symbol, bool inPackagePane);
    void toOutline(LSymbol& symbol);
    void toPackageView(LSymbol& symbol);
    DocumentHost::DocumentId activeDocument();

    CMainFrame& frame_;
    DocumentHost& documents_;
};

} // namespace talvor
