#pragma once

#include "dialogs/NewProjectPlan.h"
#include "dialogs/wx/DlgProjectBasics.h"
#include "dialogs/wx/DlgProjectTemplate.h"
#include "ui/wx/DlgWizard1.h"

#include <functional>
#include <string>
#include <vector>

// File > New > Project: a template, then the project's name and folders. OK checks the whole plan
// before anything is written, asks once about files that are there already (keeping them is the
// default), and hands the plan to the caller, which closes the open workspace, writes it and shows
// the project. The wizard stays open while anything is refused.
namespace talvor {

class DlgNewProject : public DlgWizard1 {
public:
    // False (with the reason, or none when the user cancelled) keeps the wizard open.
    using Create = std::function<bool(const NewProjectPlan& plan, bool replaceExisting, std::string* error)>;
    // Answers whether the listed files are kept.
    using AskKeep = std::function<bool(const std::vector<std::string>& existing)>;

    DlgNewProject(wxWindow* parent, std::string templatesFolder, std::string defaultFolder, Create create);
    ~DlgNewProject() override;

    void nextPage() override;
    void previousPage() override;
    bool onOK();

    DlgProjectTemplate& templatePage() { return *template_; }
    DlgProjectBasics& basicsPage() { return *basics_; }
    void setAskKeep(AskKeep ask) { askKeep_ = std::move(ask); }
    const std::string& lastError() const { return lastError_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    void showKind();

    Create create_;
    AskKeep askKeep_;
    DlgProjectTemplate* template_;
    DlgProjectBasics* basics_;
    std::string lastError_;
    bool quiet_ = false;
};

} // namespace talvor
