#pragma once

#include "dialogs/FileTemplateCatalog.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitEventContainer.h"
#include "ui/wx/ZemitListCtrl.h"

#include <wx/stattext.h>

#include <functional>
#include <vector>

// The New File wizard's page: the template categories on the left, the chosen category's templates
// on the right, the clicked template's name and description below. The lists show one column; what
// an item stands for is kept beside the list and found through the item's data.
namespace talvor {

class DlgFileGeneral : public DlgWizardPane, public ZemitEventContainer {
public:
    DlgFileGeneral(wxWindow* parent, const FileTemplateCatalog& catalog);

    // Lists the category folders, the preselected one selected.
    void scanFileTemplates();
    // Lists the templates of the selected category, "defaultSelected" ones selected.
    void readFileTemplate();
    // The selected template; nullptr with none.
    const FileTemplate* selectedTemplate() const;
    // A double-click on a template.
    void setOnChoose(std::function<void()> choose) { choose_ = std::move(choose); }

    ZemitListCtrl* categoryList() const { return categoryList_; }
    ZemitListCtrl* templateList() const { return templateList_; }
    wxStaticText* descriptionText() const { return description_; }

    void onListDoubleClick() override;

private:
    static long selectedRow(const wxListCtrl& list);

    const FileTemplateCatalog& catalog_;
    std::vector<FileTemplateCategory> categories_;
    std::vector<FileTemplate> templates_;
    ZemitListCtrl* categoryList_;
    ZemitListCtrl* templateList_;
    wxStaticText* description_;
    std::function<void()> choose_;
};

} // namespace talvor
