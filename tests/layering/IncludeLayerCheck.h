#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

namespace layering {

// One include that breaks the layer rules: the including file (relative to the source root), its line
// and the rule, worded for the developer who has to fix it.
struct LayerViolation {
    std::string file;
    int line = 0;
    std::string rule;
};

// Checks the library folders against the layer order: a library may include its own layer and those
// below it, never one above it, never test or benchmark code; a headless folder includes no wx header
// and no header of a folder that may use wx. GTK, ATK and GLib headers go only into a gtk/ folder
// inside a wx/ folder, and only gtk/ folders include those folders' headers: the rest of the wx code
// reaches the toolkit through headers of ours. Nor may a library forward-declare a class that only a
// layer above it defines: that carries the higher layer's type down as surely as an include.
class IncludeLayerCheck {
public:
    // Class and struct name -> the lowest layer that defines one of that name.
    using DefiningLayers = std::map<std::string, int>;

    // layers: the library folders, lowest first. wxFolders: the folders whose code may use wx.
    IncludeLayerCheck(std::vector<std::string> layers, std::vector<std::string> wxFolders);

    // Every C++ source, header and grammar below the layer folders of root, in path order.
    std::vector<LayerViolation> checkTree(const std::filesystem::path& root) const;
    // One file's text; relativePath places it in its layer. Forward declarations are checked against
    // definitions, read from every file by collectDefinitions.
    std::vector<LayerViolation> checkFile(const std::string& relativePath, std::istream& text,
                                          const DefiningLayers& definitions = {}) const;
    // Notes the classes and structs the file defines (written `class Name {`, `struct Name : Base`, or
    // `class Name` ending the line), with the file's layer.
    void collectDefinitions(const std::string& relativePath, std::istream& text,
                            DefiningLayers& definitions) const;

    // The index in the layer order of the layer holding path, or -1 outside every layer.
    int layerOf(std::string_view path) const;
    bool mayUseWx(std::string_view path) const;
    // Inside a folder named gtk below a folder that may use wx.
    bool mayUseGtk(std::string_view path) const;

private:
    std::string checkInclude(const std::string& file, char opener, const std::string& target) const;
    std::string checkForwardDeclaration(const std::string& file, const std::string& name,
                                        const DefiningLayers& definitions) const;

    std::vector<std::string> layers_;
    std::vector<std::string> wxFolders_;
};

std::string describe(const LayerViolation& violation);

} // namespace layering

} // namespace talvor
