#pragma once

#include "platform/FolderChangeWatcher.h"
#include "project/workspace/DocumentHost.h"

#include <string>

// Sits between the folder watcher and the project model: the reports our own saves cause (the file
// written through a temporary sibling "<path>.tmp-XXXXXX" renamed onto it) arrive after the save
// returned and would make the model drop and re-add the item an open document is linked to. A report
// of an open document's path or of its temporary sibling is dropped while the file's stamp is still
// the one the document's save recorded; any later change on disk gets through. UI thread.
namespace talvor {

class OwnSaveFilter {
public:
    explicit OwnSaveFilter(DocumentHost& documents);

    // True when the report comes from one of our own saves and the model must not hear of it.
    bool isOwnSave(const platform::FolderChange& change);

private:
    // The path an own save's report is about: the path itself, or the target of its temporary sibling.
    static std::string savedPath(const std::string& path);
    bool stampIsOwn(const std::string& path);

    DocumentHost& documents_;
};

} // namespace talvor
