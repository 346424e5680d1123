#pragma once

#include "core/JdkDiscovery.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

// The JDK of the machine: JAVA_HOME, javac on PATH or the distribution's folder; empty when none.
inline std::string machineJdk() {
    const char* javaHome = std::getenv("JAVA_HOME");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> homes = talvor::findAllJdkHomes(javaHome ? javaHome : "", path ? path : "",
                                                                   talvor::defaultJdkInstallFolders());
    return homes.empty() ? std::string() : homes.front();
}

} // namespace testsupport
