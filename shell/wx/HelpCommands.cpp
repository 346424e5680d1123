#include "shell/wx/HelpCommands.h"

#include "editors/ApiDocPage.h"
#include "editors/wx/JavaEditorView.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectModelRoot.h"
#include "resources/CommandId.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "ui/wx/HelpOpener.h"

#include <wx/cshelp.h>
#include <wx/utils.h>

namespace talvor {

HelpCommands::HelpCommands(CMainFrame& frame, ShellContext& context, DocumentWindows& windows)
    : CommandArea(context.commands), frame_(frame), context_(context), windows_(windows) {
    addCommand(resources::kCmdHelpContents, [] {
        if (!wxGetKeyState(WXK_CONTROL))
            openHelpTopic("Welcome.html");
    });
    addCommand(resources::kCmdJdkReference, [this] {
        DesktopIntegration* desktop = helpDesktop();
        if (desktop == nullptr)
            return;
        // The page of the JDK class at the Java editor's caret, else the index; the default JDK's
        // own pages when they are installed, else the online ones.
        ApiDocPage::Page page;
        if (auto* java = dynamic_cast<JavaEditorView*>(windows_.activeView()))
            page = java->getApiDocPageAtCaret();
        AdmCompiler* jdk = context_.model.profiles().defaultCompiler();
        desktop->openUrl(ApiDocPage::address(page, jdk != nullptr ? jdk->getHomePath() : std::string()),
                         nullptr);
    });
    addCommand(resources::kCmdReportBug, [] { openHelpTopic("ReportBug.html"); });
    addCommand(resources::kCmdSupportCenter, [] { openHelpTopic("SupportCenter.html"); });
    addCommand(resources::kCmdFeedback, [] { openHelpTopic("Feedback.html"); });
    // A help request that no window inside took (F1 on a web page) is the frame's Help Contents.
    frame_.Bind(wxEVT_HELP, &HelpCommands::onHelp, this);
}

HelpCommands::~HelpCommands() {
    frame_.Unbind(wxEVT_HELP, &HelpCommands::onHelp, this);
}

void HelpCommands::onHelp(wxHelpEvent&) {
    context_.commands.execute(resources::kCmdHelpContents);
}

} // namespace talvor
