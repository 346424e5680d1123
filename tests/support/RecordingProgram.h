#pragma once

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// A stand-in for a program the system starts: a script that appends "program PATH", an "arg A" line
// per argument and a "NAME VALUE" line per variable asked about ("<unset>" for one not set) to the
// log, then runs `rest`. Answers its path.
inline std::string writeRecordingProgram(const TemporaryFolder& folder, const std::string& relative,
                                         const std::string& log, const std::vector<std::string>& variables,
                                         const std::string& rest = {}) {
    std::string script = "#!/bin/sh\n{ echo \"program $0\"; for a in \"$@\"; do echo \"arg $a\"; done\n";
    for (const std::string& name : variables)
        script += "  echo \"" + name + " ${" + name + "-<unset>}\"\n";
    script += "} >> '" + log + "'\n" + rest + "\n";
    const std::string path = folder.write(relative, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

} // namespace testsupport

} // namespace talvor
