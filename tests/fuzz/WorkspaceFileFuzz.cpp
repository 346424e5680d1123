#include "FuzzTargets.h"

#include "project/files/ProjectXml.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace talvor {

namespace {

using namespace talvor;

class NoPrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string&, PromptButtons, PromptIcon) override { return PromptAnswer::No; }
    PromptWithCheckBox askWithCheckBox(const std::string&, const std::string&, PromptIcon) override {
        return {PromptAnswer::No, false};
    }
    std::optional<std::string> chooseSavePath(const SaveDialogRequest&) override { return std::nullopt; }
    void inform(const std::string&, PromptIcon) override {}
};

// A private folder for the two files, made once and removed at exit.
struct WorkspaceBench {
    WorkspaceBench() : services(profiles, prompter) {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvor-fuzz-ws-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
    }
    ~WorkspaceBench() {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    ProfileRegistry profiles;
    NoPrompter prompter;
    ProjectServices services;
    std::string folder;
};

WorkspaceBench& workspaceBench() {
    static WorkspaceBench instance;
    return instance;
}

} // namespace

// The bytes as a workspace file and as its interface file: the projects it names opened (most are
// missing), the bookmarks read, and every section written back.
int fuzzWorkspaceFile(const std::uint8_t* data, std::size_t size) {
    WorkspaceBench& state = workspaceBench();
    if (state.folder.empty())
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The input files are plain writes: a synced write per input would be most of the time spent.
    for (const char* name : {"/main.cws", "/main.cwi"}) {
        std::ofstream out(state.folder + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return 0;
    }
    AdmWorkspace workspace(state.services);
    workspace.setFullPath(state.folder + "/main.cws");
    workspace.load();
    workspace.loadWorkspaceInfo();
    (void)printXml(workspace.writeWorkspaceElement());
    (void)printXml(workspace.writeBookmarksElement());
    (void)workspace.nextBookmark();
    (void)workspace.previousBookmark();
    workspace.saveWorkspaceInfo();
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzWorkspaceFile)

} // namespace talvor