#pragma once

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// A stand-in for a program the system starts: a script that appends "program PATH", an "arg A" line
// per argument and a "NAME VALUE" line per variable asked about ("<unset>" for one not set) to the
// log, then runs `rest`. Answers its path. The record is appended in one write: a test that waits
// for the "arg" lines must find the variables' lines with them, not a moment later.
inline std::string writeRecordingProgram(const TemporaryFolder& folder, const std::string& relative,
                                         const std::string& log, const std::vector<std::string>& variables,
                                         const std::string& rest = {}) {
    std::string script =
        "#!/bin/sh\nrecord=$(printf 'program %s\\n' \"$0\"; for a in \"$@\"; do printf 'arg %s\\n' "
        "\"$a\"; done\n";
    for (const std::string& name : variables)
        script += "  printf '" + name + " %s\\n' \"${" + name + "-<unset>}\"\n";
    script += ")\nprintf '%s\\n' \"$record\" >> '" + log + "'\n" + rest + "\n";
    const std::string path = folder.write(relative, script);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

} // namespace testsupport

} // namespace talvor
