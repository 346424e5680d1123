#include "dialogs/NewClassFile.h"

#include "core/FileUtils.h"
#include "dialogs/ClassTemplateFill.h"
#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "platform/SafeFileWrite.h"
#include "project/model/AdmFolder.h"

#include <filesystem>

namespace talvor {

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
    if (!targetFor(root, spec, file, &error))
        return error;
    std::error_code failure;
    if (std::filesystem::symlink_status(file, failure).type() != std::filesystem::file_type::not_found)
        return file + " exists already.";
    return {};
}

bool NewClassFile::write(AdmFolder& sourceRoot, const ClassSpec& spec, const std::string& templateFile,
                         TypeLookup& types, std::string& file, std::string* error) {
    const std::string root = sourceRoot.getPath();
    if (const std::string problem = problemWith(root, spec); !problem.empty()) {
        if (error != nullptr)
            *error = problem;
        return false;
    }
    targetFor(root, spec, file, nullptr);
    std::string templateText;
    std::string readError;
    if (!readRegularFile(templateFile, templateText, &readError)) {
        if (error != nullptr)
            *error = "The template " + templateFile + " cannot be read: " + readError;
        return false;
    }
    std::string text;
    if (!ClassTemplateFill::expand(templateText, spec, types, text, error))
        return false;
    std::filesystem::path folder;
    if (!NewPackagePath::create(root, spec.packageName, folder, error))
        return false;
    // Checked again at the last moment: another program may have written the file meanwhile.
    std::error_code failure;
    if (std::filesystem::symlink_status(file, failure).type() != std::filesystem::file_type::not_found) {
        if (error != nullptr)
            *error = file + " exists already.";
        return false;
    }
    if (!platform::writeFileSafely(file, text, error))
        return false;
    NewPackagePath::addItems(sourceRoot, file);
    return true;
}

} // namespace talvor
