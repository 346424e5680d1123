#pragma once

#include "dialogs/wx/ProfileListDialog.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "resources/CommandId.h"

#include <functional>

// Tools > Server Profiles: the web-server profiles, the default one semi-bold. Add offers Tomcat and
// GlassFish; every change is written at once (the passwords to their own private file), Set Default
// when the dialog closes. Neither the default nor the bundled profile can be deleted.
namespace talvor {

class DlgServerProfiles : public ProfileListDialog {
public:
    static constexpr int kAddTomcat = resources::kCmdAddTomcat;
    static constexpr int kAddGlassFish = resources::kCmdAddGlassFish;

    DlgServerProfiles(wxWindow* parent, ProfileRegistry& registry, CGlobalSetting& settings,
                      UserPrompter& prompter);

    // The "ServerList" menu Add shows.
    wxMenu* buildAddMenu();
    void OnAddTomcat();
    void OnAddGlassFish();

    // Whether the profile serves the active web project's running server (then it cannot be edited).
    std::function<bool(const AdmServer&)> inUse;
    // Before a profile is destroyed: web projects that use it let go of it.
    std::function<void(AdmServer&)> forgetProfile;
    // After a change: the active profiles go to the symbol database again.
    std::function<void()> reactivate;
    // The editor's run; tests answer it themselves. Default: a modal DlgServerProfile.
    std::function<bool(AdmServer& profile)> runEditor;

protected:
    std::vector<Row> rows() const override;
    void addProfile() override;
    void editProfile(std::size_t index) override;
    void deleteProfiles(const std::vector<std::size_t>& indexes) override;
    void duplicateProfile(std::size_t index) override;
    void setDefaultProfile(std::size_t index) override;
    void saveProfiles() override;

private:
    bool edit(AdmServer& profile);
    void addNew(std::unique_ptr<AdmServer> profile);

    ProfileRegistry& registry_;
    CGlobalSetting& settings_;
};

} // namespace talvor
