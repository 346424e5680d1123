#pragma once

#include "dialogs/NewProjectPlan.h"
#include "dialogs/ProjectPageValues.h"
#include "dialogs/wx/DlgProjectClasspath.h"
#include "dialogs/wx/DlgProjectCompiler.h"
#include "dialogs/wx/DlgProjectGeneral.h"
#include "dialogs/wx/DlgProjectSource.h"
#include "dialogs/wx/DlgProjectTemplate.h"
#include "dialogs/wx/DlgProjectWebServer.h"
#include "project/model/ProjectServices.h"
#include "ui/wx/DlgWizard1.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// File > New > Project and the project tree's Add New Project: a template, then the project
// properties pages (General, Source, Classpath, JDK and, for a web application, Web Server). OK
// checks the whole plan before anything is written, asks once about files that are there already
// (keeping them is the default), and hands the plan to the caller, which writes it and shows the
// project. The wizard stays open while anything is refused.
namespace talvor {

class DlgNewProject : public DlgWizard1 {
public:
    // False (with the reason, or none when the user cancelled) keeps the wizard open.
    using Create = std::function<bool(const NewProjectPlan& plan, bool replaceExisting, std::string* error)>;
    // Answers whether the listed files are kept; nothing when the user cancelled the creation.
    using AskKeep = std::function<std::optional<bool>(const std::vector<std::string>& existing)>;
    // Answers whether the template's files go into a source folder that holds sources already;
    // nothing when the user cancelled the creation.
    using AskAddSources =
        std::function<std::optional<bool>(const std::string& folder, const std::vector<std::string>& files)>;

    // defaultFolder: the settings' default folder (an empty path puts the project there).
    DlgNewProject(wxWindow* parent, std::string templatesFolder, std::string defaultFolder,
                  ProjectServices& services, Create create);
    ~DlgNewProject() override;

    void nextPage() override;
    void previousPage() override;
    bool onOK();

    // What the Profiles buttons of the JDK and Web Server pages open; true when the dialog ended with OK.
    void setProfilesCommands(std::function<bool(wxWindow*)> jdk, std::function<bool(wxWindow*)> servers);
    // The request the pages describe now (the General page's empty path: the default folder + name).
    NewProjectPlan::Request request();

    DlgProjectTemplate& templatePage() { return *template_; }
    DlgProjectGeneral& generalPage() { return *general_; }
    DlgProjectSource& sourcePage() { return *source_; }
    DlgProjectClasspath& classpathPage() { return *classpath_; }
    DlgProjectCompiler& compilerPage() { return *compiler_; }
    // nullptr unless a web application was chosen.
    DlgProjectWebServer* webServerPage() const { return webServer_; }
    void setAskKeep(AskKeep ask) { askKeep_ = std::move(ask); }
    void setAskAddSources(AskAddSources ask) { askAddSources_ = std::move(ask); }
    const std::string& lastError() const { return lastError_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    // The picture, the web row and the Web Server page of the chosen template's kind.
    void showKind();
    // The General page's path: the source list's default entry and where the class path's dialogs start.
    void followPath();
    // OK is enabled past the first page while the name can name a project; the General page says why not.
    void updateOk();

    std::string defaultFolder_;
    ProjectServices& services_;
    Create create_;
    AskKeep askKeep_;
    AskAddSources askAddSources_;
    // The path whose source folders were last looked for.
    std::string searchedPath_;
    DlgProjectTemplate* template_;
    DlgProjectGeneral* general_;
    DlgProjectSource* source_;
    DlgProjectClasspath* classpath_;
    DlgProjectCompiler* compiler_;
    DlgProjectWebServer* webServer_ = nullptr;
    std::function<bool(wxWindow*)> serverProfiles_;
    std::string lastError_;
    bool quiet_ = false;
};

} // namespace talvor
