#pragma once

#include "project/model/AdmBase.h"

#include <string>

// An item backed by a file or folder on disk, inside a project (or the workspace's loose files).
namespace talvor {

class AdmFolder;
class AdmProject;
class AdmSource;
struct ProjectServices;

class AdmCustomFile : public AdmBase {
public:
    AdmCustomFile(AdmProject* project, AdmBase* parent) : project_(project), parent_(parent) {}

    // The project whose roots hold the item; nullptr for external and loose files.
    AdmProject* getProject() const { return project_; }
    AdmBase* getParent() const { return parent_; }
    // The parent when it is a folder.
    AdmFolder* getParentFolder() const;

    // Below a folder: the folder's path, '/' and the file name. Otherwise the full path the item was
    // given, else its file name.
    std::string getPath() const override;
    virtual void setFileName(const std::string& fileName) { fileName_ = fileName; }
    // The source root the item lies in (a root answers itself); nullptr outside every source root.
    virtual AdmSource* getSourceRoot() const;
    // The folders between the source root and the item, '/'-separated ("a/x" for a file in a/x).
    std::string getRelativeFolderPath() const;

    // Moves the file or folder on disk to newPath, which must name an entry of the same folder
    // (one component changed). Never replaces an existing entry and never crosses devices. Packages
    // below a renamed source folder move with it. False with the reason in error when nothing moved.
    bool renameOnDisk(const std::string& newPath, std::string* error = nullptr);
    // The item follows an entry already renamed on disk (also the folder watcher's report).
    void renameTo(const std::string& newPath);

    // Moves the file or folder to the trash. A root folder of a project is refused, and so is an
    // entry that holds the project folder. Outside the project folder (a source root kept elsewhere)
    // the user confirms once for that root. When the trash cannot take it, the user may delete it for
    // good. The item stays in the model; the caller removes it. False when the entry is still there.
    bool deleteFromDisk(ProjectServices& services, std::string* error = nullptr);

    // Asks the project's folder watcher to follow the item's folder, or to let it go; nothing
    // without a watcher or a path.
    void watchPath() const;
    void unwatchPath() const;

protected:
    // After a rename: the folder re-homes its packages, the file its model and document.
    virtual void pathChanged(const std::string& oldPath) { (void)oldPath; }

private:
    AdmProject* project_;
    AdmBase* parent_;
};

} // namespace talvor
