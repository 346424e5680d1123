#pragma once

#include "project/WorkspaceTaskQueue.h"

#include <functional>

// The queue's steps done by the project builder: project compiles and cleans, and runs (the class
// check was made when the run was queued). Deploys and the web page are left to the web run's hooks.
namespace talvor {

class ProjectBuilder;

class BuilderTaskActions : public WorkspaceTaskActions {
public:
    struct WebHooks {
        std::function<void(AdmServer&)> deploy;
        std::function<void(AdmProject&)> openStartPage;
    };

    explicit BuilderTaskActions(ProjectBuilder& builder, std::function<void()> saveAll = {},
                                WebHooks web = {})
        : builder_(builder), saveAll_(std::move(saveAll)), web_(std::move(web)) {}

    bool compileProject(AdmProject& project) override;
    bool cleanProject(AdmProject& project) override;
    bool runProfile(AdmRunProfile& profile, bool debug) override;
    void deploy(AdmServer& server) override;
    void openStartPage(AdmProject& project) override;
    void saveAll() override;

private:
    ProjectBuilder& builder_;
    std::function<void()> saveAll_;
    WebHooks web_;
};

} // namespace talvor
