#pragma once

#include <string>
#include <vector>

// Texts about a project for tools and checks: its model as lines, and the problems that would stop
// it from building or running here.
namespace talvor {

class AdmProject;

// The model without the project's own name and file: kind, output folder, roots, entries, JDK
// profile, web root and server link, and every run profile's fields. Two projects read from files
// that say the same give the same text.
std::string describeProject(const AdmProject& project);

// Missing folders and files, drive-letter paths, profiles the file names that the program does not
// have, a project name outside the allowed set, a JDK profile whose home is no JDK.
std::vector<std::string> validateProject(const AdmProject& project);

} // namespace talvor
