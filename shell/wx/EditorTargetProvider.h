#pragma once

#include "editors/search/TargetProvider.h"
#include "editors/wx/ControlSearchView.h"

#include <map>
#include <memory>

// The search's view of the program: the editor views of the main frame's tabs, opening files
// through the document registry, and the open workspace's projects.
namespace talvor {

class GenericEditorView;
class DocumentWindows;
struct ShellContext;

class EditorTargetProvider : public TargetProvider {
public:
    EditorTargetProvider(DocumentWindows& views, ShellContext& context) : views_(views), context_(context) {}

    std::vector<SearchView*> openViews() override;
    SearchView* activeView() override;
    SearchView* findOpenView(const std::string& path) override;
    SearchView* activateOrOpen(const std::string& path, AdmFile* item) override;
    std::size_t documentCount() override;
    void activateNextDocument() override;
    std::vector<AdmProject*> projects() override;
    AdmProject* activeProject() override;

    // The search's handle of an editor view (made once per view and kept while it is open).
    SearchView* searchViewOf(GenericEditorView* view);

private:
    void dropClosedViews();

    DocumentWindows& views_;
    ShellContext& context_;
    std::map<GenericEditorView*, std::unique_ptr<ControlSearchView>> handles_;
};

} // namespace talvor
