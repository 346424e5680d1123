#pragma once

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"

#include "support/TemporaryFolder.h"

#include <string>

namespace talvor {

namespace packagetest {

// A project that counts how often its files would be parsed again.
class FakeProject : public ClasspathOwner {
public:
    void parseProjectFiles() override { ++parses; }
    bool isWebProject() const override { return false; }
    String getWebRootPath() const override { return String("/project/web"); }

    int parses = 0;
};

inline std::u16string u16(const std::string& text) {
    return String(text).value();
}

inline PathList paths(std::initializer_list<std::string> list) {
    PathList result;
    for (const std::string& path : list)
        result.push_back(u16(path));
    return result;
}

// The class-file entry of `className` in the package, or null when either is missing.
inline ClassFileNameToInfoMap* entryOf(PackageManager& manager, const std::string& package,
                                       const std::string& className) {
    const PackageManager::PackageRef found = manager.findPackage(String(package));
    return found ? found->findEntry(String(className)) : nullptr;
}

// Where the entry reads its class from ("" when there is no entry or no location).
inline std::string locationOf(PackageManager& manager, const std::string& package,
                              const std::string& className) {
    ClassFileNameToInfoMap* entry = entryOf(manager, package, className);
    return entry == nullptr ? std::string() : utf8OrEmpty(entry->getLocation());
}

} // namespace packagetest

} // namespace talvor
