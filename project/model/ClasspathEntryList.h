#pragma once

#include "project/model/AdmClasspath.h"

#include <memory>
#include <string>
#include <vector>

// The owned class-path entries of a JDK or server profile, resolved against the profile's home.
namespace talvor {

class ClasspathEntryList {
public:
    const std::vector<std::unique_ptr<AdmClasspath>>& entries() const { return entries_; }
    void add(const std::string& path) { entries_.push_back(std::make_unique<AdmClasspath>(nullptr, path)); }
    void clear() { entries_.clear(); }
    // The first entry whose path is exactly the text.
    AdmClasspath* find(const std::string& path) const;
    // Every entry made absolute against the home folder, in order.
    std::vector<std::string> resolved(const std::string& home) const;
    // A copy with entries of its own.
    void copyTo(ClasspathEntryList& other) const;

private:
    std::vector<std::unique_ptr<AdmClasspath>> entries_;
};

} // namespace talvor
