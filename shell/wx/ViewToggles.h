#pragma once

#include "ui/CommandRegistry.h"

// The View menu's toggles: each tool pane shown or hidden (a pane shown takes the keys), and the
// five view flags (tabs and spaces, line breaks, line numbers, occurrence and current line
// markers) kept in the settings and applied to every open editor. UI thread only.
namespace talvor {

class CMainFrame;
class DocumentWindows;
struct ShellContext;

class ViewToggles : public CommandArea {
public:
    ViewToggles(CMainFrame& frame, ShellContext& context, DocumentWindows& windows);

private:
    void togglePane(int paneId);
    void toggleFlag(bool& flag);
    // The view flags of the settings on every open editor.
    void applyViewFlags();

    CMainFrame& frame_;
    ShellContext& context_;
    DocumentWindows& windows_;
};

} // namespace talvor
