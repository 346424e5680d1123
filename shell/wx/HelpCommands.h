#pragma once

#include "ui/CommandRegistry.h"

class wxHelpEvent;

// The Help menu: the help contents, the JDK reference for the class at the Java editor's caret,
// and the bug report, support and feedback pages; a help request no window took is the contents.
// UI thread only.
namespace talvor {

class CMainFrame;
class DocumentWindows;
struct ShellContext;

class HelpCommands : public CommandArea {
public:
    HelpCommands(CMainFrame& frame, ShellContext& context, DocumentWindows& windows);
    ~HelpCommands() override;

private:
    void onHelp(wxHelpEvent& event);

    CMainFrame& frame_;
    ShellContext& context_;
    DocumentWindows& windows_;
};

} // namespace talvor
