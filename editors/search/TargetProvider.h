#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the search engine needs of the open documents and the workspace: the editor views in the
// application's order, the active one, opening a file, and the projects. The document registry
// implements it; tests and tools fake it. UI thread only.
namespace talvor {

class AdmFile;
class AdmProject;
class SearchView;

class TargetProvider {
public:
    virtual ~TargetProvider() = default;

    // Every open editor view, in the order the views were made.
    virtual std::vector<SearchView*> openViews() = 0;
    // The active editor view; nullptr when none is active.
    virtual SearchView* activeView() = 0;
    // The open editor view of the path; nullptr when the file is not open.
    virtual SearchView* findOpenView(const std::string& path) = 0;
    // Brings the file's editor to the front or opens it; its view, nullptr when it could not open.
    virtual SearchView* activateOrOpen(const std::string& path, AdmFile* item) = 0;
    // The number of open documents, and a step to the next document window (which may make an
    // editor view active).
    virtual std::size_t documentCount() = 0;
    virtual void activateNextDocument() = 0;

    // The workspace's projects in its order, and the active one (nullptr for none).
    virtual std::vector<AdmProject*> projects() = 0;
    virtual AdmProject* activeProject() = 0;
};

} // namespace talvor
