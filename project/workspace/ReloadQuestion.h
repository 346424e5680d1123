#pragma once

#include <string>

namespace talvor {

// The question asked when a file open in an editor was changed by another program: it names the
// file (it may come over another file's tab, or from the project tree) and, when the editor holds
// changes not saved, says that reloading throws them away.
std::string reloadQuestion(const std::string& path, bool modified);

} // namespace talvor
