#pragma once

#include "project/model/AdmBase.h"

#include <tinyxml.h>

#include <string>

// An item that owns an XML file of the model (a project or a workspace) and has a modified state.
// The file's sections are "target" elements under the root "project", told apart by "name".
namespace talvor {

class AdmContainer : public AdmBase {
public:
    virtual bool load() { return true; }
    virtual bool save(bool saveAs) {
        (void)saveAs;
        return true;
    }
    virtual bool createNew(const std::string& path) {
        (void)path;
        return true;
    }
    virtual bool rename(const std::string& newPath) {
        (void)newPath;
        return true;
    }
    virtual bool isModified() const { return modified_; }
    virtual void setModified(bool modified) { modified_ = modified; }

    // The first "target" of the first "project" element whose "name" is exactly `name`; nullptr
    // when there is none.
    static TiXmlElement* findTarget(TiXmlDocument& document, const std::string& name);
    static const TiXmlElement* findTarget(const TiXmlDocument& document, const std::string& name);
    // Removes every "target" of that name and appends a copy of `section` as the root's last child;
    // the root gets the current "version" (a missing root is created).
    static void replaceTarget(TiXmlDocument& document, const std::string& name, const TiXmlElement& section);
    // A new "target" element with the name.
    static TiXmlElement newTarget(const std::string& name);

private:
    bool modified_ = false;
};

} // namespace talvor
