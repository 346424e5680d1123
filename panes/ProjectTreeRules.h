#pragma once

#include "project/model/AdmBase.h"

#include <optional>
#include <string>
#include <string_view>

// The rules of the project tree that do not depend on a control: its images, the order of a
// folder's children, which items may be edited, moved or receive files, and which names are
// accepted for files and folders.
namespace talvor {

// The indices of the project tree's images (16 by 16); 7, 11 and 12 are drawn but unused here.
enum ProjectTreeImage : int {
    kImageWorkspace = 0,
    kImageApplicationProject = 1,
    kImageFolder = 2,
    kImageSourceFile = 3,
    kImageOtherFile = 4,
    kImageBroken = 5,
    kImageOpenFolder = 6,
    kImageSourceWarning = 7,
    kImageArchive = 8,
    kImageAppletProject = 9,
    kImageWebProject = 10,
    kImageBlankPage = 11,
    kImageSourceWarning2 = 12,
    kProjectTreeImageCount = 13
};

// The image of a file by its extension, in any case: .java and .jsp source, .jar and .war archive.
int fileImageFor(std::string_view fileName);
// The image of a project by its type (0 application, 1 applet, 2 web).
int projectImageFor(int projectType);

// The order of two items under one parent: folders before files, then the file names compared byte
// by byte with only A to Z folded to lower case; a name that begins the other comes first. Negative
// when `first` comes first, 0 for equal names. Either may be nullptr (ordered by name, empty).
int compareProjectTreeItems(const AdmBase* first, const AdmBase* second);

// Whether the file is a project file this program builds: an XML document whose root "project" has
// a "target" named "compile_project" holding a "javac" element. Unreadable or oversized: false.
bool isProjectFile(const std::string& path);

// Whether the text may name a file or folder: not empty, not "." or "..", no '/' and no NUL.
bool isValidItemName(std::string_view name);

// The first name a new item of the folder may take: the base ("NewFolder" or "NewFile"), then the
// base with 2 up to 99; a file's name ends in ".txt". Nothing when every one is taken.
std::optional<std::string> freeNewItemName(const std::string& folder, std::string_view base, bool file);

// The class of a class file in the output folder: the folders between them joined by '.', then the
// file's base name ("com.acme.Demo" for OUTPUT/com/acme/Demo.class). Empty when the file does not
// lie below the folder.
std::string appletClassName(const std::string& outputFolder, const std::string& classFile);

// Folders are items of AdmFolder or its kinds (source root, output folder, web folder).
bool isFolderItem(const AdmBase* item);
// Files and folders may be copied, cut and dragged; the workspace, projects, source roots, class-path
// entries, the output folder and the external-files group may not.
bool canTransferItem(const AdmBase* item);
// Only folders receive dropped or pasted files.
bool canReceiveFiles(const AdmBase* item);

} // namespace talvor
