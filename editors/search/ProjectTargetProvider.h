#pragma once

#include "editors/search/TargetProvider.h"

#include <vector>

// The targets of projects with no editor open, the first project the active one: what the
// command-line tools and the benchmarks search.
namespace talvor {

class ProjectTargetProvider : public TargetProvider {
public:
    explicit ProjectTargetProvider(std::vector<AdmProject*> projects = {}) : projects_(std::move(projects)) {}

    void addProject(AdmProject* project) { projects_.push_back(project); }

    std::vector<SearchView*> openViews() override { return {}; }
    SearchView* activeView() override { return nullptr; }
    SearchView* findOpenView(const std::string&) override { return nullptr; }
    SearchView* activateOrOpen(const std::string&, AdmFile*) override { return nullptr; }
    std::size_t documentCount() override { return 0; }
    void activateNextDocument() override {}
    std::vector<AdmProject*> projects() override { return projects_; }
    AdmProject* activeProject() override { return projects_.empty() ? nullptr : projects_.front(); }

private:
    std::vector<AdmProject*> projects_;
};

} // namespace talvor
