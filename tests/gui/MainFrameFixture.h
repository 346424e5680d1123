#pragma once

// The main frame in this process with what the application object gives it: settings, model,
// services, registries, the tools and a document manager.
#include "GuiTestSupport.h"

#include "editors/OpenDocumentRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/wx/WxUiPoster.h"
#include "project/ScriptedPrompter.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProjectTools.h"
#include "support/TemporaryFolder.h"
#include "ui/CommandRegistry.h"

#include <gtest/gtest.h>

#include <wx/docview.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>

namespace talvor {

class MainFrameFixture : public testing::Test {
protected:
    MainFrameFixture()
        : profile((folder.path() / "profile.ini").string()), services(model.profiles(), prompter),
          recentWorkspaces("My Recent Workspaces", "Workspace"), recentFiles("My Recent Files", "File"),
          documents(prompter), tools(services, prompter, ui, [this] { return frameWorkspace(); }),
          context{settings,  model,    services, profile, recentWorkspaces, recentFiles, commands,
                  documents, prompter, ui,       tools} {
        // As the application wires it: items leaving the model unlink from their documents.
        services.documents = &documents;
    }

    // A frame a failed assertion left open goes before what it works with.
    ~MainFrameFixture() override {
        if (frame_ != nullptr) {
            frame_->Destroy();
            guitest::settle();
        }
    }

    AdmWorkspace* frameWorkspace() { return dynamic_cast<AdmWorkspace*>(model.workspace()); }

    // A frame as start-up makes it, shown.
    CMainFrame& newFrame() {
        auto* frame = new CMainFrame(&manager, context, LayoutFile(layoutPath()));
        frame_ = frame;
        EXPECT_TRUE(frame->create());
        frame->SetSize(0, 0, 1000, 700);
        frame->Show();
        guitest::settle();
        return *frame;
    }
    // Closed as the user closes it: the layout is saved, the window goes.
    void closeFrame(CMainFrame& frame) {
        EXPECT_TRUE(frame.Close());
        guitest::settle();
    }
    std::filesystem::path layoutPath() const { return folder.path() / "NormalLayout.xml"; }
    // Runs the UI until the condition holds or about the time has passed.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds) {
        const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
        while (wxGetLocalTimeMillis() < until) {
            guitest::settle();
            if (condition())
                return true;
            wxMilliSleep(50);
        }
        return condition();
    }

    testsupport::TemporaryFolder folder;
    CGlobalSetting settings;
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
    wxDocManager manager;

private:
    wxWeakRef<CMainFrame> frame_;
};

} // namespace talvor
