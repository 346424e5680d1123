#include "layering/IncludeLayerCheck.h"

#include <algorithm>
#include <fstream>

namespace layering {

namespace {

// True when folder is path itself or one of its ancestor folders, compared by whole components.
bool isWithin(std::string_view path, std::string_view folder) {
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

// The longest of folders that holds path, or npos.
size_t deepestFolder(const std::vector<std::string>& folders, std::string_view path) {
    size_t best = std::string::npos;
    for (size_t i = 0; i < folders.size(); ++i)
        if (isWithin(path, folders[i]) &&
            (best == std::string::npos || folders[i].size() > folders[best].size()))
            best = i;
    return best;
}

bool isCheckedSource(const std::filesystem::path& file) {
    static const std::vector<std::string> extensions = {".h", ".hpp", ".cpp", ".inc", ".g"};
    return std::find(extensions.begin(), extensions.end(), file.extension().string()) != extensions.end();
}

// Reads `#include "x"` or `#include <x>`, with blanks allowed around the '#'.
bool parseInclude(std::string_view line, char& opener, std::string& target) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#')
        return false;
    at = line.find_first_not_of(" \t", at + 1);
    constexpr std::string_view keyword = "include";
    if (at == std::string_view::npos || line.compare(at, keyword.size(), keyword) != 0)
        return false;
    at = line.find_first_not_of(" \t", at + keyword.size());
    if (at == std::string_view::npos || (line[at] != '"' && line[at] != '<'))
        return false;
    opener = line[at];
    size_t end = line.find(opener == '"' ? '"' : '>', at + 1);
    if (end == std::string_view::npos)
        return false;
    target = line.substr(at + 1, end - at - 1);
    return true;
}

} // namespace

IncludeLayerCheck::IncludeLayerCheck(std::vector<std::string> layers, std::vector<std::string> wxFolders)
    : layers_(std::move(layers)), wxFolders_(std::move(wxFolders)) {}

int IncludeLayerCheck::layerOf(std::string_view path) const {
    size_t index = deepestFolder(layers_, path);
    return index == std::string::npos ? -1 : static_cast<int>(index);
}

bool IncludeLayerCheck::mayUseWx(std::string_view path) const {
    return deepestFolder(wxFolders_, path) != std::string::npos;
}

std::string IncludeLayerCheck::checkInclude(const std::string& file, char opener,
                                            const std::string& target) const {
    int fileLayer = layerOf(file);
    bool fileMayUseWx = mayUseWx(file);
    std::string folder = layers_[static_cast<size_t>(fileLayer)];
    if (isWithin(target, "wx") && !fileMayUseWx)
        return "wx header <" + target + "> in headless " + folder + "/";
    if (opener != '"')
        return {};
    if (isWithin(target, "tests") || isWithin(target, "bench"))
        return "library " + folder + "/ includes test or benchmark code \"" + target + "\"";
    int targetLayer = layerOf(target);
    if (targetLayer < 0)
        return {};
    if (targetLayer > fileLayer)
        return "upward include: " + folder + "/ may not include " +
               layers_[static_cast<size_t>(targetLayer)] + "/ (\"" + target +
               "\"), which is above it in the layer order";
    if (mayUseWx(target) && !fileMayUseWx)
        return "headless " + folder + "/ includes \"" + target + "\" of a folder that uses wx";
    return {};
}

std::vector<LayerViolation> IncludeLayerCheck::checkFile(const std::string& relativePath,
                                                         std::istream& text) const {
    std::vector<LayerViolation> violations;
    if (layerOf(relativePath) < 0)
        return violations;
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
        ++number;
        char opener = 0;
        std::string target;
        if (!parseInclude(line, opener, target))
            continue;
        std::string rule = checkInclude(relativePath, opener, target);
        if (!rule.empty())
            violations.push_back({relativePath, number, rule});
    }
    return violations;
}

std::vector<LayerViolation> IncludeLayerCheck::checkTree(const std::filesystem::path& root) const {
    std::vector<std::filesystem::path> files;
    for (const std::string& layer : layers_) {
        std::filesystem::path folder = root / layer;
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && isCheckedSource(entry.path()))
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    std::vector<LayerViolation> violations;
    for (const auto& file : files) {
        std::string relative = file.lexically_relative(root).generic_string();
        std::ifstream in(file, std::ios::binary);
        std::vector<LayerViolation> found = checkFile(relative, in);
        violations.insert(violations.end(), found.begin(), found.end());
    }
    return violations;
}

std::string describe(const LayerViolation& violation) {
    return violation.file + ":" + std::to_string(violation.line) + ": " + violation.rule;
}

} // namespace layering
