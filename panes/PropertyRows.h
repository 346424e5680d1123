#pragma once

#include "project/model/AdmBase.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/DocumentHost.h"

#include <string>
#include <vector>

// What the properties pane shows for a project item or a document without a file: categories and
// rows of caption, value, description and whether the value may be edited; and the renames that an
// edited name asks for. Texts come from the string table.
namespace talvor {

struct PropertyRow {
    bool category = false; // a category starts; the rows up to the next one belong to it
    std::string caption;
    std::string value;
    unsigned descriptionId = 0; // 0: a fixed text
    std::string description;
    bool editable = false;
};

struct PropertyContext {
    // The open workspace (for "Active"); nullptr without one.
    const AdmWorkspace* workspace = nullptr;
    // The open documents (for a file's "Modified"); nullptr: none is open.
    DocumentHost* documents = nullptr;
    // The registered file types (for "File Type"); nullptr: none is registered.
    const AdmFileTypes* fileTypes = nullptr;
};

// The rows of the item by its kind: workspace, project, source root, folder, class-path entry, file;
// the external-files group and an untitled workspace have an empty "General". nullptr: no rows.
std::vector<PropertyRow> propertiesOf(const AdmBase* item, const PropertyContext& context);
// The rows of an open document's path (empty for a new, unnamed one). Its name is read-only.
std::vector<PropertyRow> documentPropertiesOf(const std::string& path);

// The row of the caption was edited to `value` for the item: the workspace's name, a folder's or a
// file's name renames it (never onto an existing entry). False with a message when the rename was
// refused or failed; false without one when the caption names nothing to rename.
bool renameFromProperty(AdmBase& item, const std::string& caption, const std::string& value,
                        UserPrompter& prompter);

} // namespace talvor
