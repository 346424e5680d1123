/*
 * Gives the search one lasting handle for each editor view and answers its questions about tabs,
 * opening files and projects. Each lookup of a view goes through searchViewOf, which first throws
 * away handles of views no longer in a tab and then finds or makes the one asked for. Callers get
 * plain pointers that this object owns, so a pointer is good only while its view stays open.
 */
#include "shell/wx/EditorTargetProvider.h"

#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/GenericEditorView.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectModelRoot.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/ShellContext.h"

namespace talvor {

// Compares addresses only and never looks inside a stored view, because that view may already be
// destroyed.
void EditorTargetProvider::dropClosedViews() {
    std::vector<GenericEditorView*> open;
    for (CChildFrame* child : views_.childFrames())
        open.push_back(child->editorView());
    std::erase_if(handles_, [&](const auto& entry) {
        return std::find(open.begin(), open.end(), entry.first) == open.end();
    });
}

SearchView* EditorTargetProvider::searchViewOf(GenericEditorView* view) {
    if (view == nullptr || view->window() == nullptr)
        return nullptr;
    // Dropping must come before the lookup: a new view could be allocated at a closed one's
    // address and would otherwise be given the old handle.
    dropClosedViews();
    std::unique_ptr<ControlSearchView>& handle = handles_[view];
    if (handle == nullptr)
        handle = std::make_unique<ControlSearchView>(*view);
    return handle.get();
}

std::vector<SearchView*> EditorTargetProvider::openViews() {
    std::vector<SearchView*> views;
    for (CChildFrame* child : views_.childFrames())
        if (SearchView* view = searchViewOf(child->editorView()))
            views.push_back(view);
    return views;
}

SearchView* EditorTargetProvider::activeView() {
    return searchViewOf(views_.activeView());
}

SearchView* EditorTargetProvider::findOpenView(const std::string& path) {
    for (SearchView* view : openViews())
        if (view->path() == path)
            return view;
    return nullptr;
}

// An id of 0 means the document did not open. Otherwise the result is whichever view is active
// after the open, not one looked up by path.
SearchView* EditorTargetProvider::activateOrOpen(const std::string& path, AdmFile* item) {
    if (context_.documents.open(path, "", item) == 0)
        return nullptr;
    return activeView();
}

std::size_t EditorTargetProvider::documentCount() {
    return views_.childFrames().size();
}

void EditorTargetProvider::activateNextDocument() {
    const std::vector<CChildFrame*> frames = views_.childFrames();
    if (frames.empty())
        return;
    GenericEditorView* active = views_.activeView();
    // With three tabs and the last one active, (2 + 1) % 3 gives 0, the first tab. When no tab
    // matches the active view, next stays 0 too.
    std::size_t next = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i]->editorView() == active)
            next = (i + 1) % frames.size();
    frames[next]->Activate();
}

std::vector<AdmProject*> EditorTargetProvider::projects() {
    std::vector<AdmProject*> result;
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(context_.model.workspace()))
        for (const auto& project : workspace->getProjects())
            result.push_back(project.get());
    return result;
}

AdmProject* EditorTargetProvider::activeProject() {
    auto* workspace = dynamic_cast<AdmWorkspace*>(context_.model.workspace());
    return workspace != nullptr ? workspace->getActiveProject() : nullptr;
}

} // namespace talvor
