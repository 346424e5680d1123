#pragma once

#include "shell/DockLayout.h"

#include <filesystem>
#include <optional>
#include <string>

// "NormalLayout.xml": the main frame's two arrangements, the normal one and the one a run switches
// to. Root "Settings", one element per layout ("NormalSetting", "RunSetting"), each with the sections
// "CommandBars", "Shortcuts", "Options" (empty: the bars are not customisable) and "DockingPane".
namespace talvor {

class LayoutFile {
public:
    explicit LayoutFile(std::filesystem::path path);
    // "NormalLayout.xml" in the configuration folder.
    static std::filesystem::path defaultPath();
    // "NormalSetting" for 0, "RunSetting" for 1, empty otherwise.
    static std::string sectionName(int layoutId);

    const std::filesystem::path& path() const { return path_; }

    // The stored layout of the id; nothing when the file is missing, empty, no XML of ours or holds
    // no valid section for it.
    std::optional<DockLayout> read(int layoutId) const;
    // The stored layout, else the built-in one.
    DockLayout readOrDefault(int layoutId) const;

    // Writes both layouts at once, safely (the old file stays when writing fails), so that neither
    // needs to be applied to the frame to be stored.
    bool write(const DockLayout& normal, const DockLayout& run, std::string* error = nullptr) const;
    // Writes `current` as the layout of currentId and keeps the other as stored (or its default).
    bool writeCurrent(int currentId, const DockLayout& current, std::string* error = nullptr) const;

private:
    std::filesystem::path path_;
};

} // namespace talvor
