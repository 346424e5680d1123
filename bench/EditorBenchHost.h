#pragma once

#include "bench/QuietPrompter.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDocOpener.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"

#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace talvor {

namespace bench {

// The editors as the program hosts them, without the rest of the main frame: a document manager under
// an MDI parent frame with the editor templates, the open-document registry opening through them, and
// the services the views read, with a fresh temporary folder for the benchmark's files. Made after the
// toolkit has started, gone before it stops: its end closes every document unsaved, destroys the
// frame and removes the folder.
class EditorBenchHost {
public:
    struct Options {
        // The temporary folder's name; the process id is added.
        std::string folderName;
        // Settings read from and saved to a file in the folder; else kept in memory only.
        bool settingsFile = false;
        // A workspace (its file in the folder) that the registry files bookmarks under.
        bool workspace = false;
        // Templates added before the generic ones, which take every file the others leave.
        std::function<void(wxDocManager&, EditorServices&)> addTemplates{};
    };

    // Shows the frame and lets it paint.
    explicit EditorBenchHost(const Options& options);
    ~EditorBenchHost();
    EditorBenchHost(const EditorBenchHost&) = delete;
    EditorBenchHost& operator=(const EditorBenchHost&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    OpenDocumentRegistry& registry() { return registry_; }
    CGlobalSetting& settings() { return settings_; }
    wxDocManager& manager() { return *manager_; }
    // Null without Options::workspace.
    AdmWorkspace* workspace() { return workspace_.get(); }
    // Adds a project to the workspace (Options::workspace) over the files already in `sourceRoot`:
    // bookmarks are kept only in a project's files.
    void addProject(const std::filesystem::path& sourceRoot);

private:
    using ParentFrame = wxDocParentFrameAny<wxAuiMDIParentFrame>;

    std::filesystem::path folder_;
    QuietPrompter prompter_;
    ProfileRegistry profiles_;
    ProjectServices projectServices_;
    std::unique_ptr<AdmWorkspace> workspace_;
    CGlobalSetting settings_;
    OpenDocumentRegistry registry_;
    EditorServices services_;
    wxDocManager* manager_;
    ParentFrame* frame_;
    EditorDocOpener opener_;
};

} // namespace bench

} // namespace talvor
