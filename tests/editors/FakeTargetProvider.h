/*
 * Supplies search code with documents held in memory, so that a test can set up views and projects
 * and then read back what was asked for. The views are owned here and stay until the provider
 * goes; the active view is a plain pointer, set by opening, by activating or directly by the test.
 */
#pragma once

#include "editors/search/FindInFilesScan.h"
#include "editors/search/MemorySearchView.h"
#include "editors/search/TargetProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace talvor {

// Open views held in memory, in the order they were opened; opening a file reads it into a new view,
// which becomes the active one.
class FakeTargetProvider : public talvor::TargetProvider {
public:
    talvor::MemorySearchView& openView(const std::string& path, std::string_view text,
                                       bool readOnly = false) {
        // Each view has its own allocation, so references and pointers handed out earlier stay
        // valid when the vector grows.
        views_.push_back(std::make_unique<talvor::MemorySearchView>(path, text, readOnly));
        active_ = views_.back().get();
        return *views_.back();
    }

    std::vector<talvor::SearchView*> openViews() override {
        std::vector<talvor::SearchView*> out;
        for (auto& view : views_)
            out.push_back(view.get());
        return out;
    }
    talvor::SearchView* activeView() override { return active_; }
    void setActive(talvor::SearchView* view) { active_ = view; }
    talvor::SearchView* findOpenView(const std::string& path) override {
        for (auto& view : views_)
            if (view->path() == path)
                return view.get();
        return nullptr;
    }
    talvor::SearchView* activateOrOpen(const std::string& path, talvor::AdmFile*) override {
        // Counts each request, also one for a view already open or a file that cannot be read; in
        // the latter case the active view stays as it was.
        ++opens;
        if (talvor::SearchView* open = findOpenView(path))
            return active_ = open;
        std::optional<std::string> bytes = talvor::FindInFilesScan::readTextFile(path);
        if (!bytes)
            return nullptr;
        return &openView(path, *bytes);
    }
    std::size_t documentCount() override { return views_.size(); }
    // Only counted: the active view does not change.
    void activateNextDocument() override { ++nextSteps; }
    std::vector<talvor::AdmProject*> projects() override { return projectList; }
    talvor::AdmProject* activeProject() override {
        return projectList.empty() ? nullptr : projectList.front();
    }

    std::vector<talvor::AdmProject*> projectList;
    int opens = 0;
    int nextSteps = 0;

private:
    std::vector<std::unique_ptr<talvor::MemorySearchView>> views_;
    talvor::SearchView* active_ = nullptr;
};

} // namespace talvor
