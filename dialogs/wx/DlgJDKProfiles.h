#pragma once

#include "dialogs/wx/ProfileListDialog.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"

#include <functional>

// Tools > JDK Profiles: the program's JDK profiles, the default one semi-bold. Add, Edit and Delete
// write the settings at once; Duplicate and Set Default when the dialog closes. The default profile
// cannot be deleted and never moves because another one was.
namespace talvor {

class DlgJDKProfiles : public ProfileListDialog {
public:
    DlgJDKProfiles(wxWindow* parent, ProfileRegistry& registry, CGlobalSetting& settings, UserPrompter& prompter);

    // Before a profile is destroyed: projects that use it let go of it (the active one takes the
    // default first).
    std::function<void(AdmCompiler&)> forgetProfile;
    // After an edit: the active profiles go to the symbol database again.
    std::function<void()> reactivate;
    // The editor's run; tests answer it themselves. Default: a modal DlgJDKProfile.
    std::function<bool(AdmCompiler* profile, std::unique_ptr<AdmCompiler>& created)> runEditor;

protected:
    std::vector<Row> rows() const override;
    void addProfile() override;
    void editProfile(std::size_t index) override;
    void deleteProfiles(const std::vector<std::size_t>& indexes) override;
    void duplicateProfile(std::size_t index) override;
    void setDefaultProfile(std::size_t index) override;
    void saveProfiles() override;

private:
    bool edit(AdmCompiler* profile, std::unique_ptr<AdmCompiler>& created);

    ProfileRegistry& registry_;
    CGlobalSetting& settings_;
};

} // namespace talvor
