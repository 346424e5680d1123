#pragma once

#include "dialogs/FileTemplateCatalog.h"
#include "dialogs/wx/DlgFileGeneral.h"
#include "ui/wx/DlgWizard1.h"

#include <functional>

// File > New > File...: one page of templates. OK (or a double-click on a template) hands the chosen
// template, or nothing when none is selected, to the caller, which opens the new untitled document.
namespace talvor {

class DlgNewFile : public DlgWizard1 {
public:
    using Create = std::function<void(const FileTemplate* chosen)>;

    DlgNewFile(wxWindow* parent, FileTemplateCatalog catalog, Create create);
    ~DlgNewFile() override;

    DlgFileGeneral& page() { return *page_; }
    // What OK does.
    void choose();

private:
    FileTemplateCatalog catalog_;
    Create create_;
    DlgFileGeneral* page_;
};

} // namespace talvor
