#pragma once

#include <string>

// The program's read-only data (help pages, templates, the start page): "data" beside the
// executable in a build or an unpacked copy, else "../share/talvor/data" from the executable's
// folder as an installation lays it out. Without a trailing '/'.
namespace talvor {

std::string dataFolder();
// The data folder chosen for an executable in the folder (testable without moving the program).
std::string dataFolderFor(const std::string& executableFolder);

} // namespace talvor
