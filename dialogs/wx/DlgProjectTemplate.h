#pragma once

#include "dialogs/ProjectTemplates.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitEventContainer.h"
#include "ui/wx/ZemitListCtrl.h"

#include <functional>
#include <vector>

// The New Project wizard's first page: the project templates as large icons, "Empty Project"
// preselected. A click shows the template's name as the wizard's subtitle; a double-click goes on.
namespace talvor {

class DlgProjectTemplate : public DlgWizardPane, public ZemitEventContainer {
public:
    DlgProjectTemplate(wxWindow* parent, std::string templatesFolder);

    void scanProjectTemplates();
    // The selected template; nullptr with none.
    const ProjectTemplates::Template* selectedTemplate() const;
    // Selects the template of that name (ignoring case); false when there is none.
    bool selectTemplate(const std::string& name);
    void setOnClicked(std::function<void()> clicked) { clicked_ = std::move(clicked); }
    void setOnNext(std::function<void()> next) { next_ = std::move(next); }

    ZemitListCtrl* list() const { return list_; }
    const std::vector<ProjectTemplates::Template>& templates() const { return templates_; }
    void onListDoubleClick() override;

private:
    std::string folder_;
    std::vector<ProjectTemplates::Template> templates_;
    ZemitListCtrl* list_;
    std::function<void()> clicked_;
    std::function<void()> next_;
};

} // namespace talvor
