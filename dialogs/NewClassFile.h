#pragma once

#include "dialogs/ClassSpec.h"
#include "dialogs/TypeLookup.h"

#include <string>

namespace talvor {

class AdmFolder;

// Where the class wizard writes and what it refuses: the file of the new type below its source
// root, never one that is there already, written whole (UTF-8) and added to the project's items
// before the folder watcher reports it.
class NewClassFile {
public:
    // dataFolder + "/jTemplates/class.cft" or ".../interface.cft".
    static std::string templatePath(const std::string& dataFolder, bool isInterface);
    // root/package folders/Name.java; false with the reason when the name or package is refused.
    static bool targetFor(const std::string& root, const ClassSpec& spec, std::string& file,
                          std::string* error);
    // What keeps OK disabled as the user types: empty when the file may be written, else the reason
    // (a name or package refused, a file of that name already there).
    static std::string problemWith(const std::string& root, const ClassSpec& spec);
    // Fills the template and writes the file, creating the package's folders; then the file's item
    // joins the source root's items. False with a message (the template's path when it is missing)
    // and nothing written when any step fails.
    static bool write(AdmFolder& sourceRoot, const ClassSpec& spec, const std::string& templateFile,
                      TypeLookup& types, std::string& file, std::string* error);
};

} // namespace talvor
