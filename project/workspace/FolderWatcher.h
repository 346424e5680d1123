#pragma once

#include <string>

// Watches the project folders for entries made, removed and renamed outside the program; the shell
// implements it and reports to the model's folder-change handler.
namespace talvor {

class FolderWatcher {
public:
    virtual ~FolderWatcher() = default;
    virtual void watch(const std::string& folder) = 0;
    virtual void unwatch(const std::string& folder) = 0;
    virtual void unwatchAll() = 0;
};

} // namespace talvor
