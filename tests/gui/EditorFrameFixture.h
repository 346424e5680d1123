/*
 * Builds a complete application frame for each GUI test, on a private copy of a sample workspace
 * in a temporary folder. The constructor wires the model, registry and services into one context;
 * SetUp then creates the frame, registers the document templates, opens the workspace and closes
 * whatever that reopened, so a test starts from an empty registry. The helpers open sources
 * through the frame and send it synthetic keys and commands, letting the event queue settle before
 * they return. TearDown takes the frame down before the document manager.
 */
#pragma once

// The real main frame with a workspace of five Java sources (three or more open in a test), as the
// program makes it: its context, the editor templates and the document registry.
#include "GuiTestSupport.h"

#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "editors/wx/OverviewRuler.h"
#include "platform/ProfileStore.h"
#include "platform/wx/WxUiPoster.h"
#include "project/ScriptedPrompter.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/ProjectTools.h"
#include "support/TemporaryFolder.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <fstream>

namespace talvor {

namespace fs = std::filesystem;

inline std::string javaClass(const std::string& name) {
    std::string text = "public class " + name + " {\n";
    for (int i = 0; i < 40; ++i)
        text += "    int count" + std::to_string(i) + " = count;\n";
    text += "}\n";
    return text;
}

class EditorFrameFixture : public testing::Test {
protected:
    // Members are initialised in their declaration order, not in the order written here. The
    // lambda looks the workspace up at each call, because none is open yet at this point.
    EditorFrameFixture()
        : profile((folder.path() / "profile.ini").string()), services(model.profiles(), prompter),
          recentWorkspaces("My Recent Workspaces", "Workspace"), recentFiles("My Recent Files", "File"),
          documents(prompter), tools(services, prompter, ui, [this] { return frameWorkspace(); }),
          context{settings,  model,    services, profile, recentWorkspaces, recentFiles, commands,
                  documents, prompter, ui,       tools},
          editorServices(documents, prompter) {
        // As the application wires it: items leaving the model unlink from their documents.
        services.documents = &documents;
    }

    void SetUp() override {
        // The colours the screenshots look for.
        settings.curlineHighlight = 0x00A000; // green current line
        settings.markCurrentLine = true;
        // Tests work on a copy, so edits and saved layouts stay out of the source tree.
        fs::copy(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", folder.path() / "Hello",
                 fs::copy_options::recursive);
        // Each temporary stream closes at the end of its statement, so the text is on disk before
        // the workspace is opened.
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
            std::ofstream(folder.path() / "Hello/src" / (std::string(name) + ".java")) << javaClass(name);
        }
        manager = new wxDocManager;
        frame = new CMainFrame(manager, context, LayoutFile((folder.path() / "NormalLayout.xml").string()));
        ASSERT_TRUE(frame->create());
        frame->SetSize(0, 0, 1000, 700);
        wxTheApp->SetTopWindow(frame);
        // These pointers need the frame to exist, and are filled in before any template receives
        // the services.
        editorServices.settings = &settings;
        editorServices.shell = frame;
        editorServices.panes = frame;
        editorServices.commands = &commands;
        editorServices.navigation = &frame->documentWindows().history();
        LanguageTemplates::add(*manager, editorServices);
        BrowserDocTemplate::addTemplates(*manager);
        EditorTemplates::addGeneric(*manager, editorServices);
        // The registry needs its opener before the workspace is opened, since that step can
        // already reopen documents.
        opener = std::make_unique<EditorDocOpener>(*manager);
        documents.setOpener(opener.get());
        frame->Show();
        guitest::settle();
        ASSERT_TRUE(frame->openWorkspaceFile((folder.path() / "Hello/Hello.cws").string()));
        guitest::settle();
        // The tests open their own documents: not the ones the workspace's .cwi reopens.
        for (const auto id : documents.documents())
            documents.close(id);
        guitest::settle();
    }
    void TearDown() override {
        // Clearing the flags first means the close meets no document with unsaved edits.
        for (const auto id : documents.documents())
            documents.setModified(id, false);
        // wxWidgets defers the deletion of a closed top-level window, so events are settled before
        // the manager is deleted.
        frame->Close(true);
        guitest::settle();
        wxTheApp->SetTopWindow(nullptr);
        delete manager;
    }

    // Null when no workspace is open or when it is of another type.
    AdmWorkspace* frameWorkspace() { return dynamic_cast<AdmWorkspace*>(model.workspace()); }
    std::string source(const std::string& name) {
        return (folder.path() / "Hello/src" / (name + ".java")).string();
    }

    // A failed open is recorded without stopping the test, and the result is then whichever view
    // is active, possibly not the one asked for.
    GenericEditorView* open(const std::string& name) {
        EXPECT_TRUE(frame->openPath(source(name))) << name;
        guitest::settle();
        return frame->documentWindows().activeView();
    }
    CChildFrame* activeChild() { return dynamic_cast<CChildFrame*>(frame->GetActiveChild()); }
    // The views come in opening order, so index 0 is Alpha and index 2 is Gamma, opened last.
    std::vector<GenericEditorView*> openThree() {
        std::vector<GenericEditorView*> views;
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            views.push_back(open(name));
        return views;
    }
    // The event is handled synchronously, and a char hook travels up from the target through its
    // parents, so handlers on the frame can see it too.
    void key(wxWindow& target, int code, bool shift = false, bool control = false) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.m_shiftDown = shift;
        event.m_controlDown = control;
        event.SetEventObject(&target);
        target.ProcessWindowEvent(event);
        guitest::settle();
    }
    // Sends the frame the command as a menu pick.
    void pick(unsigned command) {
        wxCommandEvent event(wxEVT_MENU, windowIdOfCommand(command));
        frame->ProcessWindowEvent(event);
        guitest::settle();
    }

    // Declared first, so it is built before the profile path is taken from it and destroyed after
    // all the other members.
    testsupport::TemporaryFolder folder;
    CGlobalSetting settings{std::string()};
    ProjectModelRoot model;
    testsupport::ScriptedPrompter prompter;
    platform::ProfileStore profile;
    ProjectServices services;
    RecentList recentWorkspaces;
    RecentList recentFiles;
    CommandRegistry commands;
    OpenDocumentRegistry documents;
    platform::WxUiPoster ui;
    ProjectTools tools;
    ShellContext context;
    EditorServices editorServices;
    wxDocManager* manager = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<EditorDocOpener> opener;
};

} // namespace talvor
