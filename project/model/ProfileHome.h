#pragma once

#include "project/model/ClasspathEntryList.h"

#include <memory>
#include <string>
#include <vector>

// What JDK and server profiles share: a home folder and the class-path entries the profile owns,
// resolved against that home.
namespace talvor {

class ProfileHome {
public:
    const std::string& getHomePath() const { return homePath_; }
    void setHomePath(const std::string& home) { homePath_ = home; }

    const std::vector<std::unique_ptr<AdmClasspath>>& getClasspathEntries() const {
        return entries_.entries();
    }
    ClasspathEntryList& classpath() { return entries_; }
    const ClasspathEntryList& classpath() const { return entries_; }
    void addClasspathEntry(const std::string& path) { entries_.add(path); }
    void clearClasspathEntries() { entries_.clear(); }
    // The first entry whose path is exactly the text: Linux file names differ by case, so an entry
    // in other letters names another file.
    AdmClasspath* findClasspathEntry(const std::string& path) const { return entries_.find(path); }
    // Every entry made absolute against the home folder, in list order.
    std::vector<std::string> getResolvedClasspath() const { return entries_.resolved(homePath_); }

protected:
    ProfileHome() = default;
    ~ProfileHome() = default;

private:
    std::string homePath_;
    ClasspathEntryList entries_;
};

} // namespace talvor
