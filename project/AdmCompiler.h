#pragma once

#include "project/AdmBase.h"
#include "project/ClasspathEntryList.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

// A JDK profile: a JDK home, the class-path entries every compile and run with it adds, and the
// user's own compiler command. The name is the AdmBase name.
namespace talvor {

class AdmCompiler : public AdmBase {
public:
    AdmCompiler() { name_.clear(); }

    // A copy with its own entries; the caller names it.
    std::unique_ptr<AdmCompiler> clone() const;

    const std::string& getHomePath() const { return homePath_; }
    void setHomePath(const std::string& home) { homePath_ = home; }
    const std::string& getCustomCommand() const { return customCommand_; }
    void setCustomCommand(const std::string& command) { customCommand_ = command; }
    bool isCustomEdit() const { return customEdit_; }
    void setCustomEdit(bool customEdit) { customEdit_ = customEdit; }

    std::string getJavacPath() const { return homePath_ + "/bin/javac"; }
    std::string getJarPath() const { return homePath_ + "/bin/jar"; }
    std::string getJavaPath() const { return homePath_ + "/bin/java"; }

    const std::vector<std::unique_ptr<AdmClasspath>>& getClasspathEntries() const {
        return entries_.entries();
    }
    ClasspathEntryList& classpath() { return entries_; }
    void addClasspathEntry(const std::string& path) { entries_.add(path); }
    void clearClasspathEntries() { entries_.clear(); }
    // The first entry whose path is exactly the text.
    AdmClasspath* findClasspathEntry(const std::string& path) const { return entries_.find(path); }
    // Every entry made absolute against the home folder, in list order.
    std::vector<std::string> getResolvedClasspath() const { return entries_.resolved(homePath_); }

    // The "compiler" element of the settings file.
    TiXmlElement toXml(bool isDefault) const;

private:
    std::string homePath_;
    ClasspathEntryList entries_;
    std::string customCommand_;
    bool customEdit_ = false;
};

} // namespace talvor
