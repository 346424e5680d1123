#pragma once

#include "MainFrameFixture.h"

#include "editors/EditorServices.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/LanguageTemplates.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmProject.h"
#include "project/wx/OutputsView.h"
#include "shell/wx/PaneGroups.h"
#include "ui/CommandIds.h"

#include <wx/menu.h>

#include <filesystem>
#include <string>

// The main frame with the editor templates and the sample project, driven through its commands as
// the menus send them; the tests are split by topic (build and run, documents, panes).
namespace talvor {

class FrameCommandsTest : public MainFrameFixture {
protected:
    FrameCommandsTest() {
        LanguageTemplates::add(manager, editorServices);
        EditorTemplates::addGeneric(manager, editorServices);
        documents.setOpener(&opener);
        editorServices.commands = &commands;
        editorServices.settings = &settings;
        settings.promptForBuild = false;
        tools.builder().setPromptForBuild(false);
    }
    ~FrameCommandsTest() override { documents.setOpener(nullptr); }

    CMainFrame& frameWithSample() {
        std::filesystem::copy(std::filesystem::path(TALVOR_SOURCE_DIR) / "data/samples/Hello",
                              folder.path() / "Hello", std::filesystem::copy_options::recursive);
        CMainFrame& frame = newFrame();
        editorServices.shell = &frame;
        EXPECT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
        guitest::settle();
        return frame;
    }
    AdmProject& project() { return *frameWorkspace()->getActiveProject(); }
    // The active run profile runs a program that prints a line and then sleeps two minutes.
    bool runsSleeper() {
        folder.write("Hello/src/Sleeper.java",
                     "public class Sleeper {\n"
                     "    public static void main(String[] args) throws Exception {\n"
                     "        System.out.println(\"sleeping\");\n"
                     "        Thread.sleep(120000);\n"
                     "    }\n"
                     "}\n");
        auto* profile = dynamic_cast<AdmAppRunProfile*>(project().getActiveRunProfile());
        if (profile == nullptr)
            return false;
        profile->setMainClass("Sleeper");
        return true;
    }
    // The command as the menu sends it, after the menus were brought up to date.
    bool enabled(CMainFrame& frame, unsigned id) {
        frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = frame.GetMenuBar()->FindItem(windowIdOfCommand(id));
        return item != nullptr ? item->IsEnabled() : commands.state(id, frame.uiState()).enabled;
    }
    void post(CMainFrame& frame, unsigned id) {
        wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(id));
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        guitest::settle();
    }
    std::string pane(CMainFrame& frame, OutputPane which) {
        auto* outputs = dynamic_cast<OutputsView*>(frame.panes().paneWindow(pane::kOutputs));
        return outputs != nullptr ? outputs->shownText(which) : std::string();
    }
    // Opens the main menu of that title as the user would (its open event, then the update of its
    // entries) and answers the menu that holds the command's entry; nullptr when none does.
    wxMenu* openMenu(CMainFrame& frame, const char* title, unsigned command) {
        wxMenuBar* bar = frame.GetMenuBar();
        const int index = bar->FindMenu(title);
        if (index == wxNOT_FOUND) {
            return nullptr;
        }
        wxMenu* menu = bar->GetMenu(static_cast<std::size_t>(index));
        wxMenuEvent opened(wxEVT_MENU_OPEN, 0, menu);
        opened.SetEventObject(&frame);
        frame.ProcessWindowEvent(opened);
        frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = menu->FindItem(windowIdOfCommand(command));
        return item != nullptr ? item->GetMenu() : nullptr;
    }
    EditorDoc* editorOf(DocumentHost::DocumentId id) {
        return dynamic_cast<EditorDoc*>(documents.editor(id));
    }
    void close(CMainFrame& frame) {
        // Nothing is left to ask about at the end.
        for (DocumentHost::DocumentId id : documents.documents()) {
            documents.setModified(id, false);
        }
        closeFrame(frame);
    }

    // A project file whose only source root is `root` (relative to the project's folder).
    static std::string projectFile(const std::string& root) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"0\">\n"
               "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
               "            <src path=\"" +
               root + "\" />\n        </javac>\n    </target>\n</project>\n";
    }

    EditorServices editorServices{documents, prompter};
    EditorDocOpener opener{manager};
};

} // namespace talvor
