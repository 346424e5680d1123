#pragma once

#include "project/workspace/WorkspaceTaskQueue.h"

#include <functional>

// The workspace queue's steps done for real: project compiles, cleans and runs through the project
// builder. Deploys need the server's run context and come in as a callable (without one they do
// nothing); the web start page is the web project's own unless a callable replaces it. UI thread only.
namespace talvor {

class ProjectBuilder;

class ProjectTaskActions : public WorkspaceTaskActions {
public:
    struct WebSteps {
        std::function<void(AdmServer&)> deploy;
        std::function<void(AdmProject&)> openStartPage;
    };

    // The builder must outlive the actions; saveAll may be empty (no editor).
    ProjectTaskActions(ProjectBuilder& builder, std::function<void()> saveAll = {}, WebSteps web = {});

    bool compileProject(AdmProject& project) override;
    bool cleanProject(AdmProject& project) override;
    // Runs through the pre-run check: a profile whose classes are outdated is rebuilt first.
    bool runProfile(AdmRunProfile& profile, bool debug) override;
    void deploy(AdmServer& server) override;
    void openStartPage(AdmProject& project) override;
    void saveAll() override;
    void forgetProject(const AdmProject& project) override;

private:
    ProjectBuilder& builder_;
    std::function<void()> saveAll_;
    WebSteps web_;
};

} // namespace talvor
