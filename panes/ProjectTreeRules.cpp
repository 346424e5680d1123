/*
 * Answers questions about project tree items, file names and paths: which image to draw, how
 * siblings sort, what may be transferred, which names are acceptable or still free. Item kinds are
 * decided by dynamic_cast on the model classes, so a null item counts as neither file nor folder.
 * The functions share no state and need no order of calls. isProjectFile and freeNewItemName read
 * the disk, so their answers hold only for the moment of the call.
 */
#include "panes/ProjectTreeRules.h"

#include "core/PathUtils.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmContainer.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmSource.h"

#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

// Folds by plain arithmetic, so the result does not depend on the locale: 'Q' (81) becomes 81 - 65
// + 97 = 113, 'q'. Bytes from 128 up, such as parts of UTF-8 sequences, pass unchanged.
unsigned char foldAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool isFileItem(const AdmBase* item) {
    return dynamic_cast<const AdmFile*>(item) != nullptr;
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(foldAsciiUpper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

int fileImageFor(std::string_view fileName) {
    const std::string extension = lowerAscii(getFileExtension(fileName));
    if (extension == ".java" || extension == ".jsp")
        return kImageSourceFile;
    if (extension == ".jar" || extension == ".war")
        return kImageArchive;
    return kImageOtherFile;
}

int projectImageFor(int projectType) {
    switch (projectType) {
    case 1:
        return kImageAppletProject;
    case 2:
        return kImageWebProject;
    default:
        return kImageApplicationProject;
    }
}

// Items that are neither file nor folder, null included, are placed by name alone. "Main.java"
// against "main.txt" matches up to the dot, then 'j' (106) minus 't' (116) returns -10. Names that
// differ only in ASCII case return 0.
int compareProjectTreeItems(const AdmBase* first, const AdmBase* second) {
    const bool firstFolder = isFolderItem(first);
    const bool secondFolder = isFolderItem(second);
    if (firstFolder && isFileItem(second))
        return -1;
    if (isFileItem(first) && secondFolder)
        return 1;
    const std::string empty;
    const std::string& a = first != nullptr ? first->getFileName() : empty;
    const std::string& b = second != nullptr ? second->getFileName() : empty;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = static_cast<int>(foldAsciiUpper(static_cast<unsigned char>(a[i]))) -
                               static_cast<int>(foldAsciiUpper(static_cast<unsigned char>(b[i])));
        if (difference != 0)
            return difference;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool isProjectFile(const std::string& path) {
    TiXmlDocument document;
    if (!loadXmlFile(path, document).loaded())
        return false;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Value(), "project") != 0)
        return false;
    // A matching name without a direct "javac" child does not end the search; a later target of
    // the same name may still qualify.
    for (const TiXmlElement* target = root->FirstChildElement("target"); target != nullptr;
         target = target->NextSiblingElement("target")) {
        const char* name = target->Attribute("name");
        if (name != nullptr && std::strcmp(name, "compile_project") == 0 &&
            target->FirstChildElement("javac") != nullptr)
            return true;
    }
    return false;
}

bool isValidItemName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool isFolderItem(const AdmBase* item) {
    return dynamic_cast<const AdmFolder*>(item) != nullptr;
}

bool canTransferItem(const AdmBase* item) {
    if (item == nullptr)
        return false;
    if (isFileItem(item))
        return true;
    // Source roots and the output folder are folders by class, so they have to be excluded
    // explicitly.
    return isFolderItem(item) && dynamic_cast<const AdmSource*>(item) == nullptr &&
           dynamic_cast<const AdmOutput*>(item) == nullptr;
}

bool canReceiveFiles(const AdmBase* item) {
    return isFolderItem(item);
}

} // namespace talvor

namespace talvor {

std::optional<std::string> freeNewItemName(const std::string& folder, std::string_view base, bool file) {
    for (int number = 1; number <= 99; ++number) {
        std::string name(base);
        if (number > 1)
            name += std::to_string(number);
        if (file)
            name += ".txt";
        // symlink_status looks at the entry itself, so a dangling link still counts as taken.
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(folder + "/" + name, error)))
            return name;
    }
    return std::nullopt;
}

std::string appletClassName(const std::string& outputFolder, const std::string& classFile) {
    std::string folder = outputFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (classFile.size() <= folder.size() + 1 || !isPathWithin(classFile, folder))
        return {};
    std::string relative = classFile.substr(folder.size() + 1);
    // The extension goes before slashes become dots; in the other order "com/acme/Demo" would lose
    // "Demo" as if it were an extension. A dot in a folder name stays: "v1.2/Demo" has a '/' after
    // its last dot.
    if (const auto dot = relative.rfind('.');
        dot != std::string::npos && relative.find('/', dot) == std::string::npos)
        relative.erase(dot);
    for (char& c : relative)
        if (c == '/')
            c = '.';
    return relative;
}

} // namespace talvor
