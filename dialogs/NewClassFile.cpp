/*
 * Works out where a new Java type's file goes, tells why it cannot go there, and writes it.
 * problemWith joins the checks: a root is given, targetFor accepts name and package, and
 * whyNotFree finds the place unused. write runs the same checks again, prepares the whole text in
 * memory, and only then touches the disk. The project's items are added last, for a file that is
 * already there.
 */
#include "dialogs/NewClassFile.h"

#include "core/FileUtils.h"
#include "dialogs/ClassTemplateFill.h"
#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "platform/SafeFileWrite.h"
#include "project/model/AdmFolder.h"

#include <filesystem>

#include <unistd.h>

namespace talvor {

namespace {

// Why the new file cannot go to `file`: it is there already, its name (or a folder's on the way) is
// longer than the file system takes, or the path cannot be looked at; empty when the place is free.
std::string whyNotFree(const std::string& file) {
    std::error_code failure;
    // symlink_status does not follow links, so a link that points nowhere still counts as
    // something that holds the name.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, failure);
    // Asked before the error code, because a library may set the code for a missing file as well.
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    if (!failure)
        return file + " exists already.";
    if (failure == std::errc::filename_too_long) {
        const std::filesystem::path path(file);
        // The longest name a folder on the way takes (255 bytes on the usual file systems).
        std::filesystem::path existing = path.parent_path();
        std::error_code ignored;
        // Climbs to the nearest folder that exists, since pathconf needs a real one. The last
        // condition ends the climb at the root, which is its own parent.
        while (!existing.empty() && !std::filesystem::exists(existing, ignored) &&
               existing != existing.parent_path())
            existing = existing.parent_path();
        const long nameMax = ::pathconf(existing.empty() ? "/" : existing.c_str(), _PC_NAME_MAX);
        // pathconf gives -1 when it fails or knows no limit; 255 is used then.
        const std::size_t limit = nameMax > 0 ? static_cast<std::size_t>(nameMax) : 255;
        for (const std::filesystem::path& part : path) {
            // Sizes are bytes and include the ending: a type name of 300 ASCII letters gives 305
            // with ".java", over a limit of 255. If no part is over, the path as a whole is what
            // is too long.
            if (part.native().size() > limit)
                return "The name \"" + part.native().substr(0, 40) +
                       "...\" is too long for a file or folder: it has " +
                       std::to_string(part.native().size()) + " bytes, the file system takes at most " +
                       std::to_string(limit) + ".";
        }
        return "The path " + file + " is too long for the file system (" + std::to_string(file.size()) +
               " bytes).";
    }
    return "Cannot check " + file + ": " + failure.message() + ".";
}

} // namespace

std::string NewClassFile::templatePath(const std::string& dataFolder, bool isInterface) {
    return dataFolder + (isInterface ? "/jTemplates/interface.cft" : "/jTemplates/class.cft");
}

bool NewClassFile::targetFor(const std::string& root, const ClassSpec& spec, std::string& file,
                             std::string* error) {
    if (!JavaNames::isIdentifier(spec.name)) {
        if (error != nullptr)
            *error = spec.name.empty() ? std::string("Enter a name for the new type.")
                                       : "\"" + spec.name + "\" is not a Java name.";
        return false;
    }
    std::filesystem::path folder;
    // On refusal the file argument stays as the caller passed it.
    if (!NewPackagePath::folderFor(root, spec.packageName, folder, error))
        return false;
    file = (folder / (spec.name + ".java")).string();
    return true;
}

std::string NewClassFile::problemWith(const std::string& root, const ClassSpec& spec) {
    std::string file;
    std::string error;
    if (root.empty())
        return "Choose a source folder.";
    // The disk is looked at only once the name and package have passed.
    if (!targetFor(root, spec, file, &error))
        return error;
    return whyNotFree(file);
}

bool NewClassFile::write(AdmFolder& sourceRoot, const ClassSpec& spec, const std::string& templateFile,
                         TypeLookup& types, std::string& file, std::string* error) {
    const std::string root = sourceRoot.getPath();
    if (const std::string problem = problemWith(root, spec); !problem.empty()) {
        if (error != nullptr)
            *error = problem;
        return false;
    }
    // The result can be ignored: problemWith has just accepted the same root and spec, and this
    // call only fills in the path.
    targetFor(root, spec, file, nullptr);
    std::string templateText;
    std::string readError;
    if (!readRegularFile(templateFile, templateText, &readError)) {
        if (error != nullptr)
            *error = "The template " + templateFile + " cannot be read: " + readError;
        return false;
    }
    std::string text;
    // Reading and expanding come before the folders are made, so a bad template leaves no empty
    // package folders behind.
    if (!ClassTemplateFill::expand(templateText, spec, types, text, error))
        return false;
    std::filesystem::path folder;
    if (!NewPackagePath::create(root, spec.packageName, folder, error))
        return false;
    // Checked again at the last moment: another program may have written the file meanwhile.
    if (const std::string taken = whyNotFree(file); !taken.empty()) {
        if (error != nullptr)
            *error = taken;
        return false;
    }
    if (!platform::writeFileSafely(file, text, error))
        return false;
    NewPackagePath::addItems(sourceRoot, file);
    return true;
}

} // namespace talvor
