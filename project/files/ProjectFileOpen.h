#pragma once

#include <memory>
#include <string>

// Opening a project file: its format version is checked against the program's (newer files are
// refused, older ones opened after a question, optionally read-only), and the project of its kind
// is made and loaded.
namespace talvor {

class AdmProject;
struct ProjectServices;

// The version a file's "version" text stands for: its number divided by 100 (the last two digits
// do not count); 0 when missing or not a number; a number too large for the type counts as newest.
long long projectFileVersion(const char* versionText);
// Whether a file's "version" text stands for a newer format than this program writes.
bool isNewerFormatVersion(const char* versionText);

// The project, or nullptr: the file cannot be read, is no project file, is newer, the user declined
// or its "type" is unknown; `error` then says which ("PATH: reason", with the line where there is one).
// `answered` is set when the user has already heard of it (a newer file) or declined (an older one):
// there is nothing more to tell.
std::unique_ptr<AdmProject> openProjectFile(const std::string& path, ProjectServices& services,
                                            std::string* error = nullptr, bool* answered = nullptr);

// A new project object of the type (0, 1, 2; anything else gives nullptr) that has no file yet.
std::unique_ptr<AdmProject> newProjectOfType(long long type, ProjectServices& services);

} // namespace talvor
