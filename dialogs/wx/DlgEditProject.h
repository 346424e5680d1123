#pragma once

#include "dialogs/ProjectPagesApply.h"
#include "ui/wx/DlgWizard2.h"

#include <functional>
#include <map>

// The properties of an open project: General, Source, Classpath, JDK and, for web projects, Web
// Server. Apply and OK check every page before anything changes, then apply and save the project;
// OK answers OK only once that succeeded. A refused page is told and shown, and the dialog stays
// open; a read-only project is told and the dialog answers Cancel.
namespace talvor {

class AdmProject;
class DlgProjectClasspath;
class DlgProjectCompiler;
class DlgProjectGeneral;
class DlgProjectSource;
class DlgProjectWebServer;

class DlgEditProject : public DlgWizard2 {
public:
    // The start page by its template id; any other id starts on General.
    static constexpr int kGeneralPage = 142;
    static constexpr int kSourcePage = 140;
    static constexpr int kClasspathPage = 143;
    static constexpr int kJdkPage = 145;
    static constexpr int kWebServerPage = 61472;

    // defaultFolder: the settings' default folder (New on the list pages starts there).
    DlgEditProject(wxWindow* parent, AdmProject& project, int startPage, const std::string& defaultFolder);

    // Shows the project again in the tree after a save.
    void setRefreshTree(std::function<void(AdmProject&)> refresh) { refreshTree_ = std::move(refresh); }
    // What the pages' Profiles buttons open; true when the profiles dialog ended with OK.
    void setProfilesCommands(std::function<bool(wxWindow*)> jdk, std::function<bool(wxWindow*)> servers);

    void apply() override;
    // Checks, applies and saves (the pages' values); the result says how far it came.
    ProjectApplyResult applyPages();
    // The pages' values as their controls hold them.
    ProjectPageValues pageValues();
    // The same for any set of these pages (the new-project wizard's); webServer may be nullptr.
    static ProjectPageValues valuesOf(DlgProjectGeneral& general, const DlgProjectSource& source,
                                      const DlgProjectClasspath& classpath,
                                      const DlgProjectCompiler& compiler,
                                      const DlgProjectWebServer* webServer);
    // Whether an Apply or OK applied and saved the project.
    bool wasApplied() const { return applied_; }
    void onPageSelected() override;

    DlgProjectGeneral* generalPage() const { return general_; }
    DlgProjectSource* sourcePage() const { return source_; }
    DlgProjectClasspath* classpathPage() const { return classpath_; }
    DlgProjectCompiler* compilerPage() const { return compiler_; }
    // nullptr for a project that is no web project.
    DlgProjectWebServer* webServerPage() const { return webServer_; }

private:
    void onOK();
    void onCancel();
    void showProjectPage(ProjectPage page);

    AdmProject& project_;
    DlgProjectGeneral* general_ = nullptr;
    DlgProjectSource* source_ = nullptr;
    DlgProjectClasspath* classpath_ = nullptr;
    DlgProjectCompiler* compiler_ = nullptr;
    DlgProjectWebServer* webServer_ = nullptr;
    std::map<ProjectPage, wxTreeItemId> items_;
    std::map<DlgWizardPane*, wxString> titles_;
    std::function<void(AdmProject&)> refreshTree_;
    bool applied_ = false;
};

} // namespace talvor
