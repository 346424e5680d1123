#pragma once

#include "project/model/AdmBase.h"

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

private:
    bool modified_ = false;
};

} // namespace talvor
