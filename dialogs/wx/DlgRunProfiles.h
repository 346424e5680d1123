#pragma once

#include "dialogs/wx/ProfileListDialog.h"
#include "project/model/AdmProject.h"

#include <functional>

// Run > Profiles: the active project's run profiles, the active one semi-bold; the second column is
// each profile's command (a web project: its directory index). The built-in "Run" and the active
// profile cannot be deleted. The project file is written when the dialog closes with changes.
namespace talvor {

class DlgRunProfiles : public ProfileListDialog {
public:
    // defaultFolder: the settings' default folder, where the editors' file dialogs open.
    DlgRunProfiles(wxWindow* parent, AdmProject& project, UserPrompter& prompter,
                   std::string defaultFolder = {});

    // The editor's run; tests answer it themselves. Default: a modal DlgRunProfile.
    std::function<bool(AdmRunProfile* profile, std::unique_ptr<AdmRunProfile>& created)> runEditor;

protected:
    std::vector<Row> rows() const override;
    void addProfile() override;
    void editProfile(std::size_t index) override;
    void deleteProfiles(const std::vector<std::size_t>& indexes) override;
    void duplicateProfile(std::size_t index) override;
    void setDefaultProfile(std::size_t index) override;
    bool canDelete(std::size_t index) const override;
    void saveProfiles() override;

private:
    bool edit(AdmRunProfile* profile, std::unique_ptr<AdmRunProfile>& created);

    AdmProject& project_;
    std::string defaultFolder_;
};

} // namespace talvor
